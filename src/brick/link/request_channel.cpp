// The request channel: one request out, its reply back, on a half-duplex line.
//
// A request is framed with the alternating bit of repeated commands and sent; the reply is
// read in slices (events get their turn between them) until it is complete or its time is up.
// A missing or damaged reply is retried up to the retry count of its traffic, and every
// outcome is counted in the retransmission statistics. Once the brick has missed a reply the
// channel keeps a quiet gap after each reply before the next request.
#include <algorithm>
#include <utility>

#include "brick/link/link_messages.h"
#include "brick/link/rcx_link.h"
#include "brick/protocol/opcodes.h"
#include "brick/protocol/replies.h"

namespace tolle::link {

void RcxLink::DoEvents() {
  if (screen_ != nullptr) screen_->DoEvents();
}

void RcxLink::QuietGap() {
  if (!haveReplyEnd_ || !quietGapOn_) return;
  const int64_t wait = replyEnd_ + options_.quietGapMicros - transport_->NowMicros();
  if (wait > 0) transport_->Wait(wait);
}

std::optional<std::vector<uint8_t>> RcxLink::AwaitReply(int64_t timeoutMicros, bool watchPoll) {
  const int64_t deadline = transport_->NowMicros() + timeoutMicros;
  replyDamaged_ = false;
  if (watchPoll) {
    watchDeadline_ = deadline;
    watchReplyOver_ = false;
    watchReply_.reset();
  }
  return ReadReply(deadline, watchPoll);
}

std::optional<std::vector<uint8_t>> RcxLink::ReadReply(int64_t deadline, bool watchPoll) {
  std::vector<uint8_t> chunk;
  while (true) {
    const int64_t left = deadline - transport_->NowMicros();
    if (left <= 0) return std::nullopt;
    chunk.clear();
    if (!transport_->Read(chunk, std::min(left, options_.readSliceMicros))) {
      deviceFailed_ = true;
      lastError_ = transport_->ErrorText();
      return std::nullopt;
    }
    // Decoded before the events run, so that an exchange started from them goes on from here.
    std::optional<std::vector<uint8_t>> reply;
    bool over = false;
    if (replyDamaged_) {
      // Let the rest of a damaged reply pass before the request is sent again: the line is
      // half duplex.
      over = chunk.empty();
    } else {
      frames_.clear();
      decoder_.Feed(chunk, frames_);
      for (auto& frame : frames_) {
        if (frame.ok()) {
          reply.emplace(frame.payload.begin() + 1, frame.payload.end());
          over = true;
          break;
        }
        replyDamaged_ = true;
      }
    }
    if (watchPoll && over) {
      watchReplyOver_ = true;
      watchReply_ = reply;
    }
    DoEvents();
    // An exchange started from the events has waited out this reply already.
    if (watchPoll && watchTakenOver_) {
      replyDamaged_ = watchReplyDamaged_;
      return std::exchange(watchReply_, std::nullopt);
    }
    if (over) return reply;
  }
}

void RcxLink::FinishWatchPoll() {
  watchTakenOver_ = true;
  // What has come so far is in the decoder; the rest of the reply is read on the poll's time.
  // With a damaged reply under way, the rest of it only has to pass.
  if (!watchReplyOver_) watchReply_ = ReadReply(watchDeadline_, false);
  watchReplyDamaged_ = replyDamaged_;
  replyEnd_ = transport_->NowMicros();
  haveReplyEnd_ = true;
  if (!watchReply_ && !deviceFailed_) quietGapOn_ = true;
  busy_ = false;
}

bool RcxLink::TakeOverWatchPoll() {
  if (!busy_) return true;
  if (!watchPolling_ || watchTakenOver_) return false;
  FinishWatchPoll();
  return true;
}

namespace {

// Requests that only the firmware answers (the ROM answers ping, versions, the firmware
// download and the unlock) and whose repetition does no harm, so that one unanswered attempt
// may be followed by a version request to the ROM before the next attempt: the brick's
// rule against running a command twice no longer holds after a request in between.
bool AskRomAfterFirstMiss(uint8_t opcode) {
  switch (protocol::BaseOpcode(opcode)) {
    case protocol::op::kPoll:
    case protocol::op::kMemMap:
    case protocol::op::kBattery:
    case protocol::op::kUploadDatalog:
    case protocol::op::kBeginTask:
    case protocol::op::kBeginSub:
      return true;
    default:
      return false;
  }
}

// The time an attempt waits: its request and reply on the line, and the margin.
int64_t AttemptTimeout(size_t frameBytes, int32_t replyLength, protocol::BrickKind kind,
                       int64_t marginMicros) {
  const size_t replyBytes =
      protocol::FrameHeader(kind).size() + 2 * (static_cast<size_t>(replyLength) + 2);
  return static_cast<int64_t>(frameBytes + replyBytes) * kMicrosPerByte + marginMicros;
}

bool RomAnswers(uint8_t opcode) {
  switch (protocol::BaseOpcode(opcode)) {
    case protocol::op::kPing:
    case protocol::op::kVersions:
    case protocol::op::kDeleteFirmware:
    case protocol::op::kStartFirmware:
    case protocol::op::kTransfer:
    case protocol::op::kUnlock:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::vector<uint8_t>> RcxLink::Attempt(std::span<const uint8_t> frame,
                                                     std::span<const uint8_t> request,
                                                     int64_t timeoutMicros, std::string& cause,
                                                     bool watchPoll) {
  QuietGap();
  transport_->Discard();
  if (!transport_->Write(frame)) {
    cause = transport_->ErrorText();
    // An echo that did not come is a bad moment on the line, worth another attempt; a device
    // that went away is not.
    if (!transport_->IsOpen() || transport_->LastError() != TransportError::kEchoFailed) {
      deviceFailed_ = true;
      lastError_ = cause;
    }
    return std::nullopt;
  }
  // A damaged echo costs nothing yet: the brick may well have heard the request, and its
  // reply decides.
  const bool echoDamaged = transport_->EchoDamaged();
  const int32_t replyLength = protocol::ReplyLength(request, kind_);
  // An upload from outside the datalog is answered without data.
  const bool mayBeEmpty = protocol::BaseOpcode(request[0]) == protocol::op::kUploadDatalog;
  decoder_.Reset();
  decoder_.ExpectReply(request[0], static_cast<size_t>(replyLength), mayBeEmpty);
  auto reply = AwaitReply(timeoutMicros, watchPoll);
  // A reply wait that another exchange took over has set the line's state already.
  const bool takenOver = watchPoll && watchTakenOver_;
  if (!takenOver) {
    replyEnd_ = transport_->NowMicros();
    haveReplyEnd_ = true;
  }
  if (!reply && !deviceFailed_) {
    quietGapOn_ = true;
    cause = replyDamaged_ ? text::kDamagedReply
            : echoDamaged ? text::kDamagedEcho
                          : text::kNoAnswer;
  }
  return reply;
}

std::optional<bool> RcxLink::FirmwareRuns() {
  if (firmwareSeen_) return true;
  if (kind_ != protocol::BrickKind::kRcx) return std::nullopt;
  const protocol::Instruction ask = encoder_.FirmwareVersion();
  std::vector<uint8_t> request(ask.bytes().begin(), ask.bytes().end());
  request[0] = toggle_.Next(request[0]);
  const std::vector<uint8_t> frame = protocol::EncodeFrame(kind_, request);
  const int64_t timeout = AttemptTimeout(frame.size(), protocol::ReplyLength(request, kind_), kind_,
                                         options_.replyMarginMicros);
  std::string cause;
  const auto reply = Attempt(frame, request, timeout, cause);
  if (!reply) return std::nullopt;
  brickAnswered_ = true;
  const auto versions = protocol::DecodeVersions(*reply);
  if (!versions) return std::nullopt;
  firmwareSeen_ = versions->firmwareMajor != 0 || versions->firmwareMinor != 0;
  return firmwareSeen_;
}

std::optional<std::vector<uint8_t>> RcxLink::Exchange(std::span<const uint8_t> payload,
                                                      Traffic traffic, int64_t timeoutMicros,
                                                      Patience patience) {
  lastAttempts_ = 0;
  lastError_.clear();
  if (payload.empty()) return std::nullopt;
  if (!TakeOverWatchPoll()) {
    Failed(std::string(text::kLinkBusy));
    return std::nullopt;
  }
  // The watch poll under way (its reply wait not taken over), made from Tick.
  const bool watchPoll = watchPolling_ && !watchTakenOver_;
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
    lastAttempts_ = 1;
    busy_ = false;
    return reply;
  }

  if (timeoutMicros == 0) {
    timeoutMicros = AttemptTimeout(frame.size(), replyLength, kind_, options_.replyMarginMicros);
  }
  const int retries =
      traffic == Traffic::kDownload ? options_.downloadRetries : options_.immediateRetries;
  const int64_t firstAttempt = transport_->NowMicros();
  const auto mayRetry = [&](int attempt) {
    if (patience == Patience::kOnce) return attempt == 0;
    if (attempt <= retries) return true;
    return patience == Patience::kDownload &&
           (attempt < options_.downloadPatienceAttempts ||
            transport_->NowMicros() - firstAttempt < options_.downloadPatienceMicros);
  };
  // A brick with only its ROM ignores most requests. When a brick that answered before
  // ignores one, its ROM is asked (once) whether firmware runs, so the failure says so, and
  // for requests that may be repeated, says so at once.
  bool asked = false;
  bool firmwareMissing = false;
  const auto askRom = [&] {
    // A watch poll is made again at its next interval; it asks the ROM nothing meanwhile.
    if (patience == Patience::kOnce) return false;
    if (asked || deviceFailed_ || !brickAnswered_ || RomAnswers(request[0])) return false;
    asked = true;
    return FirmwareRuns() == false;
  };
  std::string cause(text::kNoAnswer);
  for (int attempt = 0;
       !deviceFailed_ && mayRetry(attempt) && !(attempt > 0 && TransferCancelled()); ++attempt) {
    ++lastAttempts_;
    reply = Attempt(frame, request, timeoutMicros, cause, watchPoll);
    if (reply) {
      brickAnswered_ = true;
      counters_.Answered(traffic, attempt);
      break;
    }
    if (attempt == 0 && AskRomAfterFirstMiss(request[0]) && askRom()) {
      firmwareMissing = true;
      break;
    }
  }
  if (!reply) {
    counters_.Failed(traffic);
    if (!firmwareMissing && cause == text::kNoAnswer) firmwareMissing = askRom();
    if (firmwareMissing) cause = text::kNoFirmware;
    if (!deviceFailed_) lastError_ = cause;
  }
  busy_ = false;
  return reply;
}

}  // namespace tolle::link
