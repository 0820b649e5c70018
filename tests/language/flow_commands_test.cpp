// Program structure and flow commands: refusals by mode and brick kind, the comparison
// operands of If and While with their message variants, Loop and Wait sources, and the pause
// after the end of a task or subroutine.
#include <gtest/gtest.h>

#include "support/command_fixture.h"

namespace tolle::testing {
namespace {

// Refusal tail used when a command runs in Mode::Console, as the BeginOfTask case shows.
constexpr std::string_view kDebug = " is not available in debug mode!";
// Refusal tail used when a command appears in Mode::Program, as the DeleteAllTasks case shows.
constexpr std::string_view kDownload = " is not a valid command during program download!";
// Prefix of the brick-kind comparison errors below.
constexpr std::string_view kError = "Error in command: ";

using FlowCommandTest = CommandTableTest;
// Runs one CommandCase through the fixture. Positionally, each case gives a name, the line, the
// brick type, the mode, whether the run should succeed, the expected error text and the expected
// brick calls.
TEST_P(FlowCommandTest, Runs) {
  RunCase();
}

// Refusals depend on mode and brick kind. BeginOfTask is refused in the console while StartTask is
// sent there. DeleteAllTasks is refused in a body but sent in the console. Task 9 is accepted on
// the RCX but not on the CyberMaster. For SelectPrgm in the CyberMaster console, the debug refusal
// is reported rather than the brick-kind one. An argument list given to EndIf yields the syntax
// error with its advice about spaces.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FlowCommandTest,
    ::testing::Values(
        CommandCase{"BeginOfTaskInConsole", "BeginOfTask(0)", kRcx, Mode::Console, false,
                    Err("BeginOfTask(0)", kDebug)},
        CommandCase{
            "StartTaskInConsole", "StartTask(0)", kRcx, Mode::Console, true, "", {"StartTask(0)"}},
        CommandCase{"DeleteAllTasksInBody", "DeleteAllTasks()", kRcx, Mode::Program, false,
                    Err("DeleteAllTasks()", kDownload)},
        CommandCase{"DeleteAllTasksInConsole",
                    "DeleteAllTasks()",
                    kRcx,
                    Mode::Console,
                    true,
                    "",
                    {"DeleteAllTasks()"}},
        CommandCase{
            "TaskNineOnRcx", "BeginOfTask(9)", kRcx, Mode::Send, true, "", {"BeginOfTask(9)"}},
        CommandCase{"TaskNineOnCyberMaster", "BeginOfTask(9)", kCyberMaster, Mode::Send, false,
                    Err("Invalid task number for Cybermaster in command: ", "BeginOfTask(9)")},
        CommandCase{"SelectPrgmOnCyberMaster", "SelectPrgm(1)", kCyberMaster, Mode::Send, false,
                    Err("SelectPrgm(1)", " is not valid for the Cybermaster system!")},
        CommandCase{"SelectPrgmDebugRefusalFirst", "SelectPrgm(1)", kCyberMaster, Mode::Console,
                    false, Err("SelectPrgm(1)", kDebug)},
        CommandCase{
            "NoArgumentsExpected", "EndIf(1)", kRcx, Mode::Send, false,
            Err("There is an invalid syntax/number of arguments in the command: ", "EndIf(1)",
                "     If this appears to be in error, try eliminating any unneeded "
                "spaces in the command")},
        CommandCase{"DeleteSubNumberOnCyberMaster", "DeleteSub(4)", kCyberMaster, Mode::Send, false,
                    Err("Invalid sub number for Cybermaster in command: ", "DeleteSub(4)")}),
    CaseName);

// The If and While operands run first source, first number, relop, second source, second number. A
// bad relop is reported before a bad source, and a bad first operand hides any fault in the
// second. The tacho and sensor-raw refusals for If's first operand put CRLF before the reason,
// while every other comparison refusal here uses three spaces.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, FlowCommandTest,
    ::testing::Values(
        CommandCase{"IfSent", "If(0,1,2,2,-5)", kRcx, Mode::SendBody, true, "", {"If(0,1,2,2,-5)"}},
        CommandCase{
            "IfFirstTachoOnRcxBreaksTheLine", "If(5,0,0,2,1)", kRcx, Mode::Send, false,
            Err(kError, "If(5,0,0,2,1)", "\r\nTacho counter is not a valid entity of the RCX!")},
        CommandCase{
            "WhileFirstTachoOnRcx", "While(5,0,0,2,1)", kRcx, Mode::Send, false,
            Err(kError, "While(5,0,0,2,1)", "   Tacho counter is not a valid entity of the RCX!")},
        CommandCase{
            "IfSecondSpeedOnRcx", "If(2,1,0,6,0)", kRcx, Mode::Send, false,
            Err(kError, "If(2,1,0,6,0)", "   Tacho speed is not a valid entity of the RCX!")},
        CommandCase{"IfFirstSensorRawOnCyberMaster", "If(12,0,0,2,1)", kCyberMaster, Mode::Send,
                    false,
                    Err(kError, "If(12,0,0,2,1)",
                        "\r\nSensor boolean or sensor raw is not a valid entity of the "
                        "Cybermaster!")},
        CommandCase{"WhileSecondSensorRawOnCyberMaster", "While(2,1,0,13,0)", kCyberMaster,
                    Mode::Send, false,
                    Err(kError, "While(2,1,0,13,0)",
                        "   Sensor boolean or sensor raw is not a valid entity of the "
                        "Cybermaster!")},
        CommandCase{
            "IfFirstWatchOnCyberMaster", "If(14,0,0,2,1)", kCyberMaster, Mode::Send, false,
            Err(kError, "If(14,0,0,2,1)", "   Watch is not a valid entity of the Cybermaster!")},
        CommandCase{"WhileSecondMessageOnCyberMaster", "While(0,1,0,15,0)", kCyberMaster,
                    Mode::Send, false,
                    Err(kError, "While(0,1,0,15,0)",
                        "   PBMessage is not a valid entity of the Cybermaster!")},
        CommandCase{"RelOpJudgedFirst", "If(0,1,9,4,5)", kRcx, Mode::Send, false,
                    Err("Invalid relop number in command: ", "If(0,1,9,4,5)")},
        CommandCase{
            "IfRandomIsNoFirstSource", "If(4,1,0,2,5)", kRcx, Mode::Send, false,
            Err("There is an invalid first source number in the command: ", "If(4,1,0,2,5)")},
        CommandCase{
            "WhileProgramIsNoSecondSource", "While(0,1,0,8,5)", kRcx, Mode::Send, false,
            Err("There is an invalid second source number in the command: ", "While(0,1,0,8,5)")},
        CommandCase{"SecondNotJudgedAfterFirstFails", "If(0,40,0,4,5)", kRcx, Mode::Send, false,
                    Err("There is an invalid variable number in the command: ", "If(0,40,0,4,5)")},
        CommandCase{"SensorNumberTwo", "If(9,2,0,2,5)", kRcx, Mode::Check, true, ""},
        CommandCase{"SensorNumberThree", "If(9,3,0,2,5)", kRcx, Mode::Check, false,
                    Err("Invalid sensor number in command: ", "If(9,3,0,2,5)")},
        CommandCase{
            "AgcIsNoSource", "If(16,0,0,2,5)", kCyberMaster, Mode::Check, false,
            Err("There is an invalid first source number in the command: ", "If(16,0,0,2,5)")}),
    CaseName);

