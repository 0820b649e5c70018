// The bytecode interpreter: arithmetic per opcode, flow instructions, task scheduling,
// subroutines, waits and the instructions that reach the outside world.
#include <gtest/gtest.h>

#include "brick/sim/operations.h"
#include "sim_test_support.h"

namespace tolle::sim {
namespace {

using testing::Hex;
using testing::ToHex;

// Loads task 0 from hex, starts it and runs the brick for `ms`.
SimBrick RunTask(const char* hex, int64_t ms = 1000, const SimOptions& options = {}) {
  SimBrick brick(options);
  // This uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
  // functions that return void.
  EXPECT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex(hex)));
  brick.StartTask(0);
  brick.AdvanceMs(ms);
  return brick;
}

// One binary operation: var0 starts at start, the opcode applies operand to it, and expected is
// the signed 16-bit result.
struct ArithmeticCase {
  const char* name;
  uint8_t opcode;
  int16_t start;
  int16_t operand;
  int16_t expected;
};

// The wrap cases follow two's complement. For example, 300 × 300 = 90,000, and 90,000 − 65,536 =
// 24,464. Division by zero leaves the variable unchanged, and the absolute value of −32768
// saturates at 32767 instead of wrapping.
const ArithmeticCase kArithmetic[] = {
    {"SetNegative", 0x14, 5, -300, -300},
    {"SumWrapsAtTop", 0x24, 32767, 1, -32768},
    {"SubWrapsAtBottom", 0x34, -32768, 1, 32767},
    {"MulWraps", 0x54, 300, 300, 24464},
    {"MulNegative", 0x54, -7, 3, -21},
    {"DivTruncatesTowardZero", 0x44, -7, 2, -3},
    {"DivByZeroLeavesVariable", 0x44, 1234, 0, 1234},
    {"DivMinByMinusOneWraps", 0x44, -32768, -1, -32768},
    {"SgnNegative", 0x64, 9, -5, -1},
    {"SgnZero", 0x64, 9, 0, 0},
    {"SgnPositive", 0x64, 9, 12000, 1},
    {"AbsNegative", 0x74, 0, -5, 5},
    {"AbsMinimumSaturates", 0x74, 0, -32768, 32767},
    {"And", 0x84, 0x0F0F, 0x00FF, 0x000F},
    {"AndNegative", 0x84, -1, 0x1234, 0x1234},
    {"Or", 0x94, 0x0F00, 0x00F0, 0x0FF0},
};

class ArithmeticTest : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(ArithmeticTest, InProgram) {
  const auto& c = GetParam();
  // The casts to uint16_t let the shifts split the two's-complement pattern into a low and a high
  // byte; −300 becomes 0xFED4, which is sent as D4 then FE.
  const auto s = static_cast<uint16_t>(c.start);
  const auto o = static_cast<uint16_t>(c.operand);
  // The first two instructions load var0 with start and var1 with operand as little-endian words.
  // The third applies the opcode to var0, so the same case table exercises the operation inside a
  // task.
  const std::vector<uint8_t> body = {0x14,
                                     0x00,
                                     0x02,
                                     static_cast<uint8_t>(s),
                                     static_cast<uint8_t>(s >> 8),
                                     0x14,
                                     0x01,
                                     0x02,
                                     static_cast<uint8_t>(o),
                                     static_cast<uint8_t>(o >> 8),
                                     c.opcode,
                                     0x00,
                                     0x00,
                                     0x01,
                                     0x00};  // var0 op= var1
  SimBrick brick;
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, body));
  brick.StartTask(0);
  // 100 ms is ample for three instructions at the rate asserted in InstructionsTakeSimulatedTime,
  // which allows about 250 instructions in that time.
  brick.AdvanceMs(100);
  EXPECT_EQ(brick.Variable(0), c.expected);
}

