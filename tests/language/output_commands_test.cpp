// Output, sensor, sound, message and system commands.
#include <gtest/gtest.h>

#include "support/command_fixture.h"

namespace tolle::testing {
namespace {

// Shared tails and prefixes that the cases below combine through Err.
constexpr std::string_view kNotRcx = " is not valid for the RCX system!";
constexpr std::string_view kNotCm = " is not valid for the Cybermaster system!";
constexpr std::string_view kInvalidSource = "There is an invalid source number in the command: ";
constexpr std::string_view kConstant = "There is an invalid constant in the command: ";

using OutputCommandTest = CommandTableTest;
// Runs one CommandCase through the fixture, as in the flow command tests.
TEST_P(OutputCommandTest, Runs) {
  RunCase();
}

// Motor lists are sent as quoted text with each digit a motor ID. "013" fails on the ID 3 and
// "0123" on having four IDs. Drive is valid only on the CyberMaster, where drive number 8 is
// refused in both directions. OnWait accepts a time of 0. SetPower accepts constant 7 but refuses
// 8, also from a random source, and refuses source 3. A bad motor list is reported before the
// source is judged.
INSTANTIATE_TEST_SUITE_P(
    Motors, OutputCommandTest,
    ::testing::Values(
        CommandCase{"OnSendsTheListAsText", "On(012)", kRcx, Mode::Send, true, "", {"On(\"012\")"}},
        CommandCase{
            "FloatInConsole", "Float(2)", kCyberMaster, Mode::Console, true, "", {"Float(\"2\")"}},
        CommandCase{"BadMotorId", "On(013)", kRcx, Mode::Send, false,
                    Err("There is an invalid motor ID in the command: ", "On(013)")},
        CommandCase{"TooManyMotors", "Off(0123)", kRcx, Mode::Send, false,
                    Err("There is an invalid amount of motor IDs in the command: ", "Off(0123)")},
        CommandCase{"DriveOnRcx", "Drive(3,-3)", kRcx, Mode::Send, false,
                    Err("Drive(3,-3)", kNotRcx)},
        CommandCase{"DriveOnCyberMaster",
                    "Drive(3,-3)",
                    kCyberMaster,
                    Mode::Send,
                    true,
                    "",
                    {"Drive(3,-3)"}},
        CommandCase{"DriveNumberTooLarge", "Drive(0,8)", kCyberMaster, Mode::Send, false,
                    Err("There is an invalid drive number in the command: ", "Drive(0,8)")},
        CommandCase{"OnWaitDebugRefusalFirst", "OnWait(0,3,10)", kCyberMaster, Mode::Console, false,
                    Err("OnWait(0,3,10)", " is not available in debug mode!")},
        CommandCase{"OnWaitTimeMayBeZero",
                    "OnWait(0,3,0)",
                    kCyberMaster,
                    Mode::Send,
                    true,
                    "",
                    {"OnWait(\"0\",3,0)"}},
        CommandCase{"OnWaitDifferentSent",
                    "OnWaitDifferent(012,1,-2,3,0)",
                    kCyberMaster,
                    Mode::Send,
                    true,
                    "",
                    {"OnWaitDifferent(\"012\",1,-2,3,0)"}},
        CommandCase{"OnWaitDifferentSecondDrive", "OnWaitDifferent(0,1,-8,3,0)", kCyberMaster,
                    Mode::Send, false,
                    Err("There is an invalid drive number in the command: ",
                        "OnWaitDifferent(0,1,-8,3,0)")},
        CommandCase{"ClearTachoCounterOnRcx", "ClearTachoCounter(1)", kRcx, Mode::Send, false,
                    Err("ClearTachoCounter(1)", kNotRcx)},
        CommandCase{"SetPowerConstantSeven",
                    "SetPower(01,2,7)",
                    kRcx,
                    Mode::Send,
                    true,
                    "",
                    {"SetPower(\"01\",2,7)"}},
        CommandCase{"SetPowerConstantEight", "SetPower(01,2,8)", kRcx, Mode::Send, false,
                    Err(kConstant, "SetPower(01,2,8)")},
        CommandCase{
            "SetPowerRandomEight", "SetPower(01,4,8)", kRcx, Mode::Send, false,
            Err("There is an invalid random constant in the command: ", "SetPower(01,4,8)")},
        CommandCase{"SetPowerMotorSourceInvalid", "SetPower(01,3,1)", kRcx, Mode::Send, false,
                    Err(kInvalidSource, "SetPower(01,3,1)")},
        CommandCase{"SetPowerSourceNotJudgedAfterBadList", "SetPower(4,3,1)", kRcx, Mode::Send,
                    false,
                    Err("There is an invalid motor ID in the command: ", "SetPower(4,3,1)")}),
    CaseName);

// When the slope is left out, SetSensorMode sends 0. Slopes up to 31 pass. Mode 5 is refused on
// the CyberMaster, and SetSensorType is refused there entirely, while type 5 is refused on the
// RCX. PlayTone times start at 1. System sound 6 is out of range, watch values stop at 23:59 and
// TX power 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    SensorsSoundAndClock, OutputCommandTest,
    ::testing::Values(
        CommandCase{"EmptySlopeSendsZero",
                    "SetSensorMode(0,1)",
                    kRcx,
                    Mode::Send,
                    true,
                    "",
                    {"SetSensorMode(0,1,0)"}},
        CommandCase{"SlopeSent",
                    "SetSensorMode(2,7,31)",
                    kRcx,
                    Mode::Send,
                    true,
                    "",
                    {"SetSensorMode(2,7,31)"}},
        CommandCase{"SlopeTooLarge", "SetSensorMode(0,1,32)", kRcx, Mode::Send, false,
                    Err("Invalid sensor slope in command: ", "SetSensorMode(0,1,32)")},
        CommandCase{"ModeFiveOnCyberMaster", "SetSensorMode(0,5)", kCyberMaster, Mode::Send, false,
                    Err("Invalid sensor mode for Cybermaster in command: ", "SetSensorMode(0,5)")},
        CommandCase{"SensorTypeOnCyberMaster", "SetSensorType(0,1)", kCyberMaster, Mode::Send,
                    false, Err("SetSensorType(0,1)", kNotCm)},
        CommandCase{"SensorTypeFive", "SetSensorType(0,5)", kRcx, Mode::Send, false,
                    Err("Invalid sensor type in command: ", "SetSensorType(0,5)")},
        CommandCase{"PlayToneTimeStartsAtOne", "PlayTone(440,0)", kRcx, Mode::Send, false,
                    Err("Invalid time number in command: ", "PlayTone(440,0)")},
        CommandCase{"PlayToneSent",
                    "PlayTone(440,10)",
                    kCyberMaster,
                    Mode::Console,
                    true,
                    "",
                    {"PlayTone(440,10)"}},
        CommandCase{"SystemSoundSix", "PlaySystemSound(6)", kRcx, Mode::Send, false,
                    Err("Invalid system sound number in command: ", "PlaySystemSound(6)")},
        CommandCase{"SetWatchHour24", "SetWatch(24,0)", kRcx, Mode::Send, false,
                    Err("Invalid hour value in command: ", "SetWatch(24,0)")},
        CommandCase{"SetWatchMinute60", "SetWatch(23,60)", kRcx, Mode::Send, false,
                    Err("Invalid minutes value in command: ", "SetWatch(23,60)")},
        CommandCase{
            "SetWatchSent", "SetWatch(23,59)", kRcx, Mode::Send, true, "", {"SetWatch(23,59)"}},
        CommandCase{"TxPowerTwo", "PBTxPower(2)", kRcx, Mode::Send, false,
                    Err("Invalid TX number in command: ", "PBTxPower(2)")}),
    CaseName);

// SendPBMessage constants stop at 255 and the message is RCX-only, and source 4 is refused for
// both SendPBMessage and SelectDisplay's number. SelectDisplay allows up to 6 and refuses source
// 1. PBBattery is refused in a body but sent from the console, while ClearPBMessage is refused in
// the console. Pause allows 0 to 65000, and the range is also enforced in Check mode.
INSTANTIATE_TEST_SUITE_P(
    MessagesAndSystem, OutputCommandTest,
    ::testing::Values(
        CommandCase{"SendPBMessageByte",
                    "SendPBMessage(2,255)",
                    kRcx,
                    Mode::Send,
                    true,
                    "",
                    {"SendPBMessage(2,255)"}},
        CommandCase{"SendPBMessageAboveByte", "SendPBMessage(2,256)", kRcx, Mode::Send, false,
                    Err(kConstant, "SendPBMessage(2,256)")},
        CommandCase{"SendPBMessageRandomInvalid", "SendPBMessage(4,1)", kRcx, Mode::Send, false,
                    Err(kInvalidSource, "SendPBMessage(4,1)")},
        CommandCase{"SendPBMessageOnCyberMaster", "SendPBMessage(0,1)", kCyberMaster, Mode::Send,
                    false, Err("SendPBMessage(0,1)", kNotCm)},
        CommandCase{"ClearPBMessageInConsole", "ClearPBMessage()", kRcx, Mode::Console, false,
                    Err("ClearPBMessage()", " is not available in debug mode!")},
        CommandCase{"SelectDisplaySix",
                    "SelectDisplay(2,6)",
                    kRcx,
                    Mode::Console,
                    true,
                    "",
                    {"SelectDisplay(2,6)"}},
        CommandCase{"SelectDisplaySeven", "SelectDisplay(2,7)", kRcx, Mode::Send, false,
                    Err(kConstant, "SelectDisplay(2,7)")},
        CommandCase{"SelectDisplayTimerInvalid", "SelectDisplay(1,0)", kRcx, Mode::Send, false,
                    Err(kInvalidSource, "SelectDisplay(1,0)")},
        CommandCase{"PBBatteryInBody", "PBBattery()", kRcx, Mode::Program, false,
                    Err("PBBattery()", " is not a valid command during program download!")},
        CommandCase{"PBBatterySent", "PBBattery()", kRcx, Mode::Console, true, "", {"PBBattery()"}},
        CommandCase{
            "PBTurnOffSent", "PBTurnOff()", kCyberMaster, Mode::Console, true, "", {"PBTurnOff()"}},
        CommandCase{"TowerAndCableSent",
                    "TowerAndCableConnected()",
                    kRcx,
                    Mode::Console,
                    true,
                    "",
                    {"TowerAndCableConnected()"}},
        CommandCase{"PauseTooLong", "Pause(65001)", kRcx, Mode::Console, false,
                    Err("There is an invalid timer number in the command: ", "Pause(65001)",
                        "   (Max is 65000.) ")},
        CommandCase{"PauseNegative", "Pause(-1)", kRcx, Mode::Check, false,
                    Err("There is an invalid timer number in the command: ", "Pause(-1)",
                        "   (Max is 65000.) ")}),
    CaseName);

class OutputAnswerTest : public CommandFixture {};

// The tower's answer is ignored: TowerAlive succeeds and sets no error even when the fake reports
// no tower.
TEST_F(OutputAnswerTest, TowerAliveSucceedsWhateverTheTowerAnswers) {
  Use(kRcx, Mode::Console);
  brick.towerAnswer = false;
  EXPECT_TRUE(Run("TowerAlive()"));
  EXPECT_EQ(g.gsErrorText, "");
}

TEST_F(OutputAnswerTest, PBBatteryFailsOnZeroOrNoAnswer) {
  Use(kRcx, Mode::Console);
  // A battery reading of 0 counts as a failed download with the "ocurred" tail.
  brick.battery = 0;
  EXPECT_FALSE(Run("PBBattery()"));
  EXPECT_EQ(g.gsErrorText, Err("PBBattery()", " could not be downloaded.  An error has ocurred!"));
  brick.battery = 7000;
  // A failed call fails the run, and the next run succeeds and stores the reading in
  // giBatteryLevel.
  brick.failNext = true;
  EXPECT_FALSE(Run("PBBattery()"));
  EXPECT_TRUE(Run("PBBattery()"));
  EXPECT_EQ(g.giBatteryLevel, 7000) << "the reading is kept, as the brick panel's gauge keeps it";
}

TEST_F(OutputAnswerTest, OutputTailsSpellOccurredOrOcurredPerCommand) {
  Use(kRcx, Mode::Console);
  // The fake is given bare command names to refuse. On then gets the "occurred" tail, while
  // SetPower and SendPBMessage get "ocurred".
  brick.failing = {"On", "SetPower", "SendPBMessage"};
  EXPECT_FALSE(Run("On(0)"));
  EXPECT_EQ(g.gsErrorText, Err("On(0)", " could not be downloaded.  An error has occurred!"));
  EXPECT_FALSE(Run("SetPower(0,2,1)"));
  EXPECT_EQ(g.gsErrorText,
            Err("SetPower(0,2,1)", " could not be downloaded.  An error has ocurred!"));
  // SendPBMessage is run in Send mode.
  Use(kRcx, Mode::Send);
  EXPECT_FALSE(Run("SendPBMessage(0,1)"));
  EXPECT_EQ(g.gsErrorText,
            Err("SendPBMessage(0,1)", " could not be downloaded.  An error has ocurred!"));
}

TEST_F(OutputAnswerTest, PauseHoldsForItsTimeAndZeroEndsAtOnce) {
  Use(kRcx, Mode::Console);
  EXPECT_TRUE(Run("Pause(1500)"));
  // Pause(0) returns at once without recording a pause, so only the 1500 and 65000 pauses appear.
  // Pauses make no brick calls.
  EXPECT_TRUE(Run("Pause(0)"));
  EXPECT_TRUE(Run("Pause(65000)"));
  EXPECT_EQ(screen.pauses, (std::vector<uint32_t>{1500, 65000}));
  EXPECT_TRUE(brick.calls.empty());
  // In Check mode, a valid Pause succeeds without pausing, so the recorded list does not grow.
  Use(kRcx, Mode::Check);
  EXPECT_TRUE(Run("Pause(100)"));
  EXPECT_EQ(screen.pauses.size(), 2u);
}

}  // namespace
}  // namespace tolle::testing
