/*
 * Follows one download at a time in download_, which each Begin call resets. Block screens the
 * index and checksum first. It then writes program bytes into the ProgramStore at a running
 * offset, or hands firmware bytes to FirmwareBlock, which collects the image and checks its sum on
 * the last block.
 */
#include "brick/sim/download_receiver.h"

#include "brick/protocol/firmware.h"
#include "brick/protocol/frame.h"
#include "brick/protocol/wire_values.h"

namespace tolle::sim {
namespace {

namespace status = protocol::status;
using Outcome = DownloadReceiver::Outcome;

Outcome Status(uint8_t code) {
  return {Outcome::Kind::kStatus, code, false};
}

}  // namespace

void DownloadReceiver::BeginProgram(int slot, BodyKind kind, int number) {
  download_ = Download{};
  download_.target = Target::kProgram;
  download_.slot = slot;
  download_.body = kind;
  download_.number = number;
}

void DownloadReceiver::BeginFirmware(uint16_t checksum) {
  download_ = Download{};
  download_.target = Target::kFirmware;
  download_.imageChecksum = checksum;
}

bool DownloadReceiver::FirmwareImageGood() const {
  return !download_.image.empty() &&
         protocol::FirmwareChecksum(download_.image) == download_.imageChecksum;
}

Outcome DownloadReceiver::Block(uint16_t index, std::span<const uint8_t> data, uint8_t dataChecksum,
                                ProgramStore& programs) {
  if (download_.target == Target::kNone) return Status(status::kNoDownload);
  // A repeat of the block just taken is a retry, and the caller sends LastReply again; index 0 is
  // left out because the download ends with it.
  if (download_.haveLast && index == download_.lastIndex && index != 0) {
    return {Outcome::Kind::kResend, 0, false};
  }
  // Any other out-of-turn index yields the default Outcome, kSilent.
  if (index != 0 && index != download_.nextIndex) return {};
  // The block counts as taken before its checksum is tested, so after a checksum error nextIndex
  // has already moved on and the sender must continue with the next index.
  download_.haveLast = true;
  download_.lastIndex = index;
  ++download_.nextIndex;
  if (index != 0 && protocol::Checksum(data) != dataChecksum) {
    return Status(status::kBlockChecksum);
  }
  if (download_.target == Target::kFirmware) return FirmwareBlock(index, data);
  programs.WriteBody(download_.slot, download_.body, download_.number,
                     static_cast<int>(download_.offset), data.data(),
                     static_cast<int>(data.size()));
  download_.offset += data.size();
  // The last block ends the download, so a repeat of it is answered "no download".
  if (index == 0) download_.target = Target::kNone;
  return Status(status::kOk);
}

Outcome DownloadReceiver::FirmwareBlock(uint16_t index, std::span<const uint8_t> data) {
  // On overflow the whole download is dropped, and later blocks get "no download".
  if (download_.image.size() + data.size() > protocol::kMaxFirmwareBytes) {
    // An image larger than the firmware area: the ROM stops listening to this download.
    download_ = Download{};
    return {};
  }
  download_.image.insert(download_.image.end(), data.begin(), data.end());
  if (index != 0) return Status(status::kOk);
  const bool good = FirmwareImageGood();
  download_.target = Target::kNone;
  // firmwareComplete is set only when the collected image matches the checksum given to
  // BeginFirmware.
  return {Outcome::Kind::kStatus, good ? status::kOk : status::kImageChecksum, good};
}

}  // namespace tolle::sim
