/*
 * Turns reply payloads into values and answers nullopt for any payload of the wrong size. Values
 * are read little-endian, while version and memory-map words are read big-endian through the
 * wire_values readers. Memory-map addresses pass through Relative before they are stored.
 */
#include "brick/protocol/replies.h"

#include "brick/protocol/wire_values.h"

namespace tolle::protocol {
namespace {

constexpr uint16_t kMemoryBase = 0x8000;
constexpr size_t kRcxMapWords = 94;
constexpr size_t kCyberMasterMapWords = 10;

int16_t Relative(uint16_t address) {
  // The subtraction wraps in 16 bits, so 0x8123 gives 0x0123, which is 291.
  return static_cast<int16_t>(address - kMemoryBase);
}

std::string TwoDigits(uint16_t v) {
  std::string s = std::to_string(v);
  // Pads a single digit, so a minor of 1 prints as 01. Longer numbers are left unchanged.
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::optional<int16_t> DecodeValue(std::span<const uint8_t> data) {
  if (data.size() != 2) return std::nullopt;
  return SignedLe16(data, 0);
}

std::optional<uint8_t> DecodeStatus(std::span<const uint8_t> data) {
  if (data.size() != 1) return std::nullopt;
  return data[0];
}

std::optional<Versions> DecodeVersions(std::span<const uint8_t> data) {
  if (data.size() != 8) return std::nullopt;
  return Versions{Be16(data, 0), Be16(data, 2), Be16(data, 4), Be16(data, 6)};
}

std::string VersionText(const Versions& v) {
  std::string text = "ROM " + std::to_string(v.romMajor) + "." + TwoDigits(v.romMinor) + " / ";
  if (v.firmwareMajor == 0 && v.firmwareMinor == 0) return text + "no firmware";
  return text + "firmware " + std::to_string(v.firmwareMajor) + "." + TwoDigits(v.firmwareMinor);
}

std::optional<std::vector<int16_t>> DecodeMemMap(std::span<const uint8_t> data, BrickKind brick) {
  size_t words = brick == BrickKind::kRcx ? kRcxMapWords : kCyberMasterMapWords;
  if (data.size() != 2 * words) return std::nullopt;
  // Brace initialisation gives one element holding 1, the success flag ahead of the figures.
  std::vector<int16_t> map{1};
  if (brick == BrickKind::kRcx) {
    for (size_t i = 0; i < words; ++i) map.push_back(Relative(Be16(data, 2 * i)));
    return map;
  }
  // CyberMaster: words 0 to 7 are the subroutine and task starts. Two zero places follow, then
  // words 8 and 9 from byte offsets 16 and 18, for 13 elements in all.
  for (size_t i = 0; i < 8; ++i) map.push_back(Relative(Be16(data, 2 * i)));
  map.push_back(0);
  map.push_back(0);
  map.push_back(Relative(Be16(data, 16)));
  map.push_back(Relative(Be16(data, 18)));
  return map;
}

std::optional<std::vector<DatalogEntry>> DecodeDatalog(std::span<const uint8_t> data) {
  // Empty data passes this check and yields no entries.
  if (data.size() % 3 != 0) return std::nullopt;
  std::vector<DatalogEntry> entries;
  entries.reserve(data.size() / 3);
  for (size_t i = 0; i < data.size(); i += 3) {
    uint8_t typeByte = data[i];
    int16_t type = typeByte;
    // The top three bits choose the class. For example, 0x43 is class 2, so its type is 9 and its
    // number is 3. Classes 3, 5 and 6 keep the whole byte as the type.
    switch (typeByte >> 5) {
      case 0:
        type = 0;
        break;  // variable
      case 1:
        type = 1;
        break;  // timer
      case 2:
        type = 9;
        break;  // sensor value
      case 4:
        type = 14;
        break;  // watch
      case 7:
        type = 255;
        break;  // the size entry
      default:
        break;
    }
    entries.push_back({type, static_cast<int16_t>(typeByte & 0x1F), SignedLe16(data, i + 1)});
  }
  return entries;
}

std::string DecodeText(std::span<const uint8_t> data) {
  // Each byte becomes one char, including any zero byte.
  return std::string(data.begin(), data.end());
}

int16_t WatchAsHoursMinutes(int16_t minutes) {
  // Example: 570 minutes gives 9 * 100 + 30 = 930.
  return static_cast<int16_t>(minutes / 60 * 100 + minutes % 60);
}

}  // namespace tolle::protocol
