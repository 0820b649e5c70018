/*
 * Tests the driver functions that run a whole program text through a Language. RunLineLoop splits
 * the text into lines, prepares each one and calls back per line. RunSyntaxCheck makes one
 * checking pass and reports every error. RunDownload first sets up the link, then checks the text,
 * and only then sends it line by line in a second pass that stops at the first line the brick
 * refuses. A FakeBrick records every call as text, so the tests assert the exact sequence of link
 * setup and sent commands.
 */
#include "language/driver.h"

#include <gtest/gtest.h>

#include "support/fake_brick.h"
#include "support/recording_screen.h"

namespace tolle {
namespace {

class DriverTest : public ::testing::Test {
 protected:
  // Keeps only the recorded calls that begin with "On(", which filters out link-setup calls such
  // as "OpenLink()". rfind with position 0 works as a starts-with test.
  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    for (const auto& call : brick.calls) {
      if (call.rfind("On(", 0) == 0) sent.push_back(call);
    }
    return sent;
  }

  Globals g;
  testing::RecordingScreen screen;
  testing::FakeBrick brick;
  Language lang{g, screen, brick};
};

TEST_F(DriverTest, LineLoopPreparesLinesAndTracksProgramMode) {
  // A snapshot taken inside the per-line callback. The defaulted operator== lets EXPECT_EQ compare
  // whole vectors of snapshots.
  struct Seen {
    std::string line;
    bool programMode;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // The text mixes CRLF, LF and a lone CR as line ends, contains a line of only blanks, and ends
  // without a newline.
  const std::string text =
      "begin OfTask(0)\r\n"
      "\tOn(0)  <motor A\n"
      "   \t \r"
      "ENDOFTASKNODOWNLOAD()\n"
      "On(1)";
  RunLineLoop(lang, text, false, [&] { seen.push_back({g.gsCurLine, g.gbProgramMode}); });
  // The expected snapshots show how lines are prepared. The leading tab is stripped, the '<'
  // comment is cut while the spaces before it are kept, and the blank line never reaches the
  // callback. The last line arrives even without a terminator. Program mode is already on for the
  // "begin OfTask(0)" line, despite its inner space, and already off for the end line, so the mode
  // is updated before the callback sees the line.
  const std::vector<Seen> expected = {
      {"begin OfTask(0)", true},
      {"On(0)  ", true},
      {"ENDOFTASKNODOWNLOAD()", false},
      {"On(1)", false},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(DriverTest, SyntaxCheckOfAnEmptyProgram) {
  // gbSendToBrick is set beforehand to show that a syntax check turns it off.
  g.gbSendToBrick = true;
  RunSyntaxCheck(lang, "", {});
  EXPECT_EQ(screen.results, "<--------Syntax check OK-------->\r\n");
  EXPECT_EQ(screen.errorResults, "");
  // A check shows only the checking phase, closes its progress display again, and prints the OK
  // banner when nothing failed.
  EXPECT_EQ(screen.phases, std::vector<std::string>{"Checking syntax..."});
  EXPECT_FALSE(screen.progressOpen);
  EXPECT_FALSE(g.gbSendToBrick);
  EXPECT_TRUE(brick.calls.empty()) << "a check never talks to the brick";
}

TEST_F(DriverTest, SyntaxCheckReportsEveryError) {
  // The check keeps going after an error, so both invalid lines are reported in order. "On(M)"
  // passes because M was defined on the first line.
  const std::string working =
      RunSyntaxCheck(lang, "#DEFINE(M,0)\nZap(1)\nBeginOfTask(0)\nOn(M)\nBad\nEndOfTask()", {});
  EXPECT_EQ(screen.results,
            "Zap(1) is an invalid command!        HINT:  If you are using #INCLUDE, did you "
            "specify a valid file?\r\n"
            "Bad is an invalid command!        HINT:  If you are using #INCLUDE, did you specify "
            "a valid file?\r\n");
  // The returned working text drops the #DEFINE line and keeps every other line unchanged, while
  // the define itself is recorded in gDefines.
  EXPECT_EQ(working, "Zap(1)\nBeginOfTask(0)\nOn(M)\nBad\nEndOfTask()");
  EXPECT_FALSE(g.gbProgramMode);
  EXPECT_EQ(g.gDefines[0].Name, "M");
}

TEST_F(DriverTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // On the RCX a mark before the first line is removed from the working text, and the CRLF line
  // ends are preserved.
  g.giBrickType = kRcx;
  std::string working = RunSyntaxCheck(lang, "\xEF\xBB\xBFStopAllTasks()\r\nOn(0)\r\n", {});
  EXPECT_EQ(screen.results, "<--------Syntax check OK-------->\r\n");
  EXPECT_EQ(working, "StopAllTasks()\r\nOn(0)\r\n");

  // A mark after the first line stays in its line, which then fails as an invalid command
  // beginning with the mark.
  working = RunSyntaxCheck(lang, "On(0)\r\n\xEF\xBB\xBFOn(1)", {});
  EXPECT_EQ(screen.results.rfind("\xEF\xBB\xBFOn(1) is an invalid command!", 0), 0u)
      << "a mark further on is part of its line";

  // The download skips the leading mark as well and sends the motor list as quoted text.
  const DownloadOutcome outcome = RunDownload(lang, "\xEF\xBB\xBFOn(0)\r\n", {});
  EXPECT_TRUE(outcome.allLinesValid);
  EXPECT_EQ(Sent(), std::vector<std::string>{"On(\"0\")"});
}

TEST_F(DriverTest, DownloadWithoutABrickSavesAndStops) {
  int saves = 0;
  // The save callback runs once for each download. With the fake brick's defaults, the brick
  // answers.
  const DownloadOutcome outcome = RunDownload(lang, "On(0)", {}, [&] { ++saves; });
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(outcome.brickAnswered);
  // The fake now stops answering. Its calls and boxes are cleared so the assertions below see only
  // the second download.
  brick.alive = false;
  brick.calls.clear();
  screen.boxes.clear();
  RunDownload(lang, "On(0)", {}, [&] { ++saves; });
  EXPECT_EQ(saves, 2) << "the program is saved even when the brick does not answer";
  // An unanswered brick produces one exclamation box, sends nothing, closes the progress display
  // and writes no results.
  ASSERT_EQ(screen.boxes.size(), 1u);
  EXPECT_EQ(screen.boxes[0].title, "Brick Communication Error");
  EXPECT_EQ(screen.boxes[0].text,
            "Brick cannot be located!  Make sure\r\nit is within range of the IR tower and\r\n"
            "turned on.  Also, make sure COM port\r\nis correctly set.");
  EXPECT_EQ(screen.boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(screen.progressOpen);
  EXPECT_EQ(screen.results, "");
}

TEST_F(DriverTest, DownloadSetsUpTheLinkForTheBrickKind) {
  // The link is configured in a fixed order: port, brick kind, link type, open, alive check. The
  // port is passed one higher than giComPort (3 becomes 4). The default brick type gives kind 0
  // with link type 2, and an empty program adds no calls after the alive check.
  g.giComPort = 3;
  RunDownload(lang, "", {});
  EXPECT_EQ(brick.calls,
            (std::vector<std::string>{"BrickComPort(4)", "BrickKind(0)", "BrickLinkType(2)",
                                      "OpenLink()", "IsBrickAlive()"}));
  brick.calls.clear();
  // Under kRcx the brick kind becomes 1 and the link type 0.
  g.giBrickType = kRcx;
  RunDownload(lang, "", {});
  EXPECT_EQ(brick.calls,
            (std::vector<std::string>{"BrickComPort(4)", "BrickKind(1)", "BrickLinkType(0)",
                                      "OpenLink()", "IsBrickAlive()"}));
}

TEST_F(DriverTest, CleanDownloadChecksThenSends) {
  const DownloadOutcome outcome = RunDownload(lang, "On(0)\nOn(1)\n", {});
  // A clean program runs both phases and sends each line in order.
  EXPECT_TRUE(outcome.sendingStarted);
  EXPECT_TRUE(outcome.allLinesValid);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"On(\"0\")", "On(\"1\")"}));
  EXPECT_EQ(screen.phases, (std::vector<std::string>{"Checking syntax...", "Downloading"}));
  // gbSendToBrick stays on after the sending pass, and no success banner is written.
  EXPECT_TRUE(g.gbSendToBrick) << "left on after the second pass";
  EXPECT_FALSE(screen.progressOpen);
  EXPECT_EQ(screen.results, "") << "no success line after a download";
}

TEST_F(DriverTest, AnErrorInTheFirstPassSendsNothing) {
  // On(9) has an invalid motor and Zap is unknown. Both are reported, the sending phase never
  // starts and gbSendToBrick ends off.
  const DownloadOutcome outcome = RunDownload(lang, "On(0)\nOn(9)\nZap\nOn(1)", {});
  EXPECT_FALSE(outcome.sendingStarted);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(g.gbSendToBrick);
  EXPECT_EQ(screen.phases, std::vector<std::string>{"Checking syntax..."});
  EXPECT_NE(screen.results.find("On(9)"), std::string::npos) << "every error is reported";
  EXPECT_NE(screen.results.find("Zap"), std::string::npos);
}

TEST_F(DriverTest, TheSecondPassStopsAtTheFirstRefusedLine) {
  // The fake accepts everything in the check and refuses only the sent call On("2").
  brick.failing = {"On(\"2\")"};
  const DownloadOutcome outcome =
      RunDownload(lang, "On(0)\nOn(1)\nOn(0)\nOn(1)\nOn(2)\nOn(0)\nOn(1)", {});
  EXPECT_TRUE(outcome.sendingStarted);
  EXPECT_FALSE(outcome.allLinesValid);
  // Sending stops at the refused line, so neither On(0) nor On(1) after it goes out. allLinesValid
  // turns false, and program mode is off at the end.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"On(\"0\")", "On(\"1\")", "On(\"0\")", "On(\"1\")",
                                              "On(\"2\")"}));
  EXPECT_TRUE(g.gbSendToBrick);
  EXPECT_FALSE(g.gbProgramMode);
}