// The same case sent as two immediate requests on variable 7 instead of running in a task. Both
// paths must give the same arithmetic.
TEST_P(ArithmeticTest, AsImmediateRequest) {
  const auto& c = GetParam();
  SimBrick brick;
  testing::Host host(brick);
  const auto s = static_cast<uint16_t>(c.start);
  const auto o = static_cast<uint16_t>(c.operand);
  host.Ask({0x14, 0x07, 0x02, static_cast<uint8_t>(s), static_cast<uint8_t>(s >> 8)});
  host.Ask({c.opcode, 0x07, 0x02, static_cast<uint8_t>(o), static_cast<uint8_t>(o >> 8)});
  // Poll(0, 7) reads variable 7 back, mirroring the source 0 operand used in the request above.
  EXPECT_EQ(host.Poll(0, 7), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Vm, ArithmeticTest, ::testing::ValuesIn(kArithmetic),
                         [](const auto& info) { return std::string(info.param.name); });

// A flow body in hex, the variable to inspect after the run, and the value expected in it.
struct FlowCase {
  const char* name;
  const char* body;
  int variable;
  int16_t expected;
};

// Bodies written as NQC lists them; addresses in the comments.
const FlowCase kFlow[] = {
    // 000 set loop 3; 003 exit near -> 013; 005 var0 += 1; 010 jump back -> 003
    {"LoopRunsBodyCountTimes", "82 02 03  37 08  24 00 02 01 00  27 88", 0, 3},
    {"LoopCountZeroSkipsBody", "82 02 00  37 08  24 00 02 01 00  27 88", 0, 0},
    {"LoopFarExit", "82 02 04  92 0a 00  24 00 02 01 00  72 89 00", 0, 4},
    {"LoopCountFromVariable", "14 01 02 05 00  82 00 01  37 08  24 00 02 01 00  27 88", 0, 5},
    // nested: outer 3 × inner 2
    {"NestedLoops", "82 02 03  37 0f  82 02 02  37 08  24 00 02 01 00  27 88  27 8f", 0, 6},
    // "0 == var0" holds: the branch skips var1 = 7
    {"TestNearTaken", "85 c2 00 00 00 00 05  14 01 02 07 00", 1, 0},
    // "0 != var0" does not hold: var1 = 7 runs
    {"TestNearNotTaken", "85 82 00 00 00 00 05  14 01 02 07 00", 1, 7},
    {"TestFarForward", "95 c2 00 00 00 00 05 00  14 01 02 07 00", 1, 0},
    {"TestComparesSigned",  // -1 <= var0 (0): branch taken
     "85 02 00 ff ff 00 05  14 01 02 07 00", 1, 0},
    {"TestGreaterEqual",  // 5 >= var0: taken
     "85 42 00 05 00 00 05  14 01 02 07 00", 1, 0},
    // while var0 < 10: var0 += 1 (exit when 10 <= var0)
    {"WhileWithFarBackJump", "85 02 00 0a 00 00 08  24 00 02 01 00  72 8d 00", 0, 10},
    {"WhileWithFarTestBackward",  // do { var0 += 2 } while var0 != 8 (far test backward)
     "24 00 02 02 00  95 82 00 08 00 00 f5 ff", 0, 8},
    {"JumpNearForwardSkips", "27 05  14 00 02 09 00  14 01 02 01 00", 0, 0},
    {"JumpFarToEndEndsTask", "72 05 00  14 00 02 09 00", 0, 0},
};

class FlowTest : public ::testing::TestWithParam<FlowCase> {};

// Besides checking the variable, every flow body must run off its end within the default second,
// so task 0 must be stopped.
TEST_P(FlowTest, VariableAfterRun) {
  const auto& c = GetParam();
  SimBrick brick = RunTask(c.body);
  EXPECT_EQ(brick.Variable(c.variable), c.expected);
  EXPECT_FALSE(brick.Tasks().Running(0));
}

INSTANTIATE_TEST_SUITE_P(Vm, FlowTest, ::testing::ValuesIn(kFlow),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VmTest, FifthNestedLoopReplacesTheInnermostCounter) {
  // Five nested loops of 2: the fifth push overwrites the fourth counter, so the innermost
  // two share one counter and the body runs 2×2×2×2 = 16 times instead of 32.
  SimBrick brick = RunTask(
      "82 02 02 37 24  82 02 02 37 1d  82 02 02 37 16  82 02 02 37 0f  82 02 02 37 08 "
      "24 00 02 01 00  27 88 27 8f 27 96 27 9d 27 a4",
      10'000);
  // The task must finish, and the count is only bounded: it must be above zero and below the 32
  // that fully independent counters would give.
  EXPECT_FALSE(brick.Tasks().Running(0));
  EXPECT_LT(brick.Variable(0), 32);
  EXPECT_GT(brick.Variable(0), 0);
}

// Each round restarts task 0, as StartTaskRestartsARunningTask shows. Across 200 runs, the value
// this body gives var0 must always lie in 0..3.
TEST(VmTest, RandomStaysWithinRange) {
  SimBrick brick;
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("14 00 04 03 00")));
  for (int i = 0; i < 200; ++i) {
    brick.StartTask(0);
    brick.AdvanceMs(10);
    ASSERT_GE(brick.Variable(0), 0);
    ASSERT_LE(brick.Variable(0), 3);
  }
}