// Loop constants run up to 255, and a random Loop source also refuses 256. Source 1 is refused for
// Loop. Wait constants start at 1, random Wait values reach 32767, and a Wait on variable 31 is
// sent.
INSTANTIATE_TEST_SUITE_P(
    LoopAndWait, FlowCommandTest,
    ::testing::Values(
        CommandCase{"LoopConstantAbove255", "Loop(2,300)", kRcx, Mode::Send, false,
                    Err("There is an invalid constant in the command: ", "Loop(2,300)")},
        CommandCase{"LoopConstant255", "Loop(2,255)", kRcx, Mode::Send, true, "", {"Loop(2,255)"}},
        CommandCase{"LoopRandomAbove255", "Loop(4,256)", kRcx, Mode::Send, false,
                    Err("There is an invalid random constant in the command: ", "Loop(4,256)")},
        CommandCase{"LoopTimerIsNoSource", "Loop(1,1)", kRcx, Mode::Send, false,
                    Err("There is an invalid source number in the command: ", "Loop(1,1)")},
        CommandCase{"WaitConstantStartsAtOne", "Wait(2,0)", kRcx, Mode::Send, false,
                    Err("There is an invalid constant in the command: ", "Wait(2,0)")},
        CommandCase{
            "WaitRandomUpTo32767", "Wait(4,32767)", kRcx, Mode::Send, true, "", {"Wait(4,32767)"}},
        CommandCase{"WaitVariable", "Wait(0,31)", kRcx, Mode::Send, true, "", {"Wait(0,31)"}}),
    CaseName);

