/*
 * Tests the command-argument validators. Each one is called with a Language built over shared
 * Globals, a RecordingScreen and a FakeBrick. The test checks both the boolean it returns and the
 * error text it leaves in g.gsErrorText. A table of RangeCase rows drives most validators through
 * values that must pass and values that must fail, with the brick type set for each row. Separate
 * tests cover messages with extra detail, where errors are shown, the define table, file names
 * that the check creates on disk, and the datalog range check, which talks to the brick through a
 * fixed sequence of calls.
 */
#include "language/validators.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/fake_brick.h"
#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle {
namespace {

// Each test gets a fresh Globals, screen and brick, so error text, brick type and recorded calls
// never leak from one test to the next.
class ValidatorsTest : public ::testing::Test {
 protected:
  // Validators append the current line to their messages, which is why every expected error below
  // contains Cmd(x).
  ValidatorsTest() { g.gsCurLine = "Cmd(x)"; }

  Globals g;
  testing::RecordingScreen screen;
  testing::FakeBrick brick;
  // lang must stay declared after g, screen and brick: members are built in declaration order, and
  // Language takes references to all three.
  Language lang{g, screen, brick};
};

using Validator = std::function<bool(Language&, std::string_view)>;

// One validator row: each value in good must return true and leave no error text; each value in
// bad must return false and leave message, then the current line, then CR LF.
struct RangeCase {
  const char* name;
  Validator check;
  // Copied into g.giBrickType before the row runs, because some limits differ between kRcx and
  // kCyberMaster (sensor mode 7 versus 4, task 9 versus 3, sub 7 versus 3).
  int16_t brickType;
  std::vector<const char*> good;
  std::vector<const char*> bad;
  const char* message;
};

TEST_F(ValidatorsTest, RangesAndMessages) {
  // Binds a validator's two trailing bool flags so it fits the two-argument Validator type; for
  // example flags(CheckConstant, true, false) calls CheckConstant(l, s, true, false).
  auto flags = [](auto f, bool a, bool b) {
    return [f, a, b](Language& l, std::string_view s) { return f(l, s, a, b); };
  };
  // The same binding for validators that take a single flag, such as CheckSmallConstant,
  // CheckTime, CheckWatchValue and CheckRetries.
  auto flag = [](auto f, bool a) {
    return [f, a](Language& l, std::string_view s) { return f(l, s, a); };
  };
  // Values are read as numbers and mostly rounded: constant accepts 32767.4 but refuses 32767.6,
  // and the variable row accepts -0.4 but refuses 31.6, while the timer row refuses 3.5 because it
  // compares unrounded. Text with no number, such as "" or "x", reads as 0, so it passes wherever
  // 0 is in range. With both flags, CheckConstant refuses nothing tested. CheckMotorList gives a
  // separate message for "0120", which has four IDs, instead of the invalid-ID message.
  const RangeCase cases[] = {
      {"constant",
       flags(CheckConstant, false, false),
       kRcx,
       {"-32767", "32767", "32767.4", "", "x"},
       {"-32768", "32767.6", "99999999999"},
       "There is an invalid constant in the command: "},
      {"positive constant",
       flags(CheckConstant, true, false),
       kRcx,
       {"1", "32767"},
       {"0", "0.5", "32768"},
       "There is an invalid constant in the command: "},
      {"byte constant",
       flags(CheckConstant, false, true),
       kRcx,
       {"0", "255"},
       {"-1", "255.5"},
       "There is an invalid constant in the command: "},
      {"any constant",
       flags(CheckConstant, true, true),
       kRcx,
       {"-99999", "99999"},
       {},
       "There is an invalid constant in the command: "},
      {"small constant",
       flag(CheckSmallConstant, false),
       kRcx,
       {"0", "7"},
       {"-1", "8", "7.5"},
       "There is an invalid constant in the command: "},
      {"small constant up to 6",
       flag(CheckSmallConstant, true),
       kRcx,
       {"6"},
       {"7"},
       "There is an invalid constant in the command: "},
      {"random",
       flags(CheckRandomConstant, false, false),
       kRcx,
       {"1", "32767"},
       {"0", "32768"},
       "There is an invalid random constant in the command: "},
      {"random byte",
       flags(CheckRandomConstant, true, false),
       kRcx,
       {"1", "255"},
       {"0", "256"},
       "There is an invalid random constant in the command: "},
      {"random small",
       flags(CheckRandomConstant, false, true),
       kRcx,
       {"0", "7"},
       {"8"},
       "There is an invalid random constant in the command: "},
      {"variable rounds",
       CheckVarNumber,
       kRcx,
       {"0", "31", "31.4", "-0.4"},
       {"31.6", "-1", "32"},
       "There is an invalid variable number in the command: "},
      {"timer compares unrounded",
       CheckTimerNumber,
       kRcx,
       {"0", "3"},
       {"3.5", "4", "-1"},
       "Invalid timer number in command: "},
      {"sensor", CheckSensorNumber, kRcx, {"0", "2"}, {"3"}, "Invalid sensor number in command: "},
      {"sensor type", CheckSensorType, kRcx, {"0", "4"}, {"5"}, "Invalid sensor type in command: "},
      {"sensor mode rcx",
       CheckSensorMode,
       kRcx,
       {"0", "5", "7"},
       {"8"},
       "Invalid sensor mode for RCX in command: "},
      {"sensor mode cybermaster",
       CheckSensorMode,
       kCyberMaster,
       {"0", "4"},
       {"5"},
       "Invalid sensor mode for Cybermaster in command: "},
      {"sensor slope",
       CheckSensorSlope,
       kRcx,
       {"0", "31"},
       {"32"},
       "Invalid sensor slope in command: "},
      {"tacho",
       CheckTachoNumber,
       kRcx,
       {"0", "1"},
       {"2"},
       "Invalid tacho counter number in command: "},
      {"motor current",
       CheckMotorCurrentNumber,
       kRcx,
       {"2"},
       {"1", "3"},
       "Invalid motor current number in command: "},
      {"agc", CheckAGCNumber, kRcx, {"0"}, {"1"}, "Invalid AGC number in command: "},
      {"pbmessage",
       CheckPBMessageNumber,
       kRcx,
       {"0", ""},
       {"1"},
       "Invalid PBMessage number in command: "},
      {"watch", CheckWatchNumber, kRcx, {"0"}, {"1"}, "Invalid watch number in command: "},
      {"task rcx",
       CheckTaskNumber,
       kRcx,
       {"0", "9"},
       {"10"},
       "Invalid task number for RCX in command: "},
      {"task cybermaster",
       CheckTaskNumber,
       kCyberMaster,
       {"0", "3"},
       {"4", "9"},
       "Invalid task number for Cybermaster in command: "},
      {"sub rcx",
       CheckSubNumber,
       kRcx,
       {"0", "7"},
       {"8"},
       "Invalid sub number for RCX in command: "},
      {"sub cybermaster",
       CheckSubNumber,
       kCyberMaster,
       {"3"},
       {"4"},
       "Invalid sub number for Cybermaster in command: "},
      {"program",
       CheckProgramNumber,
       kRcx,
       {"0", "4"},
       {"5"},
       "Invalid program number in command: "},
      {"relop", CheckRelOp, kRcx, {"0", "3"}, {"4"}, "Invalid relop number in command: "},
      {"time",
       flag(CheckTime, false),
       kRcx,
       {"1", "255"},
       {"0", "256"},
       "Invalid time number in command: "},
      {"time with zero",
       flag(CheckTime, true),
       kRcx,
       {"0"},
       {"-1"},
       "Invalid time number in command: "},
      {"frequency",
       CheckFrequency,
       kRcx,
       {"1", "20000"},
       {"0", "20001"},
       "Invalid frequency number in command: "},
      {"system sound",
       CheckSystemSound,
       kRcx,
       {"0", "5"},
       {"6"},
       "Invalid system sound number in command: "},
      {"tx", CheckTxNumber, kRcx, {"0", "1"}, {"2"}, "Invalid TX number in command: "},
      {"hours",
       flag(CheckWatchValue, false),
       kRcx,
       {"0", "23"},
       {"24"},
       "Invalid hour value in command: "},
      {"minutes",
       flag(CheckWatchValue, true),
       kRcx,
       {"59"},
       {"60"},
       "Invalid minutes value in command: "},
      {"immediate retries",
       flag(CheckRetries, false),
       kRcx,
       {"0", "32767"},
       {"-1", "32768"},
       "There is an invalid immediate retry constant in the command: "},
      {"download retries",
       flag(CheckRetries, true),
       kRcx,
       {"1"},
       {"0"},
       "There is an invalid download retry constant in the command: "},
      {"file option",
       CheckFileOption,
       kRcx,
       {"NEW", "newline", "Append", "APPENDLINE"},
       {"OLD", "", "NEW "},
       "Invalid option in command: "},
      {"log option",
       CheckLogOption,
       kRcx,
       {"all", "VALUE"},
       {"SOME"},
       "Invalid log option in command: "},
      {"digits", CheckDigits, kRcx, {"0123", ""}, {"-1", "1.0"}, "Invalid variable in command: "},
      {"define value",
       CheckDefineValue,
       kRcx,
       {"12", "-", "1-2", ""},
       {"1.5", "A"},
       "Non-numerical defined number in command: "},
      {"motor ids",
       CheckMotorList,
       kRcx,
       {"", "0", "012", "210"},
       {"3", "0a"},
       "There is an invalid motor ID in the command: "},
      {"motor amount",
       CheckMotorList,
       kRcx,
       {},
       {"0120"},
       "There is an invalid amount of motor IDs in the command: "},
  };
  // The brick type is set anew for every row, because it stays in g after the row ends.
  for (const RangeCase& c : cases) {
    g.giBrickType = c.brickType;
    for (const char* value : c.good) {
      // Cleared before every call because the whole text is compared; a message left by the
      // previous value would make a good value look as if it failed.
      g.gsErrorText.clear();
      EXPECT_TRUE(c.check(lang, value)) << c.name << ": " << value;
      EXPECT_EQ(g.gsErrorText, "") << c.name << ": " << value;
    }
    for (const char* value : c.bad) {
      g.gsErrorText.clear();
      EXPECT_FALSE(c.check(lang, value)) << c.name << ": " << value;
      // For example, the variable row with "32" must leave "There is an invalid variable number in
      // the command: Cmd(x)" followed by CR LF.
      EXPECT_EQ(g.gsErrorText, std::string(c.message) + "Cmd(x)\r\n") << c.name << ": " << value;
    }
  }
}

// Some messages carry detail after the command text. CheckPauseTime allows at most 65000 and still
// accepts 65000.4, so the value is rounded before the comparison.
TEST_F(ValidatorsTest, MessagesWithATail) {
  EXPECT_FALSE(CheckPauseTime(lang, "65001"));
  EXPECT_EQ(g.gsErrorText,
            "There is an invalid timer number in the command: Cmd(x)   (Max is 65000.) \r\n");
  g.gsErrorText.clear();
  EXPECT_TRUE(CheckPauseTime(lang, "65000.4"));

  // Both values are judged together, and the flag changes what passes: with true, ("0","8") and
  // ("-7.6","0") are refused, while with false ("-7","8") is accepted.
  EXPECT_FALSE(CheckDriveNumbers(lang, "0", "8", true));
  EXPECT_TRUE(CheckDriveNumbers(lang, "-7", "8", false));
  EXPECT_FALSE(CheckDriveNumbers(lang, "-7.6", "0", true));
}

// With gbDebugConsole off, the message goes to screen.errorResults and no box opens; with it on,
// the same text appears in one exclamation box titled Program Flow Error.
TEST_F(ValidatorsTest, ReportsToTheResultsOrTheConsoleBox) {
  CheckVarNumber(lang, "99");
  EXPECT_EQ(screen.errorResults, "There is an invalid variable number in the command: Cmd(x)\r\n");
  EXPECT_TRUE(screen.boxes.empty());

  g.gbDebugConsole = true;
  // Cleared so that the box text can be compared against a single message.
  g.gsErrorText.clear();
  CheckVarNumber(lang, "99");
  ASSERT_EQ(screen.boxes.size(), 1u);
  EXPECT_EQ(screen.boxes[0].title, "Program Flow Error");
  EXPECT_EQ(screen.boxes[0].text, "There is an invalid variable number in the command: Cmd(x)\r\n");
  EXPECT_EQ(screen.boxes[0].icon, MessageIcon::Exclamation);
}

TEST_F(ValidatorsTest, DefineTable) {
  g.gDefines[3] = {"Speed", "5"};
  // Names are compared without regard to case: SPEED matches Speed in slot 3, while SPEEDX is a
  // new name and passes.
  EXPECT_FALSE(CheckDuplicateDefine(lang, "SPEED"));
  EXPECT_EQ(g.gsErrorText, "Duplicate defined name in command: Cmd(x)\r\n");
  EXPECT_TRUE(CheckDuplicateDefine(lang, "SPEEDX"));

  // FindFreeDefine stores the first free slot in giFreeDefine. Slot 0 is free here although slot 3
  // is taken; once every slot is filled except 57, slot 57 is chosen.
  ASSERT_TRUE(FindFreeDefine(lang));
  EXPECT_EQ(g.giFreeDefine, 0);
  for (auto& d : g.gDefines) d = {"N", "1"};
  g.gDefines[57] = {};
  ASSERT_TRUE(FindFreeDefine(lang));
  EXPECT_EQ(g.giFreeDefine, 57);

  g.gDefines[57] = {"", "1"};  // a slot is free only when both strings are empty
  g.gsErrorText.clear();
  // With no free slot the call fails, and its message names the 100-slot maximum and ends without
  // the CR LF that the validator messages carry.
  EXPECT_FALSE(FindFreeDefine(lang));
  EXPECT_EQ(g.gsErrorText,
            "Maximum user-defined variables reached.  The maximum is 100.   Cmd(x) is in error.");
}

TEST_F(ValidatorsTest, FileNameCreatesTheFileForAppending) {
  testing::TempFolder temp;
  const auto& dir = temp.path();
  const auto file = dir / "out.dat";
  // Removed first so that the test proves the check itself creates the file.
  std::filesystem::remove(file);
  // The file is opened for appending, so a missing file is created empty; a path inside a missing
  // folder, an empty name and a name with a NUL are all refused.
  EXPECT_TRUE(CheckFileName(lang, file.string()));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);

