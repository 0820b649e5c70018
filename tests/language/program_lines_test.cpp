/*
 * Tests LineReader, which steps through a text one line at a time and reports where each line
 * starts, and PrepareLine, which strips leading blanks and trailing comments from a line before it
 * is parsed.
 */
#include "language/program_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolle {
namespace {

// Collects every line the reader yields, in order.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  LineReader reader(text);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

using V = std::vector<std::string>;

TEST(LineReader, EveryKindOfLineBreakEndsOneLine) {
  struct Case {
    const char* name;
    std::string_view text;
    V lines;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf only", "a\nb\n", {"a", "b"}},
      {"cr only keeps the next character", "a\rbc\r", {"a", "bc"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"no final break", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\n\r\n\r", {"", "", ""}},
      {"lf cr is two breaks", "a\n\rb", {"a", "", "b"}},
      {"nul bytes stay in the line", std::string_view("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.name;
}

TEST(LineReader, OffsetsCoverTheLineBreak) {
  LineReader reader("ab\r\ncd\ne");
  std::string_view line;
  ASSERT_TRUE(reader.Next(line));
  ASSERT_TRUE(reader.Next(line));
  // The second line "cd" starts at offset 4, after "ab\r\n", and the line after it starts at 7,
  // after "cd\n".
  EXPECT_EQ(reader.LineStart(), 4u);
  EXPECT_EQ(reader.NextStart(), 7u);
  ASSERT_TRUE(reader.Next(line));
  // "e" has no line break, so the next start is the end of the text, offset 8.
  EXPECT_EQ(reader.NextStart(), 8u);
  EXPECT_FALSE(reader.Next(line));
}

TEST(LineReader, LongTextsWithoutLineFeedsAreRead) {
  std::string text;
  // 100000 lines separated only by "\r", so the reader never sees a "\n".
  for (int i = 0; i < 100000; ++i) text += "On(0)\r";
  EXPECT_EQ(Lines(text).size(), 100000u);
}

TEST(PrepareLine, BlanksAndTrailingComments) {
  struct Case {
    const char* name;
    const char* line;
    const char* prepared;
  };
  // Read with 0-based indexes, the cases show that the first character is never examined and that
  // the first later "<" alone decides the cut. At index 4 or beyond, as in "abcd<", the line is
  // cut there. At index 2 or 3 the whole line is kept, including any later "<".
  const Case cases[] = {
      {"blanks and tabs", " \t On(0)", "On(0)"},
      {"only blanks", " \t ", ""},
      {"comment after two blanks", "On(0)  <motor A", "On(0)  "},
      {"comment line cut at its second <", "<abcd<efg", "<abcd"},
      {"< at position 3 keeps the whole line", "ab<defgh<j", "ab<defgh<j"},
      {"< at position 5 cuts", "abcd<", "abcd"},
      {"< at position 4 stays", "abc<efg", "abc<efg"},
      {"first character never looked at", "<", "<"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrepareLine(c.line), c.prepared) << c.name;
}

}  // namespace
}  // namespace tolle