// Each body is assembled in the check, as the download would assemble it, so a body the brick
// cannot take fails at the line that ends it, with the assembler's reason.
TEST_F(DriverTest, ABodyTheBrickCannotTakeFailsTheCheckAtItsEnd) {
  std::string tooLarge = "BeginOfTask(1)\n";
  // The body is large enough that its assembly exceeds the RCX memory limit stated in the expected
  // message below.
  for (int i = 0; i < 1300; ++i) tooLarge += "SetVar(1,2,1000)\n";  // 5 bytes each
  tooLarge += "EndOfTask()\n";
  struct Case {
    const char* name;
    std::string program;
    std::string error;
  };
  // Each expected error is the prefix, the line that closes the body, the tail, the assembler's
  // reason and CRLF.
  const std::string prefix = "Error in command: ";
  const std::string tail = "   This body cannot be downloaded: ";
  // An unclosed If and a stray EndIf are both caught at the body's end, including the NoDownload
  // end. A GoSub inside a subroutine and an end of the wrong kind are also refused.
  const Case cases[] = {
      {"unclosed If", "BeginOfTask(0)\nIf(0,1,2,2,0)\nOn(0)\nEndOfTask()\n",
       prefix + "EndOfTask()" + tail + "If without EndIf\r\n"},
      {"EndIf without If", "BeginOfTask(0)\nEndIf()\nOn(0)\nEndOfTaskNoDownload()\n",
       prefix + "EndOfTaskNoDownload()" + tail + "EndIf without If\r\n"},
      {"GoSub in a subroutine", "BeginOfSub(1)\nGoSub(2)\nEndOfSub()\n",
       prefix + "EndOfSub()" + tail + "a subroutine cannot call a subroutine\r\n"},
      {"the end of another kind", "BeginOfTask(0)\nOn(0)\nEndOfSub()\n",
       prefix + "EndOfSub()" + tail + "no task or subroutine of that kind is open\r\n"},
      {"larger than the brick's memory", tooLarge,
       prefix + "EndOfTask()" + tail +
           "the body needs 6145 bytes; the brick holds at most 6144\r\n"},
  };
  // The 6144-byte limit asserted in the last case applies with the brick type set to kRcx.
  g.giBrickType = kRcx;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Results accumulate across runs, so they are cleared before each case.
    screen.results.clear();
    RunSyntaxCheck(lang, c.program, {});
    EXPECT_EQ(screen.results, c.error);
  }
}

