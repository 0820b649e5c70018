/*
 * Tests the preprocessing in Language: the #DEFINE and #INCLUDE commands run one line at a time
 * through DoCommand, and the whole-text passes ExpandIncludes and RegisterDefines. Each test gets
 * a fresh Language over its own Globals, a recording screen and a null brick. Defines, error text
 * and screen output can therefore be read straight from those fields after each call. Include
 * files are written into a temporary folder, which is passed in as the program folder or as the
 * base folder of an expansion.
 */
#include "language/preprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shared/null_brick.h"
#include "shared/text_file.h"
#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty define table, no error text and a new temporary folder.
class PreprocessTest : public ::testing::Test {
 protected:
  // dir_ can be filled here because temp_ is declared first and is already built when the
  // constructor body runs.
  PreprocessTest() { dir_ = temp_.path(); }

  void Write(const std::string& name, std::string_view text) {
    // Binary mode writes line breaks exactly as given, so "\r\n" stays two bytes and the expected
    // texts can be compared byte for byte.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  testing::TempFolder temp_;
  fs::path dir_;
  // g, screen and brick must stay declared before lang, which is built from references to all
  // three.
  Globals g;
  testing::RecordingScreen screen;
  NullBrick brick;
  Language lang{g, screen, brick};
};

TEST_F(PreprocessTest, DefineCommand) {
  EXPECT_TRUE(lang.DoCommand("#DEFINE(Speed,5)"));
  EXPECT_EQ(g.gDefines[0].Name, "Speed");
  EXPECT_EQ(g.gDefines[0].Value, "5");
  EXPECT_EQ(g.giDefineCount, 1);
  // A numeric value leaves gbTextArgs unset.
  EXPECT_FALSE(g.gbTextArgs);

  // Blanks inside the name are dropped, so "MY VAR" is stored as "MYVAR", and a negative value is
  // accepted.
  EXPECT_TRUE(lang.DoCommand("#DEFINE(MY VAR,-1)"));
  EXPECT_EQ(g.gDefines[1].Name, "MYVAR");
  // An empty value after the comma is accepted and stored as an empty string.
  EXPECT_TRUE(lang.DoCommand("#DEFINE(A,)"));
  EXPECT_EQ(g.gDefines[2].Value, "");
  EXPECT_TRUE(lang.DoCommand("#DEFINE (B,5)"));
  EXPECT_EQ(g.gDefines[3].Name, "(B") << "arguments are read from the ninth character on";
  // Successful defines write nothing to the screen.
  EXPECT_TRUE(screen.results.empty());
}

TEST_F(PreprocessTest, DefineFailures) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Seeds "Speed" so that the first case collides with it even though it is spelt "SPEED", which
  // shows that names are compared without regard to case.
  lang.DoCommand("#DEFINE(Speed,5)");
  const Case cases[] = {
      {"#DEFINE(SPEED,6)", "Duplicate defined name in command: #DEFINE(SPEED,6)\r\n"},
      {"#DEFINE(X,1.5)", "Non-numerical defined number in command: #DEFINE(X,1.5)\r\n"},
      {"#DEFINE(X)",
       "There is an invalid syntax/number of arguments in the command: #DEFINE(X)     If this "
       "appears to be in error, try eliminating any unneeded spaces in the command\r\n"},
  };
  // Each failure returns false and leaves the exact message, ending in "\r\n", in gsErrorText.
  // Each message replaces the one before.
  for (const Case& c : cases) {
    EXPECT_FALSE(lang.DoCommand(c.line)) << c.line;
    EXPECT_EQ(g.gsErrorText, c.error);
  }
  // In debug mode, #DEFINE and #INCLUDE are both refused with the command line followed by the
  // same sentence.
  g.gbDebugMode = true;
  EXPECT_FALSE(lang.DoCommand("#DEFINE(Y,1)"));
  EXPECT_EQ(g.gsErrorText, "#DEFINE(Y,1) is not available in debug mode!\r\n");
  EXPECT_FALSE(lang.DoCommand("#INCLUDE(a)"));
  EXPECT_EQ(g.gsErrorText, "#INCLUDE(a) is not available in debug mode!\r\n");
}