TEST(VmTest, TasksRunRoundRobin) {
  // Tasks 0 and 1 each count forever; after a while both counts are equal within one.
  SimBrick brick;
  // Task 0 starts task 1 and then enters the same two-instruction loop, so round-robin keeps the
  // two counters in step.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("71 01  24 00 02 01 00  27 86")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Hex("24 01 02 01 00  27 86")));
  brick.StartTask(0);
  brick.AdvanceMs(2000);
  EXPECT_TRUE(brick.Tasks().Running(0));
  EXPECT_TRUE(brick.Tasks().Running(1));
  // 500 is a loose bound. Two seconds is about 5,000 instructions shared by both tasks, which
  // gives roughly 1,250 rounds each.
  EXPECT_GT(brick.Variable(0), 500);
  EXPECT_LE(std::abs(brick.Variable(0) - brick.Variable(1)), 1);
}

TEST(VmTest, InstructionsTakeSimulatedTime) {
  // One task counting: 2,500 instructions a second, two instructions per round.
  SimBrick brick = RunTask("24 00 02 01 00  27 86", 1000);
  // 1,000 ms at 2,500 instructions a second is 2,500 instructions; each round is an add and a
  // jump, so 1,250 rounds.
  EXPECT_EQ(brick.Variable(0), 1250);
}

TEST(VmTest, StopTaskStopsAnotherTask) {
  SimBrick brick;
  // Task 0 starts task 1, waits, stops it, and then runs off its own end.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("71 01  43 02 0a 00  81 01")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Hex("24 01 02 01 00  27 86")));
  brick.StartTask(0);
  brick.AdvanceMs(1000);
  EXPECT_FALSE(brick.Tasks().Running(1));
  EXPECT_FALSE(brick.Tasks().Running(0));
  // Snapshot of the count; another second must leave it unchanged, proving task 1 stays stopped.
  const int16_t counted = brick.Variable(1);
  brick.AdvanceMs(1000);
  EXPECT_EQ(brick.Variable(1), counted);
}

TEST(VmTest, StartTaskRestartsARunningTask) {
  SimBrick brick;
  // The body adds one and then waits one second (100 hundredths).
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Hex("24 01 02 01 00  43 02 64 00")));
  brick.StartTask(1);
  brick.AdvanceMs(500);
  // The restart at 500 ms, while the task is still waiting, begins the body again. So var1 reaches
  // 2, not 1, and the second run is still waiting when the test checks.
  brick.StartTask(1);
  brick.AdvanceMs(500);
  EXPECT_EQ(brick.Variable(1), 2);
}

TEST(VmTest, UndefinedTaskIsNotStarted) {
  // Starting task 5, which has no body, is skipped; task 0 itself goes on and sets var0.
  SimBrick brick = RunTask("71 05  14 00 02 01 00");
  EXPECT_FALSE(brick.Tasks().Running(5));
  EXPECT_EQ(brick.Variable(0), 1);
}

TEST(VmTest, StopAllTasksFromProgram) {
  SimBrick brick;
  // After starting task 1 and waiting, the stop-all instruction also stops task 0, so its final
  // SetVar never runs and var0 stays 0.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("71 01  43 02 05 00  50  14 00 02 01 00")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Hex("24 01 02 01 00  27 86")));
  brick.StartTask(0);
  brick.AdvanceMs(1000);
  EXPECT_EQ(brick.Tasks().RunningCount(), 0);
  EXPECT_EQ(brick.Variable(0), 0);
}

