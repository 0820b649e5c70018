// RCX.CFG: the station's settings as one line of twelve comma-separated fields, numbers as
// plain decimal text and the six colours as double-quoted strings, ended by CR LF:
//   0,0,0,0,0,0,"","","","","",""
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolle {

inline constexpr std::string_view kConfigFileName = "RCX.CFG";

struct ConfigRecord {
  int16_t comPort = 0;           // giComPort: 0..3 for COM1..COM4
  int16_t brickType = 0;         // giBrickType: 0 CyberMaster, 1 RCX
  int16_t activeConnection = 0;  // gbActiveConnection: check-box value 0 or 1
  int16_t colorComment = 0;      // gbColorComment
  int16_t autoSave = 0;          // gbAutoSave
  int16_t infraredPower = 0;     // giInfraredPower
  // gsColors: comment, #DEFINE, #INCLUDE, background, text, error; decimal text or empty.
  std::array<std::string, 6> colors;
  friend bool operator==(const ConfigRecord&, const ConfigRecord&) = default;
};

// The record as one line, CR LF included.
std::string FormatConfigRecord(const ConfigRecord& record);

// Reads the fields in order into record. A field that cannot be read ends the reading: the
// fields before it keep their new values, the rest keep theirs. True when all twelve were read.
bool ParseConfigRecord(std::string_view text, ConfigRecord& record);

// Reads the file (shared/settings_file.h: a regular file of at most 64 KB); false (record
// unchanged beyond the fields read) when it is missing, damaged or not a whole record.
bool ReadConfigFile(const std::filesystem::path& file, ConfigRecord& record);

// Writes the file through a temporary file in the same folder renamed over the old one, so
// a failure never leaves half a file (shared/atomic_file.h). False, with the reason in `why`
// when given, when it could not be written.
bool WriteConfigFile(const std::filesystem::path& file, const ConfigRecord& record,
                     std::string* why = nullptr);

}  // namespace tolle
