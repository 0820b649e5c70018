/*
 * Tests the command language's argument helpers against one Globals, a recording screen and a
 * brick per test. CheckArgCount compares the number of arguments in a line with what a command
 * expects, and reports failures in gsErrorText and on the screen. SplitArgs fills the gsArgs slots
 * from the text after a given position, dropping blanks unless asked not to and replacing defined
 * names. Delay waits on the screen's tick count. Each test sets the line through Line first,
 * because the helpers read and write those globals.
 */
#include "language/args.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shared/null_brick.h"
#include "support/recording_screen.h"

namespace tolle {
namespace {

// Members are built in declaration order, so g, screen and brick exist before lang takes
// references to them.
class ArgsTest : public ::testing::Test {
 protected:
  // Sets the current line as the dispatcher would.
  void Line(std::string_view line) {
    g.gsCurLine = line;
    g.gsErrorText.clear();
  }
  // Copies every gsArgs slot; the expectations below show six, with unused ones left empty.
  std::vector<std::string> Args() const { return {g.gsArgs.begin(), g.gsArgs.end()}; }

  Globals g;
  testing::RecordingScreen screen;
  NullBrick brick;
  Language lang{g, screen, brick};
};

TEST_F(ArgsTest, CountsArgumentsBetweenTheParentheses) {
  struct Case {
    const char* name;
    const char* line;
    int expected;
    bool lastOptional;
    bool ok;
  };
  // The same "SetVar( 1,2,3)" fails when 3 arguments are expected but passes for 2, because a
  // blank after the parenthesis makes the count one less. With lastOptional one argument fewer is
  // accepted, so Poll(1) and Poll(1,2) both pass for 2 while Poll() fails. Only the text from the
  // first "(" to the first ")" counts, and empty arguments between commas still count.
  const Case cases[] = {
      {"three", "SetVar(1,2,3)", 3, false, true},
      {"blank after paren counts one less", "SetVar( 1,2,3)", 3, false, false},
      {"blank after paren reads as two", "SetVar( 1,2,3)", 2, false, true},
      {"none", "StopAllTasks()", 0, false, true},
      {"optional last omitted", "Poll(1)", 2, true, true},
      {"optional last given", "Poll(1,2)", 2, true, true},
      {"two short with optional", "Poll()", 2, true, false},
      {"commas before the paren ignored", "A,B(1,2)", 2, false, true},
      {"everything after the paren ignored", "X(1,2),3,4)", 2, false, true},
      {"too many", "SetVar(1,2,3,4)", 3, false, false},
      {"empty arguments still count", "PollTo(8,,f,NEW)", 4, false, true},
  };
  for (const Case& c : cases) {
    Line(c.line);
    EXPECT_EQ(CheckArgCount(lang, c.line, c.expected, c.lastOptional), c.ok) << c.name;
  }
}

// A wrong count quotes the line and suggests removing spaces. A line without ")" gets the
// terminating-parenthesis message, even "Loop", which has no "(" either. Both messages end in
// CRLF, and the count message is also what the screen's error results hold.
TEST_F(ArgsTest, CountFailuresNameTheLine) {
  Line("SetVar( 1,2,3)");
  EXPECT_FALSE(CheckArgCount(lang, g.gsCurLine, 3, false));
  EXPECT_EQ(g.gsErrorText,
            "There is an invalid syntax/number of arguments in the command: SetVar( 1,2,3)     If "
            "this appears to be in error, try eliminating any unneeded spaces in the command\r\n");
  EXPECT_EQ(screen.errorResults, g.gsErrorText);

  Line("SetVar(1,2,3");
  EXPECT_FALSE(CheckArgCount(lang, g.gsCurLine, 3, false));
  EXPECT_EQ(g.gsErrorText, "There is no terminating ) in the command: SetVar(1,2,3\r\n");

  Line("Loop");
  EXPECT_FALSE(CheckArgCount(lang, g.gsCurLine, 2, false));
  EXPECT_EQ(g.gsErrorText, "There is no terminating ) in the command: Loop\r\n");
}

TEST_F(ArgsTest, SplitsArgumentsAndDropsBlanks) {
  // The split position is one-based and points at the first character after "SetVar(", which is 7
  // characters long, hence 8. Blanks inside an argument are removed, so "3 4" becomes "34", and
  // the slots after the last argument stay empty.
  Line("SetVar(1, 2 ,3 4)");
  ASSERT_TRUE(SplitArgs(lang, g.gsCurLine, 8));
  EXPECT_EQ(Args(), (std::vector<std::string>{"1", "2", "34", "", "", ""}));

  Line("SetVar(1-2,-3,4-)");  // a minus sign is accepted anywhere
  EXPECT_TRUE(SplitArgs(lang, g.gsCurLine, 8));
}

// By default an empty argument between commas is a syntax error. Passing true as the fourth
// argument accepts it and leaves that slot empty.
TEST_F(ArgsTest, EmptyArgumentsOnlyWhenAllowed) {
  Line("X(1,,3)");
  EXPECT_FALSE(SplitArgs(lang, g.gsCurLine, 3));
  EXPECT_EQ(g.gsErrorText, "Invalid syntax in the arguments for command: X(1,,3)\r\n");

  Line("X(1,,3)");
  bool keepFirst = false;
  EXPECT_TRUE(SplitArgs(lang, g.gsCurLine, 3, true, keepFirst, false));
  EXPECT_EQ(Args(), (std::vector<std::string>{"1", "", "3", "", "", ""}));
}

// Splitting fails when there is no ")" (worded "command line", unlike CheckArgCount's message), on
// a six-argument line, and on any argument that is not a whole number, whether it holds letters or
// a decimal point.
TEST_F(ArgsTest, SplitFailures) {
  struct Case {
    const char* line;
    int64_t pos;
    const char* error;
  };
  const Case cases[] = {
      {"X(1,2", 3, "There is no terminating ) in command line: X(1,2\r\n"},
      {"X(1,2,3,4,5,6)", 3,
       "There is an invalid number of arguments in the command: X(1,2,3,4,5,6)\r\n"},
      {"X(1,a)", 3, "Non- numerical argument in command: X(1,a)\r\n"},
      {"X(1.5)", 3, "Non- numerical argument in command: X(1.5)\r\n"},
  };
  for (const Case& c : cases) {
    Line(c.line);
    EXPECT_FALSE(SplitArgs(lang, g.gsCurLine, c.pos)) << c.line;
    EXPECT_EQ(g.gsErrorText, c.error);
  }
}

// With gbTextArgs set and true as the last argument, the blank inside "my file.txt" is kept.
// keepFirst keeps the first character even though it is a blank, giving " ab" while the later
// blank is still dropped, and SplitArgs clears the flag through its reference once used.
TEST_F(ArgsTest, TextArgumentsKeepBlanksWhereAsked) {
  g.gbTextArgs = true;
  Line("PollTo(0,5,my file.txt,NEW)");
  bool keepFirst = false;
  ASSERT_TRUE(SplitArgs(lang, g.gsCurLine, 8, true, keepFirst, true));
  EXPECT_EQ(Args(), (std::vector<std::string>{"0", "5", "my file.txt", "NEW", "", ""}));

  Line("ExeStart( a b)");
  keepFirst = true;
  ASSERT_TRUE(SplitArgs(lang, g.gsCurLine, 10, false, keepFirst, false));
  EXPECT_EQ(g.gsArgs[0], " ab");
  EXPECT_FALSE(keepFirst) << "the caller's flag is cleared once the first character is kept";
}

// Define names match whole arguments in any case: "motors" becomes 5, but "MotorsX" is left alone
// and fails as non-numeric, after slot 0 was already filled. A define with an empty value empties
// the argument, and the split still succeeds without empty arguments being allowed.
TEST_F(ArgsTest, DefinesReplaceWholeArgumentsInAnyCase) {
  g.gDefines[0] = {"MOTORS", "5"};
  g.gDefines[1] = {"EMPTY", ""};
  Line("X(motors,MotorsX)");
  EXPECT_FALSE(SplitArgs(lang, g.gsCurLine, 3));
  EXPECT_EQ(g.gsArgs[0], "5");
  EXPECT_EQ(g.gsErrorText, "Non- numerical argument in command: X(motors,MotorsX)\r\n");

  Line("X(empty,1)");
  EXPECT_TRUE(SplitArgs(lang, g.gsCurLine, 3));
  EXPECT_EQ(g.gsArgs[0], "");
}

// SubstituteDefine carries the replaced text on through later define slots, matching without
// regard to case. "a" becomes B by slot 0 and then 7 by slot 1; with the slots reversed, "b"
// becomes A and then 9.
TEST_F(ArgsTest, SubstitutionGoesOnThroughLaterSlots) {
  g.gDefines[0] = {"A", "B"};
  g.gDefines[1] = {"B", "7"};
  g.gsArgs[2] = "a";
  SubstituteDefine(lang, 2);
  EXPECT_EQ(g.gsArgs[2], "7");
  g.gsArgs[2] = "b";
  g.gDefines[0] = {"B", "A"};
  g.gDefines[1] = {"A", "9"};
  SubstituteDefine(lang, 2);
  EXPECT_EQ(g.gsArgs[2], "9");
}

// 10001 arguments make both CheckArgCount and SplitArgs return false. A single argument of 1 << 20
// = 1048576 digits splits whole into slot 0.
TEST_F(ArgsTest, HugeLinesEndWithAMessage) {
  std::string manyArgs = "SetVar(";
  for (int i = 0; i < 10000; ++i) manyArgs += "1,";
  manyArgs += "1)";
  Line(manyArgs);
  EXPECT_FALSE(CheckArgCount(lang, g.gsCurLine, 3, false));
  Line(manyArgs);
  EXPECT_FALSE(SplitArgs(lang, g.gsCurLine, 8));

  std::string longArg = "SetVar(" + std::string(1 << 20, '7') + ")";
  Line(longArg);
  EXPECT_TRUE(SplitArgs(lang, g.gsCurLine, 8));
  EXPECT_EQ(g.gsArgs[0].size(), size_t{1} << 20);
}

// The wait sleeps between event rounds instead of spinning through them.
TEST_F(ArgsTest, DelayWaitsByTheTickCountSleepingBetweenEventRounds) {
  // The wait starts 16 ticks before the 32-bit count wraps. The unsigned difference ticks - start
  // still measures it: 0x10 after the wrap minus 0xFFFFFFF0 gives 0x20.
  const uint32_t start = 0xFFFFFFF0u;  // the tick count wraps during the wait
  screen.ticks = start;
  screen.tickStep = 1;
  Delay(lang, 2000);
  const uint32_t waited = screen.ticks - start;
  EXPECT_GE(waited, 2000u);
  EXPECT_LT(waited, 2000u + 10u);
  ASSERT_FALSE(screen.pauses.empty());
  EXPECT_LE(*std::max_element(screen.pauses.begin(), screen.pauses.end()), 10u)
      << "events get their turn at least every 10 ms";
  // With a pause of at most 10 ms between rounds, 2000 ms allows no more than 2000 / 10 + 1 = 201
  // event rounds.
  EXPECT_LE(screen.eventRounds, 2000 / 10 + 1);
  const int rounds = screen.eventRounds;
  // A zero or negative wait returns at once, without an event round.
  Delay(lang, 0);
  Delay(lang, -5);
  EXPECT_EQ(screen.eventRounds, rounds);
}

}  // namespace
}  // namespace tolle
