/*
 * Converts command text to numbers. NumericValue reads the decimal number at the start of the text
 * and ignores what follows; RoundToInt32 rounds it to a whole int32_t; ToInt16 chains both and
 * refuses anything outside int16_t.
 */
#include "shared/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tolle {

double NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t digitsStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  bool any = i > digitsStart;
  if (i < text.size() && text[i] == '.') {
    const size_t fractionStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    any = any || i > fractionStart;
  }
  // Text with no digit on either side of the point, such as "abc", "-" or ".", gives 0 rather than
  // a failure; "  12.5cm" gives 12.5, and no exponent is read.
  if (!any) return 0;
  // from_chars takes no '+'; skip it (the value is the same).
  const char* first = text.data() + (text[start] == '+' ? start + 1 : start);
  double value = 0;
  auto result = std::from_chars(first, text.data() + i, value);
  if (result.ec == std::errc::result_out_of_range) {
    return text[start] == '-' ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
  }
  return value;
}

std::optional<int32_t> RoundToInt32(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // So 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
  double rounded = std::nearbyint(value);  // default rounding mode: halves to even
  if (rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(rounded);
}

std::optional<int16_t> ToInt16(std::string_view text) {
  auto rounded = RoundToInt32(NumericValue(text));
  // "40000" fits int32_t but not int16_t and gives nothing, while "abc" gives 0.
  if (!rounded || *rounded < std::numeric_limits<int16_t>::min() ||
      *rounded > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(*rounded);
}

}  // namespace tolle
