// Number conversions of the command language, one small helper each.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolle {

// The numeric value of a text: leading blanks (spaces, tabs) skipped, then an optional sign,
// digits, an optional decimal point and fraction, read as far as they go. A text that does not
// start with a number (and the empty text) is 0.
double NumericValue(std::string_view text);

// Rounds to the nearest integer, halves to the even neighbour. nullopt when the value is
// outside the 32-bit range.
std::optional<int32_t> RoundToInt32(double value);

// Rounding conversion of a text to a 16-bit integer (halves to even). nullopt when the
// value does not fit in 16 bits: the caller reports it, nothing wraps.
std::optional<int16_t> ToInt16(std::string_view text);

}  // namespace tolle
