// Stepping through a program: breakpoints stop at their line, step moves line by line (into
// subroutines), continue runs to the next breakpoint, and a pause holds every task, against a
// program with two tasks, a subroutine, a loop, a while and an if/else.
#include "brick/sim/debugger.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tolle::sim {
namespace {

using protocol::Assembler;
// These values go to the assembler as operand sources (kVar, kConst) and as relations (kLess,
// kEqual) in If and While.
constexpr int16_t kVar = 0, kConst = 2;
constexpr int16_t kLess = 1, kEqual = 2;

// op emits the code for one source line and returns an empty string on success, as Load asserts.
struct Line {
  int number;
  std::function<std::string(Assembler&)> op;
};

// task 0 (lines 0..11), subroutine 0 (20, 21), task 1 (30..34).
const std::vector<Line> kTask0 = {
    {0, [](Assembler& a) { return a.Add(a.encoder().StartTask(1)); }},
    {1, [](Assembler& a) { return a.Add(a.encoder().SetVar(0, kConst, 0)); }},
    {2, [](Assembler& a) { return a.Loop(kConst, 3); }},
    {3, [](Assembler& a) { return a.Add(a.encoder().SumVar(0, kConst, 1)); }},
    {4, [](Assembler& a) { return a.Add(a.encoder().GoSub(0)); }},
    {5, [](Assembler& a) { return a.EndLoop(); }},
    {6, [](Assembler& a) { return a.If(kVar, 0, kEqual, kConst, 3); }},
    {7, [](Assembler& a) { return a.Add(a.encoder().SetVar(2, kConst, 7)); }},
    {8, [](Assembler& a) { return a.Else(); }},
    {9, [](Assembler& a) { return a.Add(a.encoder().SetVar(2, kConst, 9)); }},
    {10, [](Assembler& a) { return a.EndIf(); }},
    {11, [](Assembler& a) { return a.Add(a.encoder().SetVar(3, kConst, 1)); }},
};
// Each call adds 10 and then 1 to variable 1, so task 0's three loop passes leave it at 33.
const std::vector<Line> kSub0 = {
    {20, [](Assembler& a) { return a.Add(a.encoder().SumVar(1, kConst, 10)); }},
    {21, [](Assembler& a) { return a.Add(a.encoder().SumVar(1, kConst, 1)); }},
};
const std::vector<Line> kTask1 = {
    {30, [](Assembler& a) { return a.Add(a.encoder().SetVar(5, kConst, 0)); }},
    {31, [](Assembler& a) { return a.While(kVar, 5, kLess, kConst, 2); }},
    {32, [](Assembler& a) { return a.Add(a.encoder().SumVar(5, kConst, 1)); }},
    {33, [](Assembler& a) { return a.EndWhile(); }},
    {34, [](Assembler& a) { return a.Add(a.encoder().SetVar(6, kConst, 1)); }},
};

// All three bodies go into slot 0, and their line maps are collected for the debugger.
class Stepping : public ::testing::Test {
 protected:
  void SetUp() override {
    std::map<BodyRef, protocol::LineMap> maps;
    Load(BodyRef{BodyKind::kSub, 0}, kSub0, maps);
    Load(BodyRef{BodyKind::kTask, 1}, kTask1, maps);
    Load(BodyRef{BodyKind::kTask, 0}, kTask0, maps);
    // Breakpoints by line (BreakpointsOfLine) are resolved through these maps, so they must be set
    // before any BreakAt.
    debugger.SetLineMaps(maps);
  }

  void Load(BodyRef body, const std::vector<Line>& lines,
            std::map<BodyRef, protocol::LineMap>& maps) {
    // A fresh assembler for each body. SetLine before each op tags the emitted bytes with that
    // line, and Finish returns them as r.lines.
    Assembler a(BrickKind::kRcx);
    a.Begin(body.kind == BodyKind::kTask ? Assembler::BodyKind::kTask : Assembler::BodyKind::kSub,
            static_cast<int16_t>(body.number));
    for (const Line& line : lines) {
      a.SetLine(line.number);
      // An ASSERT in this helper leaves only Load; the failure is still recorded for the test.
      ASSERT_EQ(line.op(a), "") << line.number;
    }
    const Assembler::Result r = a.Finish();
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_TRUE(brick.LoadBody(0, body.kind, body.number, r.code));
    maps[body] = r.lines;
  }

  // One line can give several breakpoints, so all of them are gathered before the set is handed
  // over.
  void BreakAt(std::initializer_list<int> lines) {
    std::set<Breakpoint> set;
    for (int line : lines) {
      for (const Breakpoint& b : debugger.BreakpointsOfLine(line)) set.insert(b);
    }
    debugger.SetBreakpoints(set);
  }

