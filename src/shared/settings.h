// The station's settings: the twelve fields RCX.CFG keeps between runs, under their
// long-standing names. They are the first part of the shared state (Globals), so the command
// language, the windows and the CLI read one copy. Reading, checking and writing them is the
// station's business (station/settings.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace tolle
