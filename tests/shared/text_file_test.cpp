/*
 * Tests reading plain text. ReadText reads a stream to its end within a byte limit; past the limit
 * it gives kTooLarge with empty text. ReadTextFile uses a 4 MB limit and reports the system's
 * reason when a path cannot be read. StripByteOrderMark removes only a complete UTF-8 mark at the
 * very start.
 */
#include "shared/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace tolle {
namespace {

TEST(TextFile, StreamsAreReadToTheirEndButNotBeyondTheLimit) {
  std::istringstream exact("12345");
  TextRead read = ReadText(exact, 5);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.text, "12345");

  std::istringstream longer("123456");
  read = ReadText(longer, 5);
  EXPECT_EQ(read.failure, ReadFailure::kTooLarge);
  EXPECT_EQ(read.reason, "it is larger than 5 bytes");
  EXPECT_TRUE(read.text.empty());
}

TEST(TextFile, FilesThatCannotBeReadSayWhy) {
  testing::TempFolder temp;
  TextRead read = ReadTextFile(temp.path() / "missing.rcp");
  EXPECT_EQ(read.failure, ReadFailure::kCannotRead);
  EXPECT_EQ(read.reason, "No such file or directory");

  read = ReadTextFile(temp.path());
  EXPECT_EQ(read.failure, ReadFailure::kCannotRead);
  EXPECT_EQ(read.reason, "Is a directory");

  // /dev/zero never ends, so the read is stopped by the 4 MB limit.
  read = ReadTextFile("/dev/zero");
  EXPECT_EQ(read.failure, ReadFailure::kTooLarge);
  EXPECT_EQ(read.reason, "it is larger than 4 MB");
}

TEST(TextFile, OnlyALeadingByteOrderMarkIsStripped) {
  struct Case {
    std::string text;
    bool stripped;
    std::string after;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFOn(0)", true, "On(0)"},
      {"\xEF\xBB\xBF", true, ""},
      {"On(0)\xEF\xBB\xBF", false, "On(0)\xEF\xBB\xBF"},
      {"\xEF\xBBOn(0)", false, "\xEF\xBBOn(0)"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // A partial mark or one placed later in the text is left alone and reported as not stripped.
    EXPECT_EQ(StripByteOrderMark(text), c.stripped) << c.after;
    EXPECT_EQ(text, c.after);
  }
}

}  // namespace
}  // namespace tolle