  EXPECT_FALSE(CheckFileName(lang, (dir / "missing" / "out.dat").string()));
  EXPECT_EQ(g.gsErrorText, "Invalid filename in command: Cmd(x)\r\n");
  EXPECT_FALSE(CheckFileName(lang, ""));
  // The explicit length keeps the middle NUL inside the view, where a plain C string would be cut
  // at it.
  EXPECT_FALSE(CheckFileName(lang, std::string_view("a\0b", 3)));
}

TEST_F(ValidatorsTest, DatalogRangeAsksTheBrick) {
  // The third field of the first entry, 40 here, is the datalog size that the From and Size values
  // are compared with; From 40 with Size 40 still passes.
  const std::vector<DatalogEntry> size40{{0, 0, 40}};
  brick.datalog = size40;
  // Port 2 appears as BrickComPort(3), because the port is passed one higher. For kRcx the kind
  // and link type are set before OpenLink, then the brick's liveness is checked, then entries 0 to
  // 1 are uploaded.
  g.giComPort = 2;
  g.giBrickType = kRcx;
  EXPECT_TRUE(CheckDatalogRange(lang, "40", "40"));
  EXPECT_EQ(brick.calls,
            (std::vector<std::string>{"BrickComPort(3)", "BrickKind(1)", "BrickLinkType(0)",
                                      "OpenLink()", "IsBrickAlive()", "UploadDatalog(0,1)"}));

  // alive drives brick.alive and answers false makes UploadDatalog fail. The rows show the order
  // of the checks: a missing brick, then a failed or empty upload, then Size (41 with 41 reports
  // Size, not From), then From.
  struct Case {
    const char* name;
    bool alive;
    bool answers;
    std::vector<DatalogEntry> datalog;
    const char* from;
    const char* size;
    const char* error;
  };
  const Case cases[] = {
      {"no brick", false, true, size40, "1", "1",
       "Brick cannot be located!  The brick must be online to check the syntax of Cmd(x).\r\n"},
      {"no answer", true, false, size40, "1", "1",
       "Error retrieving datalog for syntax check on command: Cmd(x).\r\n"},
      {"empty answer", true, true, std::vector<DatalogEntry>{}, "1", "1",
       "Error retrieving datalog for syntax check on command: Cmd(x).\r\n"},
      {"size too large", true, true, size40, "41", "41",
       "Invalid Size in command: Cmd(x)   Inputted Size is larger than the current datalog "
       "size.\r\n"},
      {"from too large", true, true, size40, "41", "1",
       "Invalid From in command: Cmd(x)  The inputted From value is greater than the datalog "
       "area.\r\n"},
  };
  for (const Case& c : cases) {
    brick.alive = c.alive;
    // Cleared on every row so the refusal set for the no answer row does not carry over to later
    // rows.
    brick.failing.clear();
    if (!c.answers) brick.failing.insert("UploadDatalog");
    brick.datalog = c.datalog;
    g.gsErrorText.clear();
    EXPECT_FALSE(CheckDatalogRange(lang, c.from, c.size)) << c.name;
    EXPECT_EQ(g.gsErrorText, c.error) << c.name;
  }

  // Calls are cleared so that the list holds only this run.
  brick.calls.clear();
  brick.alive = true;
  brick.failing.clear();
  brick.datalog = size40;
  g.giBrickType = kCyberMaster;  // the kind properties are left as they stand
  CheckDatalogRange(lang, "1", "1");
  EXPECT_EQ(brick.calls, (std::vector<std::string>{"BrickComPort(3)", "OpenLink()",
                                                   "IsBrickAlive()", "UploadDatalog(0,1)"}));
}

}  // namespace
}  // namespace tolle
