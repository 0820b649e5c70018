// The debug console's decisions: what is cut from a typed line, how the history marks it, and
// one send through its whole sequence against the recording screen and the fake brick.
#include "station/debug_console.h"

#include <gtest/gtest.h>

#include "shared/globals.h"
#include "support/fake_brick.h"
#include "support/recording_screen.h"

namespace tolle::station {
namespace {

using testing::FakeBrick;
using testing::RecordingScreen;

// One typed line and the text that CommandToSend should hand on to the dispatcher.
struct CutCase {
  const char* name;
  const char* typed;
  const char* sent;
};

// Leading blanks are dropped. The first '<' after the first character then cuts the text, but only
// if it is the fifth character or later. So "abcd<ef" becomes "abcd", while in "<ab<cdef<g" the
// deciding '<' is the fourth character and nothing is cut.
TEST(DebugConsoleCut, TypedTextToTheDispatcher) {
  const CutCase cases[] = {
      {"leading blanks go", "   SetVar(1,2,3)", "SetVar(1,2,3)"},
      {"earlier failure mark is cut, its blank stays", "SetVar(1,2,3) <--Failure>",
       "SetVar(1,2,3) "},
      {"earlier success mark after blanks", "  On(0) <--Success>", "On(0) "},
      {"comment at the start stays whole", "<a note", "<a note"},
      {"'<' at the fourth character does not cut", "abc<def", "abc<def"},
      {"'<' at the fifth character cuts", "abcd<ef", "abcd"},
      {"the first '<' from the second character decides", "<ab<cdef<g", "<ab<cdef<g"},
      {"first '<' far out cuts there", "<a comment <--Success>", "<a comment "},
      {"only blanks", "    ", ""},
      {"empty", "", ""},
      {"a lone '<'", "<", "<"},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(CommandToSend(c.typed), c.sent) << c.name;
  }
}

struct MarkCase {
  const char* name;
  const char* text;
  bool success;
  const char* marked;
};

// A text ending in "Success>" or "Failure>" has that word swapped to match the result; any other
// text gets " <--Success>" or " <--Failure>" appended. For example, "xSuccess>" with a failure
// becomes "xFailure>".
TEST(DebugConsoleMark, HistoryEntries) {
  const MarkCase cases[] = {
      {"plain success", "SetVar(1,2,3)", true, "SetVar(1,2,3) <--Success>"},
      {"plain failure", "SetVar(1,2,3)", false, "SetVar(1,2,3) <--Failure>"},
      {"success again keeps the mark", "On(0) <--Success>", true, "On(0) <--Success>"},
      {"failure again keeps the mark", "On(0) <--Failure>", false, "On(0) <--Failure>"},
      {"failure then success swaps the word", "On(0) <--Failure>", true, "On(0) <--Success>"},
      {"success then failure swaps the word", "On(0) <--Success>", false, "On(0) <--Failure>"},
      {"a bare word ending counts too", "xSuccess>", false, "xFailure>"},
      {"empty text", "", true, " <--Success>"},
  };
  for (const MarkCase& c : cases) {
    EXPECT_EQ(MarkResult(c.text, c.success), c.marked) << c.name;
  }
}

struct Console : ::testing::Test {
  Globals g;
  RecordingScreen screen;
  FakeBrick brick;
  Language lang{g, screen, brick};
  DebugConsole console{lang};
  // Runs after the members are built, so every test starts on an RCX.
  void SetUp() override { g.giBrickType = kRcx; }
};

TEST_F(Console, OpenSetsTheModesAndTheLinkCloseClearsThem) {
  // Open turns on all three mode flags and sets up and opens the link. Port 2 reaches the link as
  // BrickComPort(3). Close clears all three flags again.
  console.Open(LinkSetupFor(2, kRcx));
  EXPECT_TRUE(g.gbDebugMode && g.gbSendToBrick && g.gbDebugConsole);
  EXPECT_EQ(brick.TakeCalls(), (std::vector<std::string>{"BrickComPort(3)", "BrickKind(1)",
                                                         "BrickLinkType(0)", "OpenLink()"}));
  console.Close();
  EXPECT_FALSE(g.gbDebugMode || g.gbSendToBrick || g.gbDebugConsole);
}

TEST_F(Console, SendsTheCutLineAndKeepsHistoryNewestFirst) {
  console.Open(LinkSetupFor(0, kRcx));
  // TakeCalls empties the record, so the later checks see only what Send caused.
  brick.TakeCalls();
  EXPECT_EQ(console.Send("   SetVar(1,2,3)"), SendOutcome::kSuccess);
  // Every send asks whether the brick is present before it dispatches the cut text.
  EXPECT_EQ(brick.TakeCalls(), (std::vector<std::string>{"IsBrickAlive()", "SetVar(1,2,3)"}));
  brick.failing.insert("SetVar");
  // The old success mark is cut before sending. The new entry, marked Failure, goes to the front
  // of the history, above the first send's entry.
  EXPECT_EQ(console.Send("SetVar(1,2,3) <--Success>"), SendOutcome::kFailure);
  EXPECT_EQ(console.LastResult(), "Failure");
  EXPECT_EQ(console.History(),
            (std::vector<std::string>{"SetVar(1,2,3) <--Failure>", "SetVar(1,2,3) <--Success>"}));
  // The failure came up as a box, since the console is open; the progress window closed.
  ASSERT_FALSE(screen.boxes.empty());
  EXPECT_EQ(screen.boxes.back().title, "Program Flow Error");
  EXPECT_FALSE(screen.progressOpen);
}

TEST_F(Console, CommentReachesTheDispatcherAndSucceeds) {
  console.Open(LinkSetupFor(0, kRcx));
  brick.TakeCalls();
  EXPECT_EQ(console.Send("<just a note"), SendOutcome::kSuccess);
  // A comment dispatches no brick call after the presence check, yet it is still reported and
  // recorded as a success.
  EXPECT_EQ(brick.TakeCalls(), std::vector<std::string>{"IsBrickAlive()"});
  EXPECT_EQ(console.History().front(), "<just a note <--Success>");
}

TEST_F(Console, NothingToSendShowsItsBox) {
  console.Open(LinkSetupFor(0, kRcx));
  brick.TakeCalls();
  // Only blanks cuts down to nothing. Nothing is called, not even the presence check, and nothing
  // enters the history.
  EXPECT_EQ(console.Send("   "), SendOutcome::kNoCommand);
  ASSERT_EQ(screen.boxes.size(), 1U);
  EXPECT_EQ(screen.boxes[0].title, "Brick Debug Error!");
  EXPECT_EQ(screen.boxes[0].text, "No command entered!");
  EXPECT_EQ(screen.boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(brick.TakeCalls().empty());
  EXPECT_TRUE(console.History().empty());
}

TEST_F(Console, AbsentBrickDispatchesNothingAndKeepsTheLastResult) {
  console.Open(LinkSetupFor(0, kRcx));
  ASSERT_EQ(console.Send("SetVar(1,2,3)"), SendOutcome::kSuccess);
  brick.alive = false;
  brick.TakeCalls();
  // Only the presence check goes out. The history and the last result keep what the previous send
  // left.
  EXPECT_EQ(console.Send("SetVar(1,2,4)"), SendOutcome::kNoBrick);
  EXPECT_EQ(brick.TakeCalls(), std::vector<std::string>{"IsBrickAlive()"});
  EXPECT_EQ(screen.boxes.back().title, "Brick Communication Error");
  EXPECT_EQ(screen.boxes.back().text,
            "Brick cannot be located!  Make sure\r\nit is within range of the IR tower and\r\n"
            "turned on.  Also, make sure COM port\r\nis correctly set.");
  EXPECT_EQ(console.LastResult(), "Success");
  EXPECT_EQ(console.History().size(), 1U);
  EXPECT_FALSE(screen.progressOpen);
}

TEST_F(Console, TipFollowsTheTypedCommand) {
  // The dispatcher knows SetVar by its first five letters; four are not yet SetVar.
  EXPECT_FALSE(console.CommandTip("setv").has_value());
  const std::optional<std::string> tip = console.CommandTip("setva");
  ASSERT_TRUE(tip.has_value());
  EXPECT_EQ(*tip, "SetVar(VarNo,Source,Number)");
  // A word the dispatcher does not know gives no tip, and asking for tips never touches the brick.
  EXPECT_FALSE(console.CommandTip("xyz").has_value());
  EXPECT_TRUE(brick.TakeCalls().empty());
}

}  // namespace
}  // namespace tolle::station