TEST(VmTest, WaitCountsHundredths) {
  // var0 = 1; wait 1.5 s; var0 = 2
  SimBrick brick;
  ASSERT_TRUE(
      brick.LoadBody(0, BodyKind::kTask, 0, Hex("14 00 02 01 00  43 02 96 00  14 00 02 02 00")));
  brick.StartTask(0);
  // 1,400 ms falls inside the 1.5 s wait; the next check at 1,600 ms falls after it.
  brick.AdvanceMs(1400);
  EXPECT_EQ(brick.Variable(0), 1);
  brick.AdvanceMs(200);
  EXPECT_EQ(brick.Variable(0), 2);
}

TEST(VmTest, TimersCountTenthsAndClear) {
  SimBrick brick;
  testing::Host host(brick);
  // Timers read in whole tenths, truncated: 2,550 ms reads 25.
  brick.AdvanceMs(2550);
  EXPECT_EQ(host.Poll(1, 2), 25);
  // Clears timer 2 only. After 990 ms more it reads 9, while timer 0 has run for 3,540 ms and
  // reads 35.
  host.Ask({0xA1, 0x02});
  brick.AdvanceMs(990);
  EXPECT_EQ(host.Poll(1, 2), 9);
  EXPECT_EQ(host.Poll(1, 0), 35);
}

TEST(VmTest, TimerWrapsAfter32767Ticks) {
  SimBrick brick;
  // 32,768 ticks plus 3 more reads 3: the tick counter goes back to 0 after 32,767 instead of
  // turning negative.
  brick.AdvanceMs(int64_t{32768} * 100 + 300);
  EXPECT_EQ(testing::Host(brick).Poll(1, 0), 3);
}

TEST(VmTest, SubroutineReturnsToCaller) {
  SimBrick brick;
  // Sub 2 adds 10. The task calls it twice and then adds 1, giving 21, which shows each call
  // returns to the instruction after it.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kSub, 2, Hex("24 00 02 0a 00")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("17 02  17 02  24 00 02 01 00")));
  brick.StartTask(0);
  brick.AdvanceMs(100);
  EXPECT_EQ(brick.Variable(0), 21);
}

TEST(VmTest, ReturnInstructionLeavesSubroutine) {
  SimBrick brick;
  // The return instruction in the middle skips the +100, so the sub contributes 1 and the caller's
  // +2 brings var0 to 3.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kSub, 0, Hex("24 00 02 01 00  f6  24 00 02 64 00")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("17 00  24 00 02 02 00")));
  brick.StartTask(0);
  brick.AdvanceMs(100);
  EXPECT_EQ(brick.Variable(0), 3);
}

TEST(VmTest, UndefinedSubroutineCallDoesNothing) {
  // A call to subroutine 3, which is undefined, is skipped, and the task continues to set var0 to
  // 5.
  SimBrick brick = RunTask("17 03  14 00 02 05 00");
  EXPECT_EQ(brick.Variable(0), 5);
}

TEST(VmTest, NestedSubroutineCallStopsAllTasksWhenOuterReturns) {
  SimBrick brick;
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kSub, 0, Hex("24 00 02 01 00")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kSub, 1, Hex("17 00  24 01 02 01 00")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("71 01  17 01  14 02 02 09 00")));
  // Task 1 counts forever so that the check below can show that every task is stopped.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Hex("24 03 02 01 00  27 86")));
  brick.StartTask(0);
  brick.AdvanceMs(1000);
  EXPECT_EQ(brick.Variable(0), 1);  // inner ran
  EXPECT_EQ(brick.Variable(1), 1);  // outer resumed after the inner returned
  EXPECT_EQ(brick.Variable(2), 0);  // but never got back to its task
  EXPECT_EQ(brick.Tasks().RunningCount(), 0);
}

struct EndCase {
  const char* name;
  const char* body;
};

// Every body sets var0 to 1 and then reaches something that cannot run before the second SetVar.
const EndCase kTaskEnds[] = {
    {"UnknownOpcode", "14 00 02 01 00  00  14 00 02 02 00"},
    {"InstructionCutOff", "14 00 02 01 00  14 00 02"},
    {"BranchBeforeStart", "14 00 02 01 00  27 ff  14 00 02 02 00"},
    {"BranchPastEnd", "14 00 02 01 00  27 7f  14 00 02 02 00"},
    {"ImmediateOnlyOpcode", "14 00 02 01 00  45 00 00 00 00 00  14 00 02 02 00"},
    {"CyberMasterOpcodeOnRcx", "14 00 02 01 00  41 3b  14 00 02 02 00"},
};

class TaskEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(TaskEndTest, TaskStopsWithoutRunningOn) {
  SimBrick brick = RunTask(GetParam().body);
  // var0 staying at 1 shows that the bad instruction ended the task rather than being skipped.
  EXPECT_EQ(brick.Variable(0), 1);
  EXPECT_FALSE(brick.Tasks().Running(0));
}

INSTANTIATE_TEST_SUITE_P(Vm, TaskEndTest, ::testing::ValuesIn(kTaskEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VmTest, ToggledFormsRunLikeTheBaseForm) {
  // Opcodes 0x1c and 0x2c differ from 0x14 and 0x24 only in bit 0x08, and they still set var0 to 5
  // and then add 1.
  SimBrick brick = RunTask("1c 00 02 05 00  2c 00 02 01 00");
  EXPECT_EQ(brick.Variable(0), 6);
}

TEST(VmTest, SoundsAreLoggedWithTheirTime) {
  // A tone, a one-second wait, then two system-sound requests; only two events are logged, and the
  // second is stamped after the wait.
  SimBrick brick = RunTask("23 b8 01 32  43 02 64 00  51 03  51 09", 1500);
  ASSERT_EQ(brick.State().sounds.size(), 2u);
  EXPECT_EQ(brick.State().sounds[0].kind, SoundEvent::Kind::kTone);
  EXPECT_EQ(brick.State().sounds[0].frequency, 440);
  EXPECT_EQ(brick.State().sounds[0].duration, 50);
  EXPECT_EQ(brick.State().sounds[1].kind, SoundEvent::Kind::kSystem);
  EXPECT_EQ(brick.State().sounds[1].sound, 3);
  EXPECT_GE(brick.State().sounds[1].timeMs, 1000);
}

TEST(VmTest, SendMessageBroadcastsAMessageFrame) {
  // The send-message instruction of the program puts a message frame into the output, where it is
  // read like a reply.
  SimBrick brick = RunTask("14 04 02 2a 00  b2 00 04");
  EXPECT_EQ(ToHex(brick.TakeOutput()), "55 ff 00 f7 08 2a d5 21 de");
}

TEST(VmTest, ClearMessage) {
  SimBrick brick;
  brick.Receive(Hex("55 ff 00 f7 08 07 f8 fe 01"));
  // The message received above is read into var0. After the clear instruction, the same read gives
  // var1 the value 0.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("14 00 0f 00 00  90  14 01 0f 00 00")));
  brick.StartTask(0);
  brick.AdvanceMs(100);
  EXPECT_EQ(brick.Variable(0), 7);
  EXPECT_EQ(brick.Variable(1), 0);
}

TEST(VmTest, OutputsFromProgram) {
  // SetPower(AC, 3); reverse A; On(A); Off(B); float C
  SimBrick brick = RunTask("13 05 02 03  e1 01  21 81  21 42  21 04");
  // Status combines mode bits with the power in the low three bits: A is on and reversed at 3, B
  // is off at its power of 7, and C floats at 3.
  EXPECT_EQ(brick.State().motors[0].Status(), 0x80 | 0x08 | 3);
  EXPECT_EQ(brick.State().motors[1].Status(), 0x40 | 7);
  EXPECT_EQ(brick.State().motors[2].Status(), 3);
}

TEST(VmTest, PowerOutOfRangeIgnored) {
  // Power 8 is rejected and leaves A at 7. B is set to 3 and then to var0's value of 0, which is
  // accepted.
  SimBrick brick = RunTask("13 01 02 08  13 02 02 03  13 02 00 00");  // var0 = 0 -> power 0
  EXPECT_EQ(brick.State().motors[0].power, 7);
  EXPECT_EQ(brick.State().motors[1].power, 0);
}

TEST(VmTest, TurnOffRespectsNeverSetting) {
  // A power-down time of 0 keeps the brick on, so turn-off does nothing and the program carries
  // on.
  SimBrick kept = RunTask("b1 00  60  14 00 02 01 00");
  EXPECT_TRUE(kept.State().poweredOn);
  EXPECT_EQ(kept.Variable(0), 1);
  SimBrick off = RunTask("60  14 00 02 01 00");
  EXPECT_FALSE(off.State().poweredOn);
  EXPECT_EQ(off.Variable(0), 0);
  // Without that setting, turn-off ends the program and the brick stays silent on the wire until
  // PowerOn.
  EXPECT_TRUE(testing::Host(off).Wire({0x10}).empty());
  off.PowerOn();
  EXPECT_FALSE(testing::Host(off).Wire({0x10}).empty());
}

// A delete stops all tasks when some task runs the code it removes, and nothing otherwise,
// whether the host asks for it or a program does it. Tasks 0 and 1 count in endless loops;
// task 2 and subroutine 0 are defined but unused. In a program the delete stands at the top
// of task 0, so "61 00" is a task deleting itself.
struct DeleteCase {
  const char* name;
  const char* instruction;
  BodyKind kind;
  int number;  // the body that must be gone afterwards
  // The number of tasks still running after the delete.
  int running;
};

// Deleting code that no task runs leaves both counters running. Deleting code that runs, or all
// tasks while tasks run, stops every task.
const DeleteCase kDeletes[] = {
    {"UnusedSub", "c1 00", BodyKind::kSub, 0, 2},
    {"UnusedTask", "61 02", BodyKind::kTask, 2, 2},
    {"RunningTask", "61 01", BodyKind::kTask, 1, 0},
    {"TaskThatDeletes", "61 00", BodyKind::kTask, 0, 0},
    {"AllSubsNoneRunning", "70", BodyKind::kSub, 0, 2},
    {"AllTasksWhileTasksRun", "40", BodyKind::kTask, 2, 0},
};

class DeleteTest : public ::testing::TestWithParam<DeleteCase> {
 protected:
  static constexpr const char* kCount0 = "24 00 02 01 00  27 86";
  static constexpr const char* kCount1 = "24 01 02 01 00  27 86";

  // The body of task 0 is passed in so that InProgram can put the delete instruction in front of
  // it. Task 2 and sub 0 are loaded but never started.
  void Load(SimBrick& brick, const std::string& task0) {
    ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex(task0)));
    ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Hex(kCount1)));
    ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 2, Hex("51 01")));
    ASSERT_TRUE(brick.LoadBody(0, BodyKind::kSub, 0, Hex("51 02")));
    brick.StartTask(0);
    brick.StartTask(1);
  }
};