TEST_F(DriverTest, BodiesThatAssembleCheckOk) {
  g.giBrickType = kRcx;
  // If/Else/EndIf nested inside Loop/EndLoop and a GoSub from a task all assemble. A later
  // BeginOfTask(2) still opens a body of its own after BeginOfTask(9).
  RunSyntaxCheck(lang,
                 "EndOfTask()\nBeginOfTask(0)\nLoop(2,3)\nIf(0,1,2,2,0)\nOn(0)\nElse()\nOff(0)\n"
                 "EndIf()\nEndLoop()\nGoSub(1)\nEndOfTask()\nBeginOfSub(1)\nOn(1)\nEndOfSub()\n"
                 "BeginOfTask(9)\nBeginOfTask(2)\nOn(2)\nEndOfTask()\n",
                 {});
  EXPECT_EQ(screen.results, "<--------Syntax check OK-------->\r\n")
      << "an end with no body open, and a begin that failed its own check, are left to the "
         "download";
}

TEST_F(DriverTest, NothingIsSentUnlessEveryBodyAssembles) {
  g.giBrickType = kRcx;
  // The stray On(0) and the valid task body do not get the program sent. One body that fails to
  // assemble stops all sending.
  const DownloadOutcome outcome =
      RunDownload(lang,
                  "On(0)\nBeginOfTask(0)\nOn(1)\nEndOfTask()\nBeginOfSub(1)\nGoSub(2)\n"
                  "EndOfSub()\n",
                  {});
  EXPECT_FALSE(outcome.sendingStarted);
  EXPECT_TRUE(Sent().empty());
  // Only the subroutine's assembly error is reported.
  EXPECT_EQ(screen.results,
            "Error in command: EndOfSub()   This body cannot be downloaded: a "
            "subroutine cannot call a subroutine\r\n");
}

TEST_F(DriverTest, FailingPreprocessingStopsADownload) {
  // A missing #INCLUDE file fails during preprocessing, before any line is sent, with a filename
  // error. The progress display is closed again.
  const DownloadOutcome outcome = RunDownload(lang, "On(0)\n#INCLUDE(missing.rcp)\n", {});
  EXPECT_FALSE(outcome.sendingStarted);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(screen.results,
            "Invalid filename in: #INCLUDE(missing.rcp)     FILENAME NOT FOUND!\r\n");
  EXPECT_FALSE(screen.progressOpen);
}

}  // namespace
}  // namespace tolle