// Fills the table with N0 to N99, its full capacity of 100 entries.
TEST_F(PreprocessTest, TheHundredAndFirstDefineFails) {
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(lang.DoCommand("#DEFINE(N" + std::to_string(i) + ",1)"));
  }
  EXPECT_FALSE(lang.DoCommand("#DEFINE(N100,1)"));
  // Unlike the other messages, this one has no trailing line break.
  EXPECT_EQ(g.gsErrorText,
            "Maximum user-defined variables reached.  The maximum is 100.   #DEFINE(N100,1) is in "
            "error.");
  lang.ClearDefines();
  // After ClearDefines, even the last slot, index 99, is free.
  EXPECT_TRUE(g.gDefines[99].Free());
  EXPECT_EQ(g.giDefineCount, 100) << "clearing the table keeps the count";
}

TEST_F(PreprocessTest, IncludeLooksInTheProgramFolderThenTheCurrentFolder) {
  Write("inc.rcp", "On(0)");
  // The program folder is searched first, and the file's text lands unchanged in includeText.
  lang.programDir = dir_;
  EXPECT_TRUE(lang.DoCommand("#INCLUDE(inc.rcp)"));
  EXPECT_EQ(lang.includeText, "On(0)");
  EXPECT_TRUE(lang.DoCommand("#INCLUDE(in c.rcp)")) << "blanks in the name are dropped";

  // Points the program folder at a path that does not exist, so the file can only be found through
  // the current working directory. That directory is restored at once, so later tests see the
  // usual one.
  lang.programDir = dir_ / "elsewhere";
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  EXPECT_TRUE(lang.DoCommand("#INCLUDE(inc.rcp)"));
  fs::current_path(cwd);

  EXPECT_FALSE(lang.DoCommand("#INCLUDE(missing.rcp)"));
  EXPECT_EQ(g.gsErrorText,
            "Invalid filename in: #INCLUDE(missing.rcp)     FILENAME NOT FOUND!\r\n");
  lang.programDir = dir_;
  fs::create_directories(dir_ / "folder");
  // A directory with the given name does not count as a file to include.
  EXPECT_FALSE(lang.DoCommand("#INCLUDE(folder)")) << "only plain files are included";
}

TEST_F(PreprocessTest, ExpandsIncludesInPlaceAndNested) {
  Write("a.rcp", "On(1)\r\n#INCLUDE(b.rcp)\r\nOff(1)");  // no final line break
  Write("b.rcp", "Float(2)\n");
  // The include line has leading blanks, a lower-case directive and a trailing comment, and all
  // three are accepted.
  std::string text = "On(0)\n  #include(a.rcp)  <comment\nOff(0)\n";
  EXPECT_TRUE(lang.ExpandIncludes(text, dir_));
  // The include line and its break are replaced by the file's text. b.rcp ends in "\n", so that
  // break is kept and the include line's "\r\n" is dropped. a.rcp has no final break, so "\r\n" is
  // added after "Off(1)", not the "\n" of the line it replaces.
  EXPECT_EQ(text, "On(0)\nOn(1)\r\nFloat(2)\nOff(1)\r\nOff(0)\n");
}

TEST_F(PreprocessTest, FailedIncludesStayInTheText) {
  std::string text = "On(0)\r\n#INCLUDE(missing.rcp)\r\nOff(0)";
  EXPECT_FALSE(lang.ExpandIncludes(text, dir_));
  EXPECT_EQ(text, "On(0)\r\n#INCLUDE(missing.rcp)\r\nOff(0)");
  // Expansion failures are reported through the screen's error output, not only in gsErrorText.
  EXPECT_EQ(screen.errorResults,
            "Invalid filename in: #INCLUDE(missing.rcp)     FILENAME NOT FOUND!\r\n");
}

TEST_F(PreprocessTest, SelfIncludeStopsAtTheDepthBound) {
  // Each level of self-inclusion adds one "On(0)\n" and includes itself again.
  Write("self.rcp", "On(0)\n#INCLUDE(self.rcp)\n");
  std::string text = "#INCLUDE(self.rcp)\n";
  EXPECT_FALSE(lang.ExpandIncludes(text, dir_));
  EXPECT_EQ(screen.errorResults,
            "Includes are nested too deeply (more than 16 levels) at: #INCLUDE(self.rcp)\r\n");
  std::string expected;
  for (int i = 0; i < 16; ++i) expected += "On(0)\n";
  // After 16 levels, the seventeenth include is refused and left in the text as written.
  EXPECT_EQ(text, expected + "#INCLUDE(self.rcp)\n");
}

