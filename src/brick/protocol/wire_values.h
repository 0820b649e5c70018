// How values are written on the wire and in bodies: 16-bit words in the brick's two byte
// orders, and the status bytes that answer the download and datalog requests.
//
// Numbers, lengths, indexes and checksums travel little-endian (low byte first); only the
// memory map and the version words come big-endian. Readers take the position of the word's
// first byte; the caller makes sure both bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tolle::protocol {

constexpr uint8_t LowByte(int value) {
  return static_cast<uint8_t>(value & 0xFF);
}
constexpr uint8_t HighByte(int value) {
  return static_cast<uint8_t>((value >> 8) & 0xFF);
}

constexpr uint16_t Le16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
// The same word read as a signed number (variables, constants, branch offsets).
constexpr int16_t SignedLe16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int16_t>(Le16(bytes, at));
}
constexpr uint16_t Be16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

inline void PutLe16(std::vector<uint8_t>& out, int value) {
  out.push_back(LowByte(value));
  out.push_back(HighByte(value));
}
inline void PutBe16(std::vector<uint8_t>& out, int value) {
  out.push_back(HighByte(value));
  out.push_back(LowByte(value));
}

// The status byte of begin task/subroutine, Transfer Data, SetDataLog and DatalogNext.
namespace status {
inline constexpr uint8_t kOk = 0;
inline constexpr uint8_t kNoMemory = 1;       // no room for the body, the datalog or an entry
inline constexpr uint8_t kBadNumber = 2;      // begin: no such task or subroutine
inline constexpr uint8_t kBlockChecksum = 3;  // a block's data did not add up
inline constexpr uint8_t kImageChecksum = 4;  // the whole firmware image did not add up
inline constexpr uint8_t kNoDownload = 6;     // a block came with no download in progress
}  // namespace status

}  // namespace tolle::protocol
