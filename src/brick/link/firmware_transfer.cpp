// The firmware transfer: ping, delete the old firmware, start the download, the image in
// blocks, then the unlock that makes the ROM check and start it. DownloadDone reports the
// outcome. A cancel stops the transfer between requests: no DownloadDone then, and the reason
// says whether the old firmware was already deleted. A new download starts over from the ping,
// which a brick left in its ROM takes as any other.
#include "brick/link/link_messages.h"
#include "brick/link/rcx_link.h"
#include "brick/protocol/firmware.h"
#include "brick/protocol/replies.h"

namespace tolle::link {

using protocol::BrickKind;

namespace {
// TransferFirmware's answer for a transfer the user cancelled.
constexpr int16_t kCancelled = -2;
}  // namespace

// Sends the image and the unlock that makes the ROM check and start it; answers the
// DownloadDone code, or -1 when nothing was sent (the file could not be used). A later
// UnlockFirmware is answered by the running firmware with the same text. kCancelled when the
// user stopped it.
int16_t RcxLink::TransferFirmware(const std::string& fileName) {
  namespace code = download_code;
  const protocol::FirmwareRead read = protocol::ReadFirmwareFile(fileName);
  if (!read.ok()) {
    Failed(read.error);
    return -1;
  }
  protocol::Requests sequence =
      protocol::FirmwareDownload(encoder_, read.image, options_.firmwareBlock);
  if (!sequence.ok()) {
    Failed(sequence.error);
    return -1;
  }
  const auto& requests = sequence.requests;
  // Past the ping the old firmware is deleted.
  bool changed = false;
  const auto cancelled = [&] {
    if (!cancelRequested_) return false;
    Failed(std::string(changed ? text::kCancelledInRom : text::kCancelledUnchanged));
    return true;
  };
  if (!Exchange(encoder_.Ping().bytes(), Traffic::kDownload)) {
    return cancelled() ? kCancelled : code::kNoReply;
  }
  // The firmware is replaced from here on: what this session knew of it no longer holds.
  firmwareSeen_ = false;
  int64_t total = 0;
  for (const auto& request : requests) {
    total += static_cast<int64_t>(protocol::TransferDataLength(request));
  }
  int64_t done = 0;
  for (const auto& request : requests) {
    if (cancelled()) return kCancelled;
    changed = true;
    const uint8_t op = request[0];
    const bool unlock = op == protocol::op::kUnlock;
    // The ROM checks the whole image before it answers the unlock.
    const int64_t timeout = unlock ? options_.unlockTimeoutMicros : 0;
    const auto reply = Exchange(request, Traffic::kDownload, timeout,
                                unlock ? Patience::kRetries : Patience::kDownload);
    if (!reply) {
      if (cancelled()) return kCancelled;
      if (lastError_.empty()) Failed(std::string(text::kNoAnswer));
      return code::kNoReply;
    }
    const uint8_t status = reply->empty() || unlock ? 0 : (*reply)[0];
    // A lost reply to the last block (index 0): the resend is answered "no download under
    // way", although the brick has the whole image. The unlock, which the ROM answers only
    // for a good image, has the last word.
    const bool lastBlockResent = op == protocol::op::kTransfer && request.size() > 2 &&
                                 request[1] == 0 && request[2] == 0 && lastAttempts_ > 1;
    const bool received = status == 0 || (status == code::kNoDownloadStart && lastBlockResent);
    if (!received) {
      Failed(std::string(text::kBrickRefused) + std::string(text::kStatusPrefix) +
             std::to_string(status) + ")");
      if (op == protocol::op::kStartFirmware) return code::kStartRefused;
      return status <= 9 ? status : code::kNoReply;
    }
    if (const size_t data = protocol::TransferDataLength(request); data > 0) {
      done += static_cast<int64_t>(data);
      if (screen_ != nullptr) screen_->SetProgress(done, total);
    }
  }
  return code::kOk;
}

bool RcxLink::DownloadFirmware(const std::string& fileName) {
  if (kind_ != BrickKind::kRcx) return Failed(std::string(text::kRcxOnly));
  if (inBody_ || !TakeOverWatchPoll()) return Failed(std::string(text::kLinkBusy));
  transferring_ = true;
  cancelRequested_ = false;
  const int16_t result = TransferFirmware(fileName);
  transferring_ = false;
  cancelRequested_ = false;
  if (result < 0) return false;  // nothing was sent, or the user stopped it
  if (events_ != nullptr) events_->DownloadDone(result, 0);
  return result == download_code::kOk;
}

void RcxLink::CancelTransfer() {
  if (transferring_) cancelRequested_ = true;
}

std::string RcxLink::UnlockFirmware(std::string_view /*phrase*/) {
  // The RCX checks its own key whatever the station's phrase says; a CyberMaster gets its
  // unlock text.
  const auto reply =
      Exchange(encoder_.UnlockFirmware(), Traffic::kImmediate, options_.unlockTimeoutMicros);
  if (!reply) return {};
  if (kind_ == BrickKind::kCyberMaster) cyberMasterUnlocked_ = true;
  return protocol::DecodeText(*reply);
}

}  // namespace tolle::link
