// The request channel: one request out, its reply back, on a half-duplex line.
//
// A request is framed with the alternating bit of repeated commands and sent; the reply is
// read in slices (events get their turn between them) until it is complete or its time is up.
// A missing or damaged reply is retried up to the retry count of its traffic, and every
// outcome is counted in the retransmission statistics. Once the brick has missed a reply the
// channel keeps a quiet gap after each reply before the next request.
#include <algorithm>

#include "brick/link/link_messages.h"
#include "brick/link/rcx_link.h"
#include "brick/protocol/opcodes.h"

namespace tolle::link {

void RcxLink::DoEvents() {
  if (screen_ != nullptr) screen_->DoEvents();
}

void RcxLink::QuietGap() {
  if (!haveReplyEnd_ || !quietGapOn_) return;
  const int64_t wait = replyEnd_ + options_.quietGapMicros - transport_->NowMicros();
  if (wait > 0) transport_->Wait(wait);
}

std::optional<std::vector<uint8_t>> RcxLink::AwaitReply(int64_t timeoutMicros) {
  const int64_t deadline = transport_->NowMicros() + timeoutMicros;
  std::vector<uint8_t> chunk;
  bool broken = false;
  while (true) {
    const int64_t left = deadline - transport_->NowMicros();
    if (left <= 0) return std::nullopt;
    chunk.clear();
    if (!transport_->Read(chunk, std::min(left, options_.readSliceMicros))) {
      deviceFailed_ = true;
      lastError_ = transport_->ErrorText();
      return std::nullopt;
    }
    DoEvents();
    if (broken) {
      // Let the rest of a damaged reply pass before the request is sent again: the line is
      // half duplex.
      if (chunk.empty()) return std::nullopt;
      continue;
    }
    frames_.clear();
    decoder_.Feed(chunk, frames_);
    for (auto& frame : frames_) {
      if (frame.ok()) {
        return std::vector<uint8_t>(frame.payload.begin() + 1, frame.payload.end());
      }
      broken = true;
    }
  }
}

std::optional<std::vector<uint8_t>> RcxLink::Exchange(std::span<const uint8_t> payload,
                                                      Traffic traffic, int64_t timeoutMicros) {
  if (payload.empty()) return std::nullopt;
  if (busy_) {
    Failed(std::string(text::kLinkBusy));
    return std::nullopt;
  }
  if (!EnsureOpen()) return std::nullopt;
  busy_ = true;
  deviceFailed_ = false;
  std::vector<uint8_t> request(payload.begin(), payload.end());
  request[0] = toggle_.Next(request[0]);
  const int32_t replyLength = protocol::ReplyLength(request, kind_);
  const std::vector<uint8_t> frame = protocol::EncodeFrame(kind_, request);
  std::optional<std::vector<uint8_t>> reply;

  if (replyLength == protocol::kNoReply) {
    QuietGap();
    if (transport_->Write(frame)) {
      reply.emplace();
      // The brick is busy receiving until the frame has crossed the line.
      replyEnd_ = transport_->NowMicros() + static_cast<int64_t>(frame.size()) * kMicrosPerByte;
      haveReplyEnd_ = true;
    } else {
      lastError_ = transport_->ErrorText();
    }
    busy_ = false;
    return reply;
  }

  const size_t header = protocol::FrameHeader(kind_).size();
  const size_t replyBytes = header + 2 * (static_cast<size_t>(replyLength) + 2);
  if (timeoutMicros == 0) {
    timeoutMicros = static_cast<int64_t>(frame.size() + replyBytes) * kMicrosPerByte +
                    options_.replyMarginMicros;
  }
  const int retries =
      traffic == Traffic::kDownload ? options_.downloadRetries : options_.immediateRetries;
  // An upload from outside the datalog is answered without data.
  const bool mayBeEmpty = protocol::BaseOpcode(request[0]) == protocol::op::kUploadDatalog;
  std::string failure(text::kNoAnswer);
  for (int attempt = 0; attempt <= retries && !reply && !deviceFailed_; ++attempt) {
    QuietGap();
    transport_->Discard();
    if (!transport_->Write(frame)) {
      failure = transport_->ErrorText();
      // A damaged or missing echo is a bad moment on the line, worth another attempt; a
      // device that went away is not.
      if (transport_->IsOpen() && transport_->LastError() == TransportError::kEchoFailed) continue;
      deviceFailed_ = true;
      lastError_ = failure;
      break;
    }
    failure = text::kNoAnswer;
    decoder_.Reset();
    decoder_.ExpectReply(request[0], static_cast<size_t>(replyLength), mayBeEmpty);
    reply = AwaitReply(timeoutMicros);
    replyEnd_ = transport_->NowMicros();
    haveReplyEnd_ = true;
    if (reply) {
      counters_.Answered(traffic, attempt);
    } else if (!deviceFailed_) {
      quietGapOn_ = true;
    }
  }
  if (!reply) {
    counters_.Failed(traffic);
    if (!deviceFailed_) lastError_ = failure;
  }
  busy_ = false;
  return reply;
}

}  // namespace tolle::link