TEST_P(DeleteTest, AsRequest) {
  const auto& c = GetParam();
  SimBrick brick;
  testing::Host host(brick);
  Load(brick, kCount0);
  brick.AdvanceMs(100);
  // Ask returns a truthy value when the brick replies.
  EXPECT_TRUE(host.Ask(Hex(c.instruction)));
  brick.AdvanceMs(100);
  EXPECT_EQ(brick.Tasks().RunningCount(), c.running);
  EXPECT_FALSE(brick.State().programs.Defined(0, c.kind, c.number));
}

TEST_P(DeleteTest, InProgram) {
  const auto& c = GetParam();
  SimBrick brick;
  // The delete runs first in task 0, before its counting loop.
  Load(brick, std::string(c.instruction) + "  " + kCount0);
  brick.AdvanceMs(100);
  EXPECT_EQ(brick.Tasks().RunningCount(), c.running);
  EXPECT_FALSE(brick.State().programs.Defined(0, c.kind, c.number));
}

INSTANTIATE_TEST_SUITE_P(Deletes, DeleteTest, ::testing::ValuesIn(kDeletes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VmTest, SelectProgramStopsExecution) {
  // Selecting program 2 changes the current slot and stops the running task before its SetVar.
  SimBrick brick = RunTask("91 02  14 00 02 01 00");
  EXPECT_EQ(brick.State().currentSlot, 2);
  EXPECT_EQ(brick.Variable(0), 0);
}

// CyberMaster drives.
const SimOptions kCm{.kind = BrickKind::kCyberMaster};

TEST(CyberMasterVmTest, DriveSetsBothInternalMotors) {
  // Per the comment, one byte carries both speeds: A runs forward at 3 and B in reverse at 3.
  SimBrick brick = RunTask("41 3b", 100, kCm);  // Drive(3, -3)
  EXPECT_EQ(brick.State().motors[0].Status(), 0x80 | 3);
  EXPECT_EQ(brick.State().motors[1].Status(), 0x80 | 0x08 | 3);
}

TEST(CyberMasterVmTest, OnWaitRunsThenStops) {
  // OnWait(A, 5, 10 tenths) then var0 = 1
  SimBrick brick = RunTask("c2 1d 0a  14 00 02 01 00", 500, kCm);
  EXPECT_EQ(brick.State().motors[0].mode, MotorMode::kOn);
  EXPECT_EQ(brick.Variable(0), 0);
  brick.AdvanceMs(600);
  EXPECT_EQ(brick.State().motors[0].mode, MotorMode::kOff);
  EXPECT_EQ(brick.Variable(0), 1);
}

TEST(CyberMasterVmTest, OnWaitDifferentGivesEachMotorItsSpeed) {
  // OnWaitDifferent(AB, 1, 2, 3, 5)
  SimBrick brick = RunTask("53 39 ab 32", 100, kCm);
  EXPECT_EQ(brick.State().motors[0].Status(), 0x80 | 1);
  EXPECT_EQ(brick.State().motors[1].Status(), 0x80 | 2);
  EXPECT_EQ(brick.State().motors[2].mode, MotorMode::kFloat);
}

TEST(CyberMasterVmTest, TachoCountsWhileRunningAndClears) {
  SimBrick brick({.kind = BrickKind::kCyberMaster});
  testing::Host host(brick);
  host.Ask({0x41, 0xFF});  // both forward at 7
  brick.AdvanceMs(2000);
  // After 2 s at speed 7, source 6 reads 90 and source 5 reads 180.
  EXPECT_EQ(host.Poll(6, 0), 90);
  EXPECT_EQ(host.Poll(5, 0), 180);
  host.Ask({0x21, 0x41});  // brake A
  brick.AdvanceMs(2000);
  // With A braked, source 5 holds its count while source 6 drops to 0.
  EXPECT_EQ(host.Poll(5, 0), 180);
  EXPECT_EQ(host.Poll(6, 0), 0);
  // This request resets source 5 index 0. Index 1 kept counting through both periods and reads
  // 360.
  host.Ask({0x11, 0x01});
  EXPECT_EQ(host.Poll(5, 0), 0);
  EXPECT_EQ(host.Poll(5, 1), 360);
}

TEST(CyberMasterVmTest, MotorCurrentAndAgc) {
  SimBrick brick({.kind = BrickKind::kCyberMaster});
  testing::Host host(brick);
  // Source 7 index 2 reads 0 while the motor is off, 7 once it is on, and 280 when stalled.
  EXPECT_EQ(host.Poll(7, 2), 0);
  host.Ask({0x21, 0x84});
  EXPECT_EQ(host.Poll(7, 2), 7);
  brick.SetMotorStalled(2, true);
  EXPECT_EQ(host.Poll(7, 2), 280);
  brick.SetAgc(42);
  EXPECT_EQ(host.Poll(16, 0), 42);
  // A CyberMaster has no watch and no message source, so these polls return no value.
  EXPECT_EQ(host.Poll(14, 0), std::nullopt);  // no watch
  EXPECT_EQ(host.Poll(15, 0), std::nullopt);  // no message
}

}  // namespace
}  // namespace tolle::sim

namespace tolle::sim {
namespace {

TEST(VmLimitsTest, SoundLogStaysBounded) {
  // A tone in a loop with no wait fills the log. It stays at or below kMaxSounds, the overflow is
  // counted, and the last entry is still the tone.
  SimBrick brick = RunTask("23 b8 01 01  27 85", 10'000);  // a tone per loop, no wait
  EXPECT_LE(brick.State().sounds.size(), BrickState::kMaxSounds);
  EXPECT_GT(brick.State().soundsDropped, 0u);
  EXPECT_EQ(brick.State().sounds.back().frequency, 440);
}

TEST(VmLimitsTest, UnreadBroadcastsDoNotPileUp) {
  // Broadcasting nonstop for a minute keeps the task running, while unread output stays within
  // kMaxPendingOutput plus 64 bytes.
  SimBrick brick = RunTask("b2 02 07  27 84", 60'000);
  EXPECT_TRUE(brick.Tasks().Running(0));
  EXPECT_LE(brick.TakeOutput().size(), kMaxPendingOutput + 64);
}

}  // namespace
}  // namespace tolle::sim
