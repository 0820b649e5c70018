// Decoders of the brick's reply data (the bytes after the reply opcode) into the values the
// brick-control operations answer. Each answers nullopt when the data has the wrong length.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "brick/protocol/opcodes.h"
#include "shared/brick_control.h"

namespace tolle::protocol {

// A 16-bit little-endian signed value: Poll, PBBattery (millivolts).
std::optional<int16_t> DecodeValue(std::span<const uint8_t> data);

// The one status byte of begin-download, transfer, SetDataLog and DatalogNext (0 = ok).
std::optional<uint8_t> DecodeStatus(std::span<const uint8_t> data);

struct Versions {
  uint16_t romMajor = 0, romMinor = 0, firmwareMajor = 0, firmwareMinor = 0;
  friend bool operator==(const Versions&, const Versions&) = default;
};
// Four big-endian words: ROM major, ROM minor, firmware major, firmware minor.
std::optional<Versions> DecodeVersions(std::span<const uint8_t> data);
// "ROM 3.01 / firmware 3.09"; "ROM 3.01 / no firmware" when the firmware words are 0.
std::string VersionText(const Versions& versions);

// The memory map as the station reads it: element 0 is 1 (success), then the figures with
// addresses made relative to 0x8000 (where the brick's memory begins), so they are positive.
// RCX: the 94 words in wire order (40 subroutine starts, 50 task starts, datalog start, next
// datalog entry, first free, last valid). CyberMaster: its 10 words spread onto 12 places:
// 4 subroutine starts, 4 task starts, two zeros, first free, last valid.
std::optional<std::vector<int16_t>> DecodeMemMap(std::span<const uint8_t> data, BrickKind brick);

// Datalog records (type byte, value LE16) as entries of the station's table: type = the source
// kind of the entry (0 variable, 1 timer, 9 sensor, 14 watch; 255 for the size entry 0),
// number = the low five bits of the type byte, value as sent. A type byte of another class
// keeps its raw value as the type.
std::optional<std::vector<DatalogEntry>> DecodeDatalog(std::span<const uint8_t> data);

// The unlock answer as text.
std::string DecodeText(std::span<const uint8_t> data);

// The brick's watch counts minutes since midnight; the station shows and writes hours * 100 +
// minutes (9:30 -> 930). Used for an immediate poll of the watch only; programs on the brick
// keep working in minutes.
int16_t WatchAsHoursMinutes(int16_t minutes);

}  // namespace tolle::protocol
