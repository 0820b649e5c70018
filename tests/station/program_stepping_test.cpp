// Stepping through the editor's program on the built-in simulated brick: the lines of the text
// sent turned back into editor lines, and a whole download whose breakpoints stop at the
// editor's lines, step by step, with the variables of each stop.
#include "station/program_stepping.h"

#include <gtest/gtest.h>

#include "language/driver.h"
#include "language/language.h"
#include "station/sim_brick_view.h"
#include "station/station.h"
#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle::station {
namespace {

// For each line of the sent text, expected gives the 0-based editor line it came from, or -1 when
// it has none.
struct LinesCase {
  const char* name;
  const char* editor;
  const char* sent;
  std::vector<int> expected;
};

// #DEFINE lines in either case, even with leading spaces, are left out of the sent text, so the
// lines after them map past them. Every line an #INCLUDE brings in maps to -1. A byte order mark
// and CRLF breaks in the editor text do not stop the match.
const LinesCase kLinesCases[] = {
    {"Same", "a\nb\nc\n", "a\nb\nc\n", {0, 1, 2}},
    {"DefineTakenOut", "#DEFINE X 1\na\n  #define Y 2\nb\n", "a\nb\n", {1, 3}},
    {"IncludeReplaced", "a\n#INCLUDE \"x\"\nb\n", "a\nx1\nx2\nb\n", {0, -1, -1, 2}},
    // An included line equal to a later editor line does not take that line.
    {"IncludedLineEqualsALaterOne",
     "#include \"x\"\nEndIf()\nOn(0)\nEndIf()\n",
     "EndIf()\nEndIf()\nOn(0)\nEndIf()\n",
     {-1, 1, 2, 3}},
    {"ByteOrderMarkAndCrLf",
     "\xEF\xBB\xBF"
     "a\r\nb\r\n",
     "a\r\nb\r\n",
     {0, 1}},
};

class EditorLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(EditorLinesTest, MapsSentLinesToEditorLines) {
  EXPECT_EQ(EditorLines(GetParam().editor, GetParam().sent), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, EditorLinesTest, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 0-based editor lines of the program below.
constexpr int kLoopBody = 6, kSubFirst = 2, kThen = 10, kElseJump = 11, kAfterIf = 14;
constexpr std::string_view kProgram = R"(#DEFINE(COUNT,3)
BeginOfSub(0)
  SumVar(5,2,10)
EndOfSub()
BeginOfTask(0)
  Loop(2,COUNT)
    SumVar(1,2,1)
    GoSub(0)
  EndLoop()
  If(0,1,2,2,3)
    SetVar(2,2,10)
  Else()
    SetVar(2,2,20)
  EndIf()
  SetVar(3,2,1)
EndOfTask()
)";

class SteppingDownload : public ::testing::Test {
 protected:
  // giComPort counts from 0, so 2 selects COM3, which is mapped to the simulated brick before
  // kProgram is downloaded. The line maps join the assembled bodies with the mapping from sent
  // lines to editor lines, so breakpoints and stops are in editor lines.
  void SetUp() override {
    g.giBrickType = 1;
    ASSERT_TRUE(station.Ports().SetDevice(3, "sim"));
    g.giComPort = 2;  // COM3
    const DownloadOutcome outcome = RunDownload(lang, std::string(kProgram), ".");
    ASSERT_TRUE(outcome.allLinesValid) << screen.results;
    brick = station.SimulatedBrick().Current();
    ASSERT_NE(brick, nullptr);
    stepping.Use(brick);
    stepping.SetLineMaps(EditorLineMaps(pb->Spirit1().TakeAssembledBodies(),
                                        EditorLines(kProgram, outcome.workingCopy)));
  }

  // Runs the simulated brick for 500 ms of its own time, then reports the editor line it is
  // stopped on, or -1 when it is not stopped.
  int RunAWhile() {
    brick->AdvanceMs(500);
    return stepping.Look().stoppedLine;
  }

