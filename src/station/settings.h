// The station's settings (shared/settings.h) as RCX.CFG keeps them: the checks a value must
// pass to be used, reading and writing the file, and the colour entries. The main window and
// the CLI read the settings through these functions only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shared/config_file.h"
#include "shared/settings.h"

namespace tolle::station {

// Settings from a record, each field that is out of its range (a port beyond COM4, a check
// box other than 0 or 1, a colour that is not a 24-bit decimal number) at its initial value.
StationSettings SettingsFromRecord(const ConfigRecord& record);
ConfigRecord RecordFromSettings(const StationSettings& settings);

// Reads RCX.CFG. A missing, truncated or damaged file gives the initial settings for every
// field that could not be read. problem (when given) receives why a file that is there could
// not be read at all (shared/settings_file.h), naming it; it is left alone otherwise.
StationSettings ReadSettings(const std::filesystem::path& file, std::string* problem = nullptr);

// A colour entry as a 24-bit value (0x00BBGGRR: red in the low byte); nothing for an empty or
// unusable entry.
std::optional<uint32_t> ColorValue(const std::string& entry);

// What an empty colour entry stands for, by ColorIndex: the colours the Syntax Color window
// shows for it (green comments, blue #DEFINE lines, purple #INCLUDE lines, a white background,
// black text, red errors). So colouring works from a first start, while a new RCX.CFG keeps
// its empty entries until the person chooses colours.
inline constexpr std::array<uint32_t, kColorCount> kDefaultColors = {0x008000, 0xFF0000, 0x800080,
                                                                     0xFFFFFF, 0x000000, 0x0000FF};

// The colour an entry of the table means: its own value, else its default.
uint32_t ColorOf(const StationSettings& settings, ColorIndex index);

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};
Rgb RgbOf(uint32_t value);
uint32_t ValueOf(Rgb rgb);

}  // namespace tolle::station
