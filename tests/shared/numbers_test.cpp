/*
 * Tests the number helpers. NumericValue skips leading blanks, reads a number as far as it goes
 * and gives 0 when there is none. RoundToInt32 rounds halves to the even neighbour and gives
 * nullopt beyond int32. ToInt16 rounds first and then refuses anything outside the int16 range.
 */
#include "shared/numbers.h"

#include <gtest/gtest.h>

namespace tolle {
namespace {

TEST(NumericValue, ReadsDigitsAsFarAsTheyGo) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},    {"abc", 0},     {"12", 12}, {"  \t12", 12}, {"12abc", 12},
      {"-7", -7}, {"31.4", 31.4}, {"1-2", 1}, {"-", 0},       {".5", 0.5},
      {"+3", 3},  {"3.", 3},      {"- 3", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(RoundToInt32, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundToInt32(0.5), 0);
  EXPECT_EQ(RoundToInt32(1.5), 2);
  EXPECT_EQ(RoundToInt32(2.5), 2);
  EXPECT_EQ(RoundToInt32(-2.5), -2);
  EXPECT_EQ(RoundToInt32(31.6), 32);
  EXPECT_EQ(RoundToInt32(1e12), std::nullopt);
}

TEST(ToInt16, RefusesWhatDoesNotFit) {
  EXPECT_EQ(ToInt16("32767"), 32767);
  EXPECT_EQ(ToInt16("-32768"), -32768);
  EXPECT_EQ(ToInt16("32767.4"), 32767);
  EXPECT_EQ(ToInt16("99999"), std::nullopt);
  EXPECT_EQ(ToInt16("-32769"), std::nullopt);
  EXPECT_EQ(ToInt16(std::string(400, '9')), std::nullopt);
}

}  // namespace
}  // namespace tolle