  tolle::testing::TempFolder folder;
  Station station{Paths(folder.path())};
  tolle::testing::RecordingScreen screen;
  std::unique_ptr<link::PBBRICK> pb = station.MakeBrick(
      screen, [](const std::string&) { return std::unique_ptr<link::Transport>(); });
  Globals g;
  Language lang{g, screen, pb->Spirit1()};
  sim::SimBrick* brick = nullptr;
  ProgramStepping stepping;
};

TEST_F(SteppingDownload, BreakpointOnAnEditorLineStopsThereEachPass) {
  EXPECT_TRUE(stepping.HasCode(kLoopBody));
  EXPECT_FALSE(stepping.HasCode(0));  // the #DEFINE line
  stepping.ToggleBreakpoint(kLoopBody);
  stepping.Run();
  for (int pass = 0; pass < 3; ++pass) {
    // The breakpoint holds each pass before the body runs, so at pass n variables 1 and 5 still
    // hold n and 10 times n.
    ASSERT_EQ(RunAWhile(), kLoopBody) << pass;
    EXPECT_EQ(brick->Variable(1), pass);
    EXPECT_EQ(brick->Variable(5), 10 * pass);
    const ProgramStepping::View view = stepping.Look();
    EXPECT_TRUE(view.cont);
    EXPECT_TRUE(view.stop);
    EXPECT_EQ(view.status, "Stopped at line 7 in task 0");
    EXPECT_EQ(ShowBrick(*brick).tasks, "Tasks running: 0 (held at a line)");
    stepping.Continue();
  }
  // After the third Continue the program runs to its end, and the last SetVar sets variable 3.
  EXPECT_EQ(RunAWhile(), -1);
  EXPECT_EQ(brick->Variable(3), 1);
  EXPECT_FALSE(stepping.Look().stop);
  // Toggling again removes it: the next run goes through.
  stepping.ToggleBreakpoint(kLoopBody);
  EXPECT_TRUE(stepping.BreakpointLines().empty());
  stepping.Run();
  EXPECT_EQ(RunAWhile(), -1);
}

TEST_F(SteppingDownload, StepFromTheStartWalksTheEditorLines) {
  stepping.Step();  // starts the program and stops at its first line
  ASSERT_EQ(RunAWhile(), 5);
  std::vector<int> lines;
  for (int i = 0; i < 8; ++i) {
    stepping.Step();
    lines.push_back(RunAWhile());
  }
  // Step enters the sub from the GoSub line and returns to EndLoop, which goes back to the Loop
  // line before the next pass.
  EXPECT_EQ(lines, (std::vector<int>{kLoopBody, 7, kSubFirst, 8, 5, kLoopBody, 7, kSubFirst}));
  stepping.ToggleBreakpoint(kThen);
  // Continue runs the remaining passes and holds at the Then branch, with variable 1 now at 3.
  stepping.Continue();
  ASSERT_EQ(RunAWhile(), kThen);
  EXPECT_EQ(brick->Variable(1), 3);
  stepping.Step();
  EXPECT_EQ(RunAWhile(), kElseJump);
  EXPECT_EQ(brick->Variable(2), 10);
  stepping.Step();
  EXPECT_EQ(RunAWhile(), kAfterIf);
  // Stop halts the program where it is held, so the last SetVar never runs.
  stepping.Stop();
  EXPECT_EQ(RunAWhile(), -1);
  EXPECT_EQ(brick->Variable(3), 0);  // halted before the last line
  EXPECT_FALSE(stepping.Look().stop);
}

TEST(ProgramStepping, WithoutASimulatedBrickNothingIsOffered) {
  // Without Use no brick is attached, so the breakpoint and Run change nothing and the view offers
  // no action.
  ProgramStepping stepping;
  stepping.ToggleBreakpoint(3);
  stepping.Run();
  const ProgramStepping::View view = stepping.Look();
  EXPECT_FALSE(stepping.Available());
  EXPECT_FALSE(view.run || view.step || view.cont || view.stop);
}

}  // namespace
}  // namespace tolle::station