  // Lets the brick run a simulated second; answers the line it stopped at (-1: none).
  int Run() {
    // One simulated second is enough for these short programs to reach a breakpoint or their end.
    brick.AdvanceMs(1000);
    const auto stop = debugger.Stopped();
    return stop ? stop->line : -1;
  }

  int16_t Var(int n) const { return brick.Variable(n); }

  SimBrick brick;
  // Declared after brick, so the brick exists when the debugger is built with it.
  Debugger debugger{brick};
};

TEST_F(Stepping, BreakpointStopsBeforeItsLineAndContinueRunsToTheNext) {
  BreakAt({3});
  brick.StartTask(0);
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(Run(), 3) << pass;
    EXPECT_EQ(debugger.Stopped()->task, 0);
    EXPECT_EQ(Var(0), pass);  // the line has not run yet
    EXPECT_EQ(Var(1), 11 * pass);
    debugger.Continue();
  }
  EXPECT_EQ(Run(), -1);  // no fourth pass: the program ran to its end
  EXPECT_EQ(Var(0), 3);
  EXPECT_EQ(Var(2), 7);
  EXPECT_EQ(Var(3), 1);
  EXPECT_FALSE(brick.Tasks().Running(0));
}

TEST_F(Stepping, StepMovesLineByLineIntoTheSubroutineAndThroughLoopAndIf) {
  BreakAt({1});
  brick.StartTask(0);
  ASSERT_EQ(Run(), 1);
  const std::vector<int> expected = {2, 3, 4, 20, 21, 5, 2, 3, 4, 20, 21, 5,
                                     2, 3, 4, 20, 21, 5, 2, 6, 7, 8,  11};
  std::vector<int> lines;
  std::vector<int> atLine3;
  for (size_t i = 0; i < expected.size(); ++i) {
    debugger.Step();
    lines.push_back(Run());
    if (lines.back() == 3) atLine3.push_back(Var(0));
    if (lines.back() == 20) {
      EXPECT_EQ(debugger.Stopped()->body, (BodyRef{BodyKind::kSub, 0}));
    }
  }
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(atLine3, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Var(0), 3);
  EXPECT_EQ(Var(1), 33);
  EXPECT_EQ(Var(2), 7);
  EXPECT_EQ(Var(3), 0);  // line 11 has not run
  debugger.Step();
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Var(3), 1);
}

TEST_F(Stepping, ABreakpointInOneTaskHoldsEveryTask) {
  BreakAt({32});
  brick.StartTask(0);
  ASSERT_EQ(Run(), 32);
  EXPECT_EQ(debugger.Stopped()->task, 1);
  EXPECT_EQ(Var(5), 0);
  // Task 0's program position is saved to show it does not move during the pause.
  const auto held = brick.Tasks().PositionOf(0);
  ASSERT_TRUE(held.has_value());
  const int16_t var0 = Var(0);
  const int16_t var1 = Var(1);
  brick.AdvanceMs(5000);  // nothing moves while paused
  EXPECT_EQ(brick.Tasks().PositionOf(0)->pc, held->pc);
  EXPECT_EQ(Var(0), var0);
  EXPECT_EQ(Var(1), var1);
  debugger.Continue();
  ASSERT_EQ(Run(), 32);
  EXPECT_EQ(Var(5), 1);
  debugger.Continue();
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Var(6), 1);
}

TEST_F(Stepping, BreakpointByBodyAndOffsetAndHalt) {
  // The subroutine's second instruction, given by offset.
  const int offset = debugger.LineMaps().at(BodyRef{BodyKind::kSub, 0})[1].offset;
  debugger.SetBreakpoints({{BodyRef{BodyKind::kSub, 0}, offset}});
  brick.StartTask(0);
  ASSERT_EQ(Run(), 21);
  EXPECT_EQ(Var(1), 10);
  // Halt stops every task and clears the stop; the breakpoint stays, which is why the restart
  // stops at 21 again.
  debugger.Halt();
  EXPECT_FALSE(debugger.Stopped().has_value());
  EXPECT_EQ(brick.Tasks().RunningCount(), 0);
  brick.AdvanceMs(1000);
  EXPECT_EQ(Var(1), 10);
  // The program starts again and stops at its breakpoint as before.
  brick.StartTask(0);
  EXPECT_EQ(Run(), 21);
}

TEST_F(Stepping, StepWithoutAPauseStopsAtTheNextLineAnyTaskReaches) {
  debugger.Step();
  brick.StartTask(0);
  EXPECT_EQ(Run(), 0);
  debugger.SetBreakpoints({});
  debugger.Continue();
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Var(3), 1);
}

}  // namespace
}  // namespace tolle::sim
