/*
 * Makes the brick panel's and brick settings window's decisions from plain inputs (a battery
 * reading, a version text, the box texts) without talking to the brick. It also reads the unlock
 * phrase from a settings file. Each function hands back the value or error the window shows.
 */
#include "station/brick_status.h"

#include <system_error>

#include "brick/protocol/firmware.h"
#include "shared/numbers.h"
#include "shared/settings_file.h"

namespace tolle::station {

std::optional<int> BatteryGaugeValue(std::optional<int16_t> reading) {
  // Example: 9000 gives 9000; no reading, 0, a negative value or 12000 give nothing.
  if (!reading || *reading <= 0 || *reading > kBatteryGaugeMax) return std::nullopt;
  return *reading;
}

std::string FirmwareLabel(const std::string& version) {
  return version.empty() ? std::string("ERROR") : version;
}

std::string FirmwareFileProblem(const std::filesystem::path& file) {
  std::error_code error;
  // The filesystem checks come first so a folder or an oversized file never reaches the S-record
  // reader, whose error text is empty when the file is usable.
  if (!std::filesystem::is_regular_file(file, error)) return "not a file: " + file.string();
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return "cannot read " + file.string();
  if (size > kMaxFirmwareFileBytes) return "too large for a firmware file: " + file.string();
  return protocol::ReadFirmwareFile(file.string()).error;
}

std::string WatchLabel(int16_t watch) {
  std::string text = std::to_string(watch);
  // Example: 7 gives "0007"; four or more digits are left as they are.
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return text;
}

int InfraredOption(int16_t infraredPower) {
  return infraredPower == 0 ? 0 : 1;
}

bool PowerOffTooLarge(std::string_view minutes) {
  // Text that does not start with a number reads as 0, so only numbers above 255 are told.
  return NumericValue(minutes) > 255;
}

BrickSettingsCheck CheckBrickSettings(std::string_view newTime, std::string_view powerOffMinutes,
                                      bool shortRange) {
  BrickSettingsCheck check;
  if (newTime.size() < 4) {
    check.error = BrickSettingsError::kTime;
    return check;
  }
  // Only the first two and the last two characters are read, so "12345" gives hours 12 and minutes
  // 45; the middle is ignored.
  const double hours = NumericValue(newTime.substr(0, 2));
  const double minutes = NumericValue(newTime.substr(newTime.size() - 2));
  // The negative bounds matter because NumericValue accepts a leading sign.
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
    check.error = BrickSettingsError::kTime;
    return check;
  }
  // An empty box reads as 0 and passes.
  const double powerOff = NumericValue(powerOffMinutes);
  if (powerOff < 0 || powerOff > 255) {
    check.error = BrickSettingsError::kPowerOff;
    return check;
  }
  // The boxes take digits only, so the values are whole numbers.
  check.calls = {static_cast<int16_t>(hours), static_cast<int16_t>(minutes),
                 static_cast<int16_t>(shortRange ? 1 : 0), static_cast<int16_t>(powerOff)};
  return check;
}

std::string ReadUnlockPhrase(const std::filesystem::path& file, std::string* problem) {
  const SettingsText read = ReadSettingsFile(file);
  if (!read.problem.empty() && problem != nullptr) *problem = read.problem;
  // A file that is there but damaged still gives the default phrase, with problem filled in.
  if (!read.found || !read.problem.empty()) return std::string(kDefaultUnlockPhrase);
  std::string_view rest = read.text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Both LF and CRLF line ends are accepted. The first line with the key wins, and its phrase is
    // the rest of that line, which may be empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with(kUnlockPhraseKey))
      return std::string(line.substr(kUnlockPhraseKey.size()));
  }
  return std::string(kDefaultUnlockPhrase);
}

}  // namespace tolle::station
