// The kind of brick: one type for the whole station, from the command language down to the
// frames on the wire.
//
// Where a number stands for the kind it keeps the station's long-standing values, because
// files and callers rely on them: giBrickType (kept in RCX.CFG, read by the language) and the
// brick control's BrickKind property both say 1 for the RCX and 0 for the CyberMaster.
// BrickKindOf and BrickNumber convert between the two forms; nothing else does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolle {

enum class BrickKind : uint8_t { kRcx, kCyberMaster };

// giBrickType values (and those of the BrickKind property).
inline constexpr int16_t kCyberMaster = 0;
inline constexpr int16_t kRcx = 1;

// 1 is the RCX; any other number the CyberMaster.
constexpr BrickKind BrickKindOf(int32_t number) {
  return number == kRcx ? BrickKind::kRcx : BrickKind::kCyberMaster;
}
constexpr int16_t BrickNumber(BrickKind kind) {
  return kind == BrickKind::kRcx ? kRcx : kCyberMaster;
}

// The CLI's names of the kinds: "rcx" and "cm"; nothing for another name.
constexpr std::optional<BrickKind> BrickKindNamed(std::string_view name) {
  if (name == "rcx") return BrickKind::kRcx;
  if (name == "cm") return BrickKind::kCyberMaster;
  return std::nullopt;
}
// The kind as people call it: "RCX" or "CyberMaster".
constexpr std::string_view BrickKindTitle(BrickKind kind) {
  return kind == BrickKind::kRcx ? "RCX" : "CyberMaster";
}

}  // namespace tolle
