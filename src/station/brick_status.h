// What the brick panel of the main window decides: the battery gauge's value, the firmware
// label, the brick settings window's checks and what its Set sends, and the unlock phrase
// setting. The windows only show these answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolle::station {

// ---- Battery and firmware version ----

inline constexpr int kBatteryGaugeMax = 10000;

// The gauge value for a battery reading; nothing when the reading is a failure: no answer, a
// reading of 0, or one the gauge (0..10000) cannot show.
std::optional<int> BatteryGaugeValue(std::optional<int16_t> reading);

// lblFirmVers for a version answer: the text, or "ERROR" for an empty one.
std::string FirmwareLabel(const std::string& version);

// ---- Firmware download ----

// A firmware file holds S-records for at most 32 KB of image: far less text than this.
inline constexpr uintmax_t kMaxFirmwareFileBytes = 1024 * 1024;

// Why the chosen file cannot be downloaded as firmware (not a regular file, too large, not
// S-records, damaged: the line is named); "" when it can. Checked before the brick is asked
// anything, so a wrong file is told as such and not as a brick that failed.
std::string FirmwareFileProblem(const std::filesystem::path& file);

// ---- Brick settings window ----

// The on-board watch as lblCurrentTime shows it: the decimal value padded with "0" on the left
// to 4 characters (930 -> "0930").
std::string WatchLabel(int16_t watch);

// Option of optInfrared preselected for giInfraredPower: 0 "Short" for 0, else 1 "Long".
int InfraredOption(int16_t infraredPower);

// Leaving txtMinutes with a value above 255 is told at once.
bool PowerOffTooLarge(std::string_view minutes);

enum class BrickSettingsError : uint8_t { kNone, kTime, kPowerOff };

// The brick calls of Set, in their order: SetWatch(hours, minutes), PBTxPower(txPower),
// SetPowerDownTime(powerOffMinutes).
struct BrickSettingsCalls {
  int16_t hours = 0;
  int16_t minutes = 0;
  int16_t txPower = 0;  // 1 for "Short", 0 for "Long"
  int16_t powerOffMinutes = 0;
  friend bool operator==(const BrickSettingsCalls&, const BrickSettingsCalls&) = default;
};

struct BrickSettingsCheck {
  BrickSettingsError error = BrickSettingsError::kNone;
  BrickSettingsCalls calls;  // meaningful when error is kNone
};

// Checks the entries in order, the first failure deciding: the new time must have at least 4
// characters, its first two read as a number 0..23 and its last two 0..59; the power-off time
// read as a number must be 0..255 (an empty box is 0: never).
BrickSettingsCheck CheckBrickSettings(std::string_view newTime, std::string_view powerOffMinutes,
                                      bool shortRange);

// ---- The unlock phrase ----

// What UnlockFirmware is given unless BRICK.CFG says otherwise.
inline constexpr std::string_view kDefaultUnlockPhrase = "Yue dwj wwa, pduh J wbeqr?";
inline constexpr std::string_view kBrickOptionsFileName = "BRICK.CFG";
inline constexpr std::string_view kUnlockPhraseKey = "UnlockPhrase=";

// The unlock phrase kept in the file (one "UnlockPhrase=text" line; other lines are left for
// other settings): the default when the file or the line is missing. problem (when given)
// receives why a file that is there could not be read.
std::string ReadUnlockPhrase(const std::filesystem::path& file, std::string* problem = nullptr);

}  // namespace tolle::station
