// Firmware images: reading S-record files and the download sequence of an image.
//
// An S-record file is text, one record per line: "S", a type digit, a two-digit hex count of
// the bytes that follow (address, data and checksum), the address (2 bytes for S0/S1/S5/S9,
// 3 for S2/S8, 4 for S3/S7), the data and a checksum byte, the one's complement of the low
// byte of the sum of count, address and data. S1/S2/S3 carry data, S7/S8/S9 the entry point,
// S0 a header and S5 a record count. The brick's firmware lives at 0x8000..0xFFFF, so image
// byte i belongs to address 0x8000 + i and an image holds at most 32 KB. A header
// "?LIB_VERSION_L00" marks an image whose trailing zero bytes need not be sent.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brick/protocol/download.h"
#include "brick/protocol/instructions.h"

namespace tolle::protocol {

inline constexpr uint32_t kFirmwareBase = 0x8000;
inline constexpr size_t kMaxFirmwareBytes = 0x8000;
// The image checksum covers the image up to this many bytes (to address 0xCC00).
inline constexpr size_t kFirmwareChecksumSpan = 0x4C00;

struct FirmwareImage {
  std::vector<uint8_t> bytes;  // from address 0x8000; gaps between records are zero
  uint16_t entry = 0x8000;     // where the brick starts the firmware
};

struct FirmwareRead {
  FirmwareImage image;
  std::string error;  // names the line of a damaged record
  bool ok() const { return error.empty(); }
};

// Reads S-record text. Any damage (a line that is no record, bad hex, a count that does not
// match the line, a wrong checksum, data outside 0x8000..0xFFFF, no data at all) is an error;
// a damaged file is never partly accepted.
FirmwareRead ReadSRecords(std::string_view text);
// Reads the file at `path` (error when it cannot be read).
FirmwareRead ReadFirmwareFile(const std::string& path);

// Sum of the image bytes modulo 65536 over the first kFirmwareChecksumSpan bytes.
uint16_t FirmwareChecksum(std::span<const uint8_t> image);

// The RCX's firmware download after the ping: delete firmware, start the download at the
// entry point with the image checksum, the image in blocks (indexes 1, 2, ..., the last
// block 0), and the unlock that makes the ROM check and start it.
Requests FirmwareDownload(const Encoder& encoder, const FirmwareImage& image,
                          size_t block = kDefaultFirmwareBlock);

}  // namespace tolle::protocol
