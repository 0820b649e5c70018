/*
 * Converts between the record read from RCX.CFG and the station's settings, checking each field on
 * the way in, and maps colour entries to 24-bit values with defaults. ReadSettings reads the file
 * text, parses it into a record and passes that through SettingsFromRecord, so settings read from
 * the file go through the same range checks.
 */
#include "station/settings.h"

#include <charconv>

#include "shared/settings_file.h"

namespace tolle::station {
namespace {

// An out-of-range value falls to 0, not to the nearest bound: a port of 5 gives 0, not 3.
int16_t InRange(int16_t value, int16_t low, int16_t high) {
  return value >= low && value <= high ? value : 0;
}

constexpr uint32_t kMaxColor = 0xFFFFFF;

}  // namespace

std::optional<uint32_t> ColorValue(const std::string& entry) {
  uint32_t value = 0;
  const char* end = entry.data() + entry.size();
  auto [next, error] = std::from_chars(entry.data(), end, value);
  // Rejects an empty entry, a sign or trailing text such as "12 " (from_chars stops before it,
  // leaving next short of end), and any value over 0xFFFFFF.
  if (entry.empty() || error != std::errc() || next != end || value > kMaxColor) {
    return std::nullopt;
  }
  return value;
}

uint32_t ColorOf(const StationSettings& settings, ColorIndex index) {
  const auto at = static_cast<size_t>(index);
  return ColorValue(settings.gsColors.at(at)).value_or(kDefaultColors.at(at));
}

Rgb RgbOf(uint32_t value) {
  return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
          static_cast<int>((value >> 16) & 0xFF)};
}

uint32_t ValueOf(Rgb rgb) {
  return static_cast<uint32_t>(rgb.red & 0xFF) | static_cast<uint32_t>(rgb.green & 0xFF) << 8 |
         static_cast<uint32_t>(rgb.blue & 0xFF) << 16;
}

StationSettings SettingsFromRecord(const ConfigRecord& record) {
  StationSettings settings;
  settings.giComPort = InRange(record.comPort, 0, 3);
  settings.giBrickType = InRange(record.brickType, 0, 1);
  settings.gbActiveConnection = InRange(record.activeConnection, 0, 1);
  settings.gbColorComment = InRange(record.colorComment, 0, 1);
  settings.gbAutoSave = InRange(record.autoSave, 0, 1);
  // Infrared power is taken as it is, without a range check.
  settings.giInfraredPower = record.infraredPower;
  for (size_t i = 0; i < settings.gsColors.size(); ++i) {
    // An unusable colour leaves that entry as the settings start it, rather than copying the bad
    // text.
    if (ColorValue(record.colors[i])) settings.gsColors[i] = record.colors[i];
  }
  return settings;
}

ConfigRecord RecordFromSettings(const StationSettings& settings) {
  ConfigRecord record;
  record.comPort = settings.giComPort;
  record.brickType = settings.giBrickType;
  record.activeConnection = settings.gbActiveConnection;
  record.colorComment = settings.gbColorComment;
  record.autoSave = settings.gbAutoSave;
  record.infraredPower = settings.giInfraredPower;
  for (size_t i = 0; i < record.colors.size(); ++i) record.colors[i] = settings.gsColors[i];
  return record;
}

StationSettings ReadSettings(const std::filesystem::path& file, std::string* problem) {
  const SettingsText read = ReadSettingsFile(file);
  if (problem != nullptr && !read.problem.empty()) *problem = read.problem;
  ConfigRecord record;
  ParseConfigRecord(read.text, record);  // the fields read before a damaged one are kept
  return SettingsFromRecord(record);
}

}  // namespace tolle::station
