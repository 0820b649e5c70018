/*
 * Tests how source lines are classified and dispatched. ClassifyLine turns one raw line into a
 * kind (command, comment, slash comment or invalid) and, for commands, a Command value.
 * Language::DoCommand runs a line through that classification and reports the result through the
 * globals and the recording screen. Language::IsCommand does a quiet lookup that only sets the
 * syntax text. Each DoCommandTest case starts with fresh globals, screen and brick, so what one
 * case sets in gsCmdSyntax or gsErrorText never carries into another.
 */
#include "language/dispatch.h"

#include <gtest/gtest.h>

#include "language/commands.h"
#include "language/language.h"
#include "shared/null_brick.h"
#include "support/recording_screen.h"

namespace tolle {
namespace {

// One row of the prefix table: a raw source line and the Command that ClassifyLine must report for
// it.
struct PrefixCase {
  const char* line;
  Command command;
};

// Matching ignores case ("ALTERDIR", "andvar", "DIVVAR", "setvar" and "#Include") and works on
// prefixes. "Lanything" is taken for Loop and "WAxyz" for Wait, so for those commands the opening
// letters alone decide.
TEST(ClassifyLine, PrefixTable) {
  const PrefixCase cases[] = {
      {"AbsVar(1,2,3)", Command::AbsVar},
      {"ALTERDIR(0)", Command::AlterDir},
      {"andvar(1,2,3)", Command::AndVar},
      {"BeginOfSub(1)", Command::BeginOfSub},
      {"BeginOfTask(1)", Command::BeginOfTask},
      {"ClearPBMessage()", Command::ClearPBMessage},
      {"ClearSensorValue(1)", Command::ClearSensorValue},
      {"ClearTimer(1)", Command::ClearTimer},
      {"ClearTachoCounter(0)", Command::ClearTachoCounter},
      {"DatalogNext(0,1)", Command::DatalogNext},
      {"DeleteAllSubs()", Command::DeleteAllSubs},
      {"DeleteAllTasks()", Command::DeleteAllTasks},
      {"DeleteSub(1)", Command::DeleteSub},
      {"DeleteTask(1)", Command::DeleteTask},
      {"DIVVAR(1,2,3)", Command::DivVar},
      {"Drive(1,2)", Command::Drive},
      {"Else()", Command::Else},
      {"EndIf()", Command::EndIf},
      {"EndLoop()", Command::EndLoop},
      {"EndOfSub()", Command::EndOfSub},
      {"EndOfSubNoDownload()", Command::EndOfSubNoDownload},
      {"EndOfTask()", Command::EndOfTask},
      {"EndOfTaskNoDownload()", Command::EndOfTaskNoDownload},
      {"EndWhile()", Command::EndWhile},
      {"ExeStart(a.exe)", Command::ExeStart},
      {"Float(0)", Command::Float},
      {"GetLongTermRetransmitStatistics()", Command::GetLongTermRetransmitStatistics},
      {"GetShortTermRetransStatistics()", Command::GetShortTermRetransStatistics},
      {"GoSub(1)", Command::GoSub},
      {"If(0,1,0,2,3)", Command::If},
      {"Loop(2,3)", Command::Loop},
      {"Lanything", Command::Loop},
      {"MemMap()", Command::MemMap},
      {"MMapTo(a,NEW)", Command::MMapTo},
      {"MulVar(1,2,3)", Command::MulVar},
      {"Off(0)", Command::Off},
      {"On(0)", Command::On},
      {"OnWait(0,1,2)", Command::OnWait},
      {"OnWaitDifferent(0,1,2,3,4)", Command::OnWaitDifferent},
      {"OrVar(1,2,3)", Command::OrVar},
      {"Pause(10)", Command::Pause},
      {"PBBattery()", Command::PBBattery},
      {"PBTurnOff()", Command::PBTurnOff},
      {"PBTxPower(1)", Command::PBTxPower},
      {"PlaySystemSound(1)", Command::PlaySystemSound},
      {"PlayTone(440,10)", Command::PlayTone},
      {"Poll(0,1)", Command::Poll},
      {"PollTo(0,1,a,NEW)", Command::PollTo},
      {"SelectDisplay(0,1)", Command::SelectDisplay},
      {"SelectPrgm(1)", Command::SelectPrgm},
      {"SendPBMessage(2,1)", Command::SendPBMessage},
      {"SetDataLog(10)", Command::SetDataLog},
      {"SetFwd(0)", Command::SetFwd},
      {"SetPower(0,2,3)", Command::SetPower},
      {"SetRetransmitRetries(1,2)", Command::SetRetransmitRetries},
      {"SetRwd(0)", Command::SetRwd},
      {"SetSensorMode(0,1)", Command::SetSensorMode},
      {"SetSensorType(0,1)", Command::SetSensorType},
      {"setvar(1,2,3)", Command::SetVar},
      {"SetWatch(1,2)", Command::SetWatch},
      {"SgnVar(1,2,3)", Command::SgnVar},
      {"StartTask(1)", Command::StartTask},
      {"StopAllTasks()", Command::StopAllTasks},
      {"StopTask(1)", Command::StopTask},
      {"SubVar(1,2,3)", Command::SubVar},
      {"SumVar(1,2,3)", Command::SumVar},
      {"TowerAlive()", Command::TowerAlive},
      {"TowerAndCableConnected()", Command::TowerAndCableConnected},
      {"UpDatalogTo(1,2,a,NEW,ALL)", Command::UpDatalogTo},
      {"UploadDatalog(1,2)", Command::UploadDatalog},
      {"Wait(2,1)", Command::Wait},
      {"WAxyz", Command::Wait},
      {"While(0,1,0,2,3)", Command::While},
      {"#define(A,1)", Command::Define},
      {"#Include(a.rcp)", Command::Include},
      // A task end that mentions SUB anywhere is taken for a subroutine end.
      {"ENDOFSUBNOTHING", Command::EndOfSubNoDownload},
  };
  // Each row must come back as LineKind::Command with its exact Command; streaming c.line names
  // the failing row in the test output.
  for (const PrefixCase& c : cases) {
    const LineClass found = ClassifyLine(c.line);
    EXPECT_EQ(found.kind, LineKind::Command) << c.line;
    EXPECT_EQ(found.command, c.command) << c.line;
  }
}

TEST(ClassifyLine, InvalidAndComments) {
  // Several entries share a start with real commands ("DELETE", "SELECT", "ONX", "ENDOFSUB 1") and
  // must still be refused, unlike the short L and WA prefixes above. Leading blanks also make a
  // line invalid here, although IsCommand skips them. As a C string, the last entry ends at its
  // leading NUL, so the text after it never reaches ClassifyLine.
  const char* invalid[] = {
      "",
      "GETTIME()",
      "IGNORE",
      "INPUT(1)",
      "SETTHRESHOLD(1)",
      "ENDOFSUB 1",
      "ENDOFTASK 1",
      "EndOfTask()sub",
      "/x",
      "DELETE(1)",
      "Zap()",
      " SetVar(1,2,3)",
      "\tOn(0)",
      "SELECT(1)",
      "ONX(1)",
      "\xff\xfe",
      std::string_view("\0SetVar", 7).data(),
  };
  for (const char* line : invalid) EXPECT_EQ(ClassifyLine(line).kind, LineKind::Invalid) << line;
  // A '<' at the start marks a whole-line comment and "//" marks a slash comment, while a single
  // '/' is invalid.
  EXPECT_EQ(ClassifyLine("<anything").kind, LineKind::Comment);
  EXPECT_EQ(ClassifyLine("//anything").kind, LineKind::SlashComment);
}

// lang is declared after the members it is built from because members are initialized in
// declaration order. Moving it above them would hand it objects that are not yet constructed.
class DoCommandTest : public ::testing::Test {
 protected:
  Globals g;
  testing::RecordingScreen screen;
  NullBrick brick;
  Language lang{g, screen, brick};
};

// Comments succeed without writing anything to the results pane. Each comment style leaves its own
// marker in gsCmdSyntax.
TEST_F(DoCommandTest, CommentsPassSilently) {
  EXPECT_TRUE(lang.DoCommand("<a comment"));
  EXPECT_EQ(g.gsCmdSyntax, "<COMMENT>");
  EXPECT_TRUE(lang.DoCommand("// another"));
  EXPECT_EQ(g.gsCmdSyntax, "//COMMENT");
  EXPECT_TRUE(screen.results.empty());
}

TEST_F(DoCommandTest, InvalidCommandMessages) {
  // An unknown command fails. The message is the line, the fixed invalid-command text, the
  // #INCLUDE hint and CRLF, and it is written to both gsErrorText and the screen's error results.
  // gsCurLine keeps the offending line.
  EXPECT_FALSE(lang.DoCommand("Zap(1)"));
  EXPECT_EQ(g.gsErrorText,
            "Zap(1) is an invalid command!        HINT:  If you are using #INCLUDE, did you "
            "specify a valid file?\r\n");
  EXPECT_EQ(screen.errorResults, g.gsErrorText);
  EXPECT_EQ(g.gsCurLine, "Zap(1)");

  // With gbDebugConsole set, a refusal also opens a "Program Flow Error" box whose text omits the
  // hint. The two leading spaces stay in the quoted line and are the reason it is refused.
  g.gbDebugConsole = true;
  EXPECT_FALSE(lang.DoCommand("  SetVar(1,2,3)"));
  ASSERT_EQ(screen.boxes.size(), 1u);
  EXPECT_EQ(screen.boxes[0].title, "Program Flow Error");
  EXPECT_EQ(screen.boxes[0].text, "  SetVar(1,2,3) is an invalid command!");

  // With gbLookupOnly set, a refusal opens no box, so the count stays at the one box from the
  // previous step.
  g.gbLookupOnly = true;
  EXPECT_FALSE(lang.DoCommand("Zap(1)"));
  EXPECT_EQ(screen.boxes.size(), 1u);
}

// The lower-case line still resolves to SetVar. gsCmdSyntax receives the canonical syntax form
// while gsCurLine keeps the line exactly as written.
TEST_F(DoCommandTest, HandlersGetTheLineInItsOwnCase) {
  g.gbLookupOnly = true;
  EXPECT_TRUE(lang.DoCommand("setvar(1,2,3)"));
  EXPECT_EQ(g.gsCmdSyntax, "SetVar(VarNo,Source,Number)");
  EXPECT_EQ(g.gsCurLine, "setvar(1,2,3)");
}

TEST_F(DoCommandTest, IsCommandSkipsBlanksAndReportsNothing) {
  // IsCommand skips leading spaces and tabs and does not check the argument count, so "SetVar(9)"
  // is accepted as a lookup.
  EXPECT_TRUE(lang.IsCommand(" \t SetVar(9)"));
  EXPECT_EQ(g.gsCmdSyntax, "SetVar(VarNo,Source,Number)");
  EXPECT_TRUE(lang.IsCommand("<note"));
  EXPECT_EQ(g.gsCmdSyntax, "<COMMENT>");
  // A #DEFINE lookup reports the syntax form but does not enter the name into gDefines.
  EXPECT_TRUE(lang.IsCommand("#DEFINE(A,1)"));
  EXPECT_EQ(g.gsCmdSyntax, "#DEFINE(VarName,Number)");
  EXPECT_EQ(g.gDefines[0].Name, "") << "lookup defines nothing";
  // A failed lookup returns false and leaves gsCmdSyntax as the previous lookup set it.
  EXPECT_FALSE(lang.IsCommand("Zap"));
  EXPECT_EQ(g.gsCmdSyntax, "#DEFINE(VarName,Number)") << "kept until the next command";
  // After the lookups, gbLookupOnly is off and neither results nor message boxes were produced.
  EXPECT_FALSE(g.gbLookupOnly);
  EXPECT_TRUE(screen.results.empty());
  EXPECT_TRUE(screen.boxes.empty());
}

}  // namespace
}  // namespace tolle