// Parameterized by a command line and the exact tail its failed download message must end with.
class FlowFailureTest : public CommandFixture,
                        public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
};

// Each command's own spelling of the failure tail.
TEST_P(FlowFailureTest, BrickRefusalUsesTheCommandsTail) {
  const auto [line, tail] = GetParam();
  // With the fake set to fail its next call, the run fails and gsErrorText is the line followed by
  // that command's own tail.
  Use(kRcx, Mode::Send);
  brick.failNext = true;
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(g.gsErrorText, Err(line, tail));
}

// The two tail spellings differ by one letter. Each command below is pinned to the spelling it
// produces.
constexpr const char* kOcurred = " could not be downloaded.  An error has ocurred!";
constexpr const char* kOccurred = " could not be downloaded.  An error has occurred!";
// GoSub, Loop, Wait and the task and subroutine start, stop and delete commands use the "ocurred"
// tail. BeginOfTask, EndOfSub, EndLoop, Else, StopAllTasks, SelectPrgm and While use "occurred".
INSTANTIATE_TEST_SUITE_P(
    Tails, FlowFailureTest,
    ::testing::Values(std::pair{"GoSub(1)", kOcurred}, std::pair{"Loop(2,3)", kOcurred},
                      std::pair{"Wait(2,3)", kOcurred}, std::pair{"StartTask(1)", kOcurred},
                      std::pair{"StopTask(1)", kOcurred}, std::pair{"DeleteTask(1)", kOcurred},
                      std::pair{"DeleteAllTasks()", kOcurred}, std::pair{"DeleteSub(1)", kOcurred},
                      std::pair{"DeleteAllSubs()", kOcurred},
                      std::pair{"BeginOfTask(1)", kOccurred}, std::pair{"EndOfSub()", kOccurred},
                      std::pair{"EndLoop()", kOccurred}, std::pair{"Else()", kOccurred},
                      std::pair{"StopAllTasks()", kOccurred}, std::pair{"SelectPrgm(4)", kOccurred},
                      std::pair{"While(0,1,0,2,1)", kOccurred}));

class EndOfBlockTest : public CommandFixture {};

TEST_F(EndOfBlockTest, WaitsTwoSecondsAfterASuccessfulEndWhileEventsRun) {
  Use(kRcx, Mode::SendBody);
  // A successful EndOfTask in SendBody mode sends the single call and then waits.
  EXPECT_TRUE(Run("EndOfTask()"));
  EXPECT_EQ(brick.calls, std::vector<std::string>{"EndOfTask()"});
  // The wait lasts at least 2000 ticks and overshoots by at most one tick step, and events are
  // processed while it waits.
  EXPECT_GE(screen.ticks, 2000u);
  EXPECT_LE(screen.ticks, 2000u + screen.tickStep);
  EXPECT_GT(screen.eventRounds, 0);
}

TEST_F(EndOfBlockTest, DoesNotWaitWhenCheckingOrWhenTheBrickRefuses) {
  // A body end in Program mode succeeds without waiting. So does a refused end in SendBody, after
  // the fake fails the call, so no event rounds run in either case.
  Use(kRcx, Mode::Program);
  EXPECT_TRUE(Run("EndOfSubNoDownload()"));
  Use(kRcx, Mode::SendBody);
  brick.failNext = true;
  EXPECT_FALSE(Run("EndOfTaskNoDownload()"));
  EXPECT_EQ(screen.eventRounds, 0);
}

}  // namespace
}  // namespace tolle::testing
