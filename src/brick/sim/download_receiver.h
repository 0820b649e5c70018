// The brick's side of a download: a program body or a firmware image arriving in Transfer
// Data blocks after the request that began it.
//
// Blocks count 1, 2, ...; index 0 marks the last block (its checksum is not checked). A block
// whose index repeats the previous one is a retry: the previous answer goes out again. Any
// other index out of turn is not answered. After a checksum error the sender must go on with
// the next index. A block with no download in progress is answered "no download".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "brick/sim/program_store.h"

namespace tolle::sim {

// Firmware images load at 0x8000 and may fill the 32 KB up to 0xFFFF; the image checksum
// covers the bytes up to 0xCC00.
inline constexpr size_t kMaxFirmwareBytes = 0x8000;
inline constexpr size_t kFirmwareChecksumBytes = 0x4C00;

class DownloadReceiver {
 public:
  // What a block comes to.
  struct Outcome {
    enum class Kind : uint8_t {
      kStatus,  // answer `status`
      kResend,  // a retry: send the answer to the previous block again
      kSilent,  // no answer
    };
    Kind kind = Kind::kSilent;
    uint8_t status = 0;
    // The last block of a firmware image that adds up has arrived.
    bool firmwareComplete = false;
  };

  // The blocks that follow fill the body `number` of `kind` in `slot` (allocated already).
  void BeginProgram(int slot, BodyKind kind, int number);
  // The blocks that follow are a firmware image whose bytes add up to `checksum`.
  void BeginFirmware(uint16_t checksum);
  void Cancel() { download_ = Download{}; }

  Outcome Block(uint16_t index, std::span<const uint8_t> data, uint8_t dataChecksum,
                ProgramStore& programs);

  bool FirmwareInProgress() const { return download_.target == Target::kFirmware; }
  // The image received so far adds up to the checksum its download began with.
  bool FirmwareImageGood() const;

  // The frame that answered the last block, for a retry of it.
  const std::vector<uint8_t>& LastReply() const { return download_.lastReply; }
  void SetLastReply(std::vector<uint8_t> frame) { download_.lastReply = std::move(frame); }

 private:
  enum class Target : uint8_t { kNone, kProgram, kFirmware };
  struct Download {
    Target target = Target::kNone;
    int slot = 0;
    BodyKind body = BodyKind::kTask;
    int number = 0;
    size_t offset = 0;
    uint16_t nextIndex = 1;
    bool haveLast = false;
    uint16_t lastIndex = 0;
    std::vector<uint8_t> lastReply;
    uint16_t imageChecksum = 0;
    std::vector<uint8_t> image;
  };

  Outcome FirmwareBlock(uint16_t index, std::span<const uint8_t> data);

  Download download_;
};

}  // namespace tolle::sim
