// The nine variable commands: VarNo, the Number chosen by the Source, and the brick call.
#include <gtest/gtest.h>

#include "support/command_fixture.h"

namespace tolle::testing {
namespace {

// Shared message parts passed to Err to build expected error text; kOcurred is the tail used when
// the brick refuses a command.
constexpr std::string_view kInvalidSource = "There is an invalid source number in the command: ";
constexpr std::string_view kError = "Error in command: ";
constexpr std::string_view kOcurred = " could not be downloaded.  An error has ocurred!";

using VariableCommandTest = CommandTableTest;
// RunCase runs the row's command under its brick type and Mode, then compares the result, the
// error text and the recorded brick calls with the row.
TEST_P(VariableCommandTest, Runs) {
  RunCase();
}

// Arguments are VarNo, Source and Number. Source 0 takes a variable number (32 is refused), Source
// 2 takes a constant (-32767 passes, 40000 is refused), and Source 1 is refused as a source. A bad
// VarNo is reported before the source is looked at. On kCyberMaster or in Console mode these
// commands are still sent, and Mode::Program checks without calling the brick.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, VariableCommandTest,
    ::testing::Values(
        CommandCase{
            "SumVarVariable", "SumVar(3,0,31)", kRcx, Mode::Send, true, "", {"SumVar(3,0,31)"}},
        CommandCase{
            "OrVarShorterName", "OrVar(1,2,-7)", kRcx, Mode::Send, true, "", {"OrVar(1,2,-7)"}},
        CommandCase{"AbsVarSmallestConstant",
                    "AbsVar(0,2,-32767)",
                    kRcx,
                    Mode::Send,
                    true,
                    "",
                    {"AbsVar(0,2,-32767)"}},
        CommandCase{"AbsVarConstantTooLarge", "AbsVar(0,2,40000)", kRcx, Mode::Send, false,
                    Err("There is an invalid constant in the command: ", "AbsVar(0,2,40000)")},
        CommandCase{"SumVarTimerIsNoSource", "SumVar(3,1,2)", kRcx, Mode::Send, false,
                    Err(kInvalidSource, "SumVar(3,1,2)")},
        CommandCase{"SourceNotJudgedAfterBadVarNo", "SumVar(40,1,2)", kRcx, Mode::Send, false,
                    Err("There is an invalid variable number in the command: ", "SumVar(40,1,2)")},
        CommandCase{"DivVarNumberIsVariable", "DivVar(1,0,32)", kRcx, Mode::Send, false,
                    Err("There is an invalid variable number in the command: ", "DivVar(1,0,32)")},
        CommandCase{"NotRefusedInAnyMode",
                    "MulVar(1,2,3)",
                    kCyberMaster,
                    Mode::Console,
                    true,
                    "",
                    {"MulVar(1,2,3)"}},
        CommandCase{"CheckSendsNothing", "SubVar(1,2,3)", kRcx, Mode::Program, true, "", {}}),
    CaseName);

// SetVar takes more sources than the arithmetic commands. 3 is a motor list sent as its number
// (012 goes out as 12), 4 is random starting at 1, and 5 to 7 are refused on kRcx. On
// kCyberMaster, 7 checks its number as a motor current number and 5 passes. Source 9 is range
// checked as a sensor, 12 and 14 and 15 are refused on kCyberMaster, and 8 and 16 are not sources.
INSTANTIATE_TEST_SUITE_P(
    SetVarSources, VariableCommandTest,
    ::testing::Values(
        CommandCase{"Timer", "SetVar(1,1,3)", kRcx, Mode::Send, true, "", {"SetVar(1,1,3)"}},
        CommandCase{"MotorListGoesAsNumber",
                    "SetVar(1,3,012)",
                    kRcx,
                    Mode::Send,
                    true,
                    "",
                    {"SetVar(1,3,12)"}},
        CommandCase{"RandomStartsAtOne", "SetVar(1,4,0)", kRcx, Mode::Send, false,
                    Err("There is an invalid random constant in the command: ", "SetVar(1,4,0)")},
        CommandCase{
            "TachoCounterOnRcx", "SetVar(0,5,0)", kRcx, Mode::Send, false,
            Err(kError, "SetVar(0,5,0)", "   Tacho counter is not a valid entity of the RCX!")},
        CommandCase{"TachoCounterOnCyberMaster",
                    "SetVar(0,5,0)",
                    kCyberMaster,
                    Mode::Send,
                    true,
                    "",
                    {"SetVar(0,5,0)"}},
        CommandCase{
            "TachoSpeedOnRcx", "SetVar(0,6,1)", kRcx, Mode::Send, false,
            Err(kError, "SetVar(0,6,1)", "   Tacho speed is not a valid entity of the RCX!")},
        CommandCase{
            "MotorCurrentOnRcx", "SetVar(0,7,2)", kRcx, Mode::Send, false,
            Err(kError, "SetVar(0,7,2)", "   Motor current is not a valid entity of the RCX!")},
        CommandCase{"MotorCurrentNumberOnCyberMaster", "SetVar(0,7,1)", kCyberMaster, Mode::Send,
                    false, Err("Invalid motor current number in command: ", "SetVar(0,7,1)")},
        CommandCase{"ProgramNumberIsNoSource", "SetVar(0,8,0)", kRcx, Mode::Send, false,
                    Err(kInvalidSource, "SetVar(0,8,0)")},
        CommandCase{"SensorNumberChecked", "SetVar(0,9,3)", kRcx, Mode::Send, false,
                    Err("Invalid sensor number in command: ", "SetVar(0,9,3)")},
        CommandCase{"SensorRawOnCyberMaster", "SetVar(0,12,1)", kCyberMaster, Mode::Send, false,
                    Err(kError, "SetVar(0,12,1)",
                        "   You cannot set sensor raw or boolean for the CyberMaster!")},
        CommandCase{
            "SensorBooleanOnRcx", "SetVar(0,13,2)", kRcx, Mode::Send, true, "", {"SetVar(0,13,2)"}},
        CommandCase{"PlainSensorOnCyberMaster",
                    "SetVar(0,11,2)",
                    kCyberMaster,
                    Mode::Send,
                    true,
                    "",
                    {"SetVar(0,11,2)"}},
        CommandCase{"WatchOnCyberMaster", "SetVar(1,14,0)", kCyberMaster, Mode::Send, false,
                    Err(kError, "SetVar(1,14,0)", "   You cannot set watch for the CyberMaster!")},
        CommandCase{"WatchOnRcx", "SetVar(1,14,0)", kRcx, Mode::Send, true, "", {"SetVar(1,14,0)"}},
        CommandCase{
            "MessageOnCyberMaster", "SetVar(1,15,0)", kCyberMaster, Mode::Send, false,
            Err(kError, "SetVar(1,15,0)", "   You cannot set PBMessage for the CyberMaster!")},
        CommandCase{"AgcIsNoSource", "SetVar(1,16,0)", kCyberMaster, Mode::Send, false,
                    Err(kInvalidSource, "SetVar(1,16,0)")}),
    CaseName);

// Plain fixture for the cases that need the brick or the globals set by hand.
class VariableCommandFailureTest : public CommandFixture {};

TEST_F(VariableCommandFailureTest, BrickRefusalAddsTheOcurredTail) {
  Use(kRcx, Mode::Send);
  // A refused SetVar turns a valid command into a failure; the error ends with the kOcurred tail,
  // and the same text reaches screen.results.
  brick.failing.insert("SetVar");
  EXPECT_FALSE(Run("SetVar(1,2,3)"));
  EXPECT_EQ(g.gsErrorText, Err("SetVar(1,2,3)", kOcurred));
  EXPECT_EQ(screen.results, g.gsErrorText);
}

TEST_F(VariableCommandFailureTest, LookupOnlySetsTheTemplateAndNothingElse) {
  Use(kRcx, Mode::Send);
  // In lookup mode only the command's syntax template is set, even for the unfinished line
  // SumVar(99: nothing is checked, no error is left and the brick is never called.
  g.gbLookupOnly = true;
  EXPECT_TRUE(Run("SumVar(99"));
  EXPECT_EQ(g.gsCmdSyntax, "SumVar(VarNo,Source,Number)");
  EXPECT_EQ(g.gsErrorText, "");
  EXPECT_TRUE(brick.calls.empty());
}

}  // namespace
}  // namespace tolle::testing