TEST_F(PreprocessTest, BranchingSelfIncludeStopsAtTheIncludeBound) {
  // Every level triples the number of includes: 1+3+9+…+729 already passes 1000 at depth 7. The
  // file-count bound therefore trips long before the depth bound of 16.
  Write("tree.rcp", "#INCLUDE(tree.rcp)\n#INCLUDE(tree.rcp)\n#INCLUDE(tree.rcp)\n");
  std::string text = "#INCLUDE(tree.rcp)\n";
  EXPECT_FALSE(lang.ExpandIncludes(text, dir_));
  // Searches for the message rather than comparing the whole output, since errorResults may hold
  // other messages as well.
  EXPECT_NE(screen.errorResults.find(
                "Too many files included (more than 1000) at: #INCLUDE(tree.rcp)\r\n"),
            std::string::npos);
}

TEST_F(PreprocessTest, UnreadableIncludeFile) {
  Write("locked.rcp", "On(0)");
  fs::permissions(dir_ / "locked.rcp", fs::perms::none);
  std::ifstream probe(dir_ / "locked.rcp");
  // A user who can read any file, such as root, still opens the locked file, so the failure path
  // cannot be tested.
  if (probe.is_open()) GTEST_SKIP() << "running with rights that read any file";
  std::string text = "#INCLUDE(locked.rcp)";
  EXPECT_FALSE(lang.ExpandIncludes(text, dir_));
  // This message names only the file, not the whole command line.
  EXPECT_EQ(g.gsErrorText, "Error including file: locked.rcp\r\n");
}

// An editor's byte-order mark before the first line is not part of the text.
TEST_F(PreprocessTest, AnIncludedFileLosesItsByteOrderMark) {
  // The file starts with a byte-order mark, and a second mark follows the first line break.
  Write("bom.rcp", "\xEF\xBB\xBFOn(0)\r\n\xEF\xBB\xBFOff(0)\r\n");
  std::string text = "#INCLUDE(bom.rcp)\r\n";
  EXPECT_TRUE(lang.ExpandIncludes(text, dir_));
  EXPECT_EQ(text, "On(0)\r\n\xEF\xBB\xBFOff(0)\r\n") << "only a mark at the start goes";
}

TEST_F(PreprocessTest, AnIncludedFileLargerThanAProgramFails) {
  {
    // Seeking to kMaxTextBytes and writing one byte makes the file exactly one byte longer than
    // that limit. The inner block closes the stream before the file is read.
    std::ofstream big(dir_ / "big.rcp", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(kMaxTextBytes));
    big << 'x';
  }
  std::string text = "#INCLUDE(big.rcp)";
  EXPECT_FALSE(lang.ExpandIncludes(text, dir_));
  EXPECT_EQ(g.gsErrorText, "Error including file: big.rcp\r\n");
  EXPECT_TRUE(text == "#INCLUDE(big.rcp)") << "the line stays";
  // No part of the oversized file is kept in includeText.
  EXPECT_TRUE(lang.includeText.empty());
}

TEST_F(PreprocessTest, RegisterDefinesRemovesTheirLines) {
  // The lines use "\r\n", "\n" and a lone "\r" as breaks, include a lower-case define, a define
  // with leading blanks and a comment, and a second A that duplicates the first.
  std::string text = "#DEFINE(A,1)\r\n#define(B,2)\nOn(0)\n  #DEFINE(C,3) <c\r#DEFINE(A,4)\nOff(0)";
  EXPECT_FALSE(lang.RegisterDefines(text)) << "the duplicate fails";
  // Each define that registered is removed with its line break. The duplicate A line fails and
  // stays, and the other lines are untouched.
  EXPECT_EQ(text, "On(0)\n#DEFINE(A,4)\nOff(0)");
  EXPECT_EQ(g.gDefines[0].Name, "A");
  EXPECT_EQ(g.gDefines[1].Name, "B");
  EXPECT_EQ(g.gDefines[2].Name, "C");
  // The trailing blanks and the "<c" comment do not end up in C's value.
  EXPECT_EQ(g.gDefines[2].Value, "3");

  std::string untouched = "On(0)\nOff(0)";
  // A text without defines is left unchanged and succeeds.
  EXPECT_TRUE(lang.RegisterDefines(untouched));
  EXPECT_EQ(untouched, "On(0)\nOff(0)");
}

}  // namespace
}  // namespace tolle
