#include "window/color_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace tolle {
namespace {

// The text with each coloured character replaced by its class letter: c comment, d #DEFINE,
// i #INCLUDE; line breaks stay so rows read like the program.
std::string Picture(std::string_view text) {
  std::string picture(text);
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] != '\n') picture[i] = '.';
  }
  for (const ColorRun& run : ColorLines(text)) {
    const char letter = run.kind == ColorClass::kComment  ? 'c'
                        : run.kind == ColorClass::kDefine ? 'd'
                                                          : 'i';
    for (size_t i = run.begin; i < run.begin + run.length; ++i) {
      if (picture[i] != '\n') picture[i] = letter;
    }
  }
  return picture;
}

TEST(ColorLines, Classes) {
  struct Case {
    const char* name;
    std::string text;
    std::string picture;
  };
  const Case cases[] = {
      {"plain command", "On(0)", "....."},
      {"bracket comment", "On(0) <x>", "......ccc"},
      {"bracket comment over lines", "<a\nb>On", "cc\ncc.."},
      {"unclosed bracket ends that pass only", "< x // y", "....cccc"},
      {"line comment to the end of the text", "On(0) //x", "......ccc"},
      {"line comment to the end of its line", "//a\nOn", "ccc\n.."},
      {"define", "#DEFINE(A,1)", "dddddddddddd"},
      {"indented lower-case include", "  #include(f)", "..iiiiiiiiiii"},
      {"trailing comment cut from the directive", "#DEFINE(A,1)  <x>", "ddddddddddddddccc"},
      {"directive colours over a comment", "#DEFINE(A,1)//x", "ddddddddddddddd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Picture(c.text), c.picture);
  }
}

// Each directive line is coloured at its own place, also when the same text occurs earlier.
TEST(ColorLines, IdenticalDirectiveLinesAreEachColouredAtTheirOwnLine) {
  EXPECT_EQ(Picture("#DEFINE(A,1)\n#DEFINE(A,1)"), "dddddddddddd\ndddddddddddd");
  EXPECT_EQ(Picture("<#DEFINE(A,1)>\n#DEFINE(A,1)"), "cccccccccccccc\ndddddddddddd");
}

TEST(ColorLines, CrLfTextsColourTheSame) {
  EXPECT_EQ(Picture("//a\r\n#I(x)"), "cccc\niiiii");
}

TEST(ColorLines, RunsDoNotOverlapAndAreInOrder) {
  const auto runs = ColorLines("<a> //b\n#DEFINE(X,1) <c>\n#INCLUDE(y)");
  for (size_t i = 1; i < runs.size(); ++i) {
    EXPECT_LE(runs[i - 1].begin + runs[i - 1].length, runs[i].begin);
  }
}

}  // namespace
}  // namespace tolle
