// The settings the main window keeps between runs (stored in RCX.CFG), their colours, and the
// arithmetic that turns them into the link's set-up. No Qt: tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shared/config_file.h"

namespace tolle {

// Indexes into gsColors.
enum ColorIndex : int {
  kColorComment,
  kColorDefine,
  kColorInclude,
  kColorBackground,
  kColorText,
  kColorError,
  kColorCount
};

struct StationSettings {
  int16_t giComPort = 0;           // 0..3 = COM1..COM4
  int16_t giBrickType = 0;         // 0 CyberMaster, 1 RCX
  int16_t gbActiveConnection = 0;  // check-box values: 1 ticked, 0 clear
  int16_t gbColorComment = 0;
  int16_t gbAutoSave = 0;
  int16_t giInfraredPower = 0;
  std::array<std::string, kColorCount> gsColors;  // decimal colour text, or empty
  friend bool operator==(const StationSettings&, const StationSettings&) = default;
};

// Settings from a record, each field that is out of its range (a port beyond COM4, a check
// box other than 0 or 1, a colour that is not a 24-bit decimal number) at its initial value.
StationSettings SettingsFromRecord(const ConfigRecord& record);
ConfigRecord RecordFromSettings(const StationSettings& settings);

// Reads RCX.CFG. A missing, truncated or damaged file gives the initial settings for every
// field that could not be read.
StationSettings ReadSettings(const std::filesystem::path& file);

// A colour entry as a 24-bit value (0x00BBGGRR: red in the low byte); nothing for an empty or
// unusable entry.
std::optional<uint32_t> ColorValue(const std::string& entry);

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};
Rgb RgbOf(uint32_t value);
uint32_t ValueOf(Rgb rgb);

// The link's set-up for a port index and brick kind: the port number 1..4 and, for the RCX,
// kind 1 and link type 0, for the CyberMaster kind 0 and link type 2.
struct LinkSetup {
  int16_t comPort = 1;
  int32_t kind = 0;
  int32_t linkType = 2;
};
LinkSetup LinkSetupFor(int16_t comPortIndex, int16_t brickType);

}  // namespace tolle
