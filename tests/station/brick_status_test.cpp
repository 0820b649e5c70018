// The brick panel's decisions: the battery gauge, the firmware label, the brick settings
// window's checks and calls, the unlock phrase setting, and the transfer progress text.
#include "station/brick_status.h"

#include <gtest/gtest.h>

#include <fstream>

#include "station/station.h"
#include "station/transfer_progress.h"
#include "support/temp_folder.h"

namespace tolle::station {
namespace {

using tolle::testing::TempFolder;

// Readings such as 9000 and 10000 pass through. 0, no answer and values outside the gauge give
// nullopt.
TEST(BrickStatusTest, BatteryReadingsTheGaugeCanShow) {
  EXPECT_EQ(BatteryGaugeValue(int16_t{9000}), 9000);
  EXPECT_EQ(BatteryGaugeValue(int16_t{10000}), 10000);
  EXPECT_EQ(BatteryGaugeValue(int16_t{0}), std::nullopt) << "0 is a failed reading";
  EXPECT_EQ(BatteryGaugeValue(std::nullopt), std::nullopt) << "no answer";
  EXPECT_EQ(BatteryGaugeValue(int16_t{-5}), std::nullopt) << "outside the gauge";
  EXPECT_EQ(BatteryGaugeValue(int16_t{10001}), std::nullopt) << "outside the gauge";
}

// FirmwareLabel shows ERROR for an empty version, and WatchLabel pads to four digits (930 becomes
// 0930). InfraredOption maps both 1 and -1 to option 1.
TEST(BrickStatusTest, FirmwareLabelAndWatchLabel) {
  EXPECT_EQ(FirmwareLabel("ROM 3.01 / firmware 3.09"), "ROM 3.01 / firmware 3.09");
  EXPECT_EQ(FirmwareLabel(""), "ERROR");
  EXPECT_EQ(WatchLabel(930), "0930");
  EXPECT_EQ(WatchLabel(0), "0000");
  EXPECT_EQ(WatchLabel(2359), "2359");
  EXPECT_EQ(InfraredOption(0), 0);
  EXPECT_EQ(InfraredOption(1), 1);
  EXPECT_EQ(InfraredOption(-1), 1);
}

// time is HHMM text and minutes is the power-off delay. calls holds hours, minutes, a flag that is
// 1 when shortRange is set, and the power-off minutes.
struct SettingsCase {
  const char* name;
  const char* time;
  const char* minutes;
  bool shortRange;
  BrickSettingsError error;
  BrickSettingsCalls calls;
};

class BrickSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// calls is compared only when no error is expected, because a failed check names no calls.
TEST_P(BrickSettingsTest, ChecksInOrderThenNamesTheCalls) {
  const SettingsCase& c = GetParam();
  const BrickSettingsCheck check = CheckBrickSettings(c.time, c.minutes, c.shortRange);
  EXPECT_EQ(check.error, c.error);
  if (c.error == BrickSettingsError::kNone) {
    EXPECT_EQ(check.calls, c.calls);
  }
}

using E = BrickSettingsError;
// The time needs at least four characters, hours below 24 and minutes below 60. The power-off
// delay must be 0 to 255, and empty counts as 0. For example, "12345" gives hours 12 and minutes
// 45.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrickSettingsTest,
    ::testing::Values(
        SettingsCase{"midnight_never_off", "0000", "0", true, E::kNone, {0, 0, 1, 0}},
        SettingsCase{"last_minute_long_range", "2359", "255", false, E::kNone, {23, 59, 0, 255}},
        SettingsCase{"empty_power_off_is_never", "1230", "", true, E::kNone, {12, 30, 1, 0}},
        // A longer entry: the first two characters are hours, the last two minutes.
        SettingsCase{"five_digits", "12345", "10", true, E::kNone, {12, 45, 1, 10}},
        SettingsCase{"minutes_60", "2360", "10", true, E::kTime, {}},
        SettingsCase{"hours_24", "2400", "10", true, E::kTime, {}},
        SettingsCase{"three_characters", "123", "10", true, E::kTime, {}},
        SettingsCase{"empty_time", "", "10", true, E::kTime, {}},
        // The time is checked first: both wrong tells of the time.
        SettingsCase{"time_before_power_off", "2360", "256", true, E::kTime, {}},
        SettingsCase{"power_off_256", "1200", "256", true, E::kPowerOff, {}},
        SettingsCase{"power_off_huge", "1200", "99999999999999999999", true, E::kPowerOff, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Leading zeros do not hide a large value: "0000999" is 999, which is over 255. Empty is not too
// large.
TEST(BrickStatusTest, LeavingThePowerOffBoxAbove255IsTold) {
  EXPECT_FALSE(PowerOffTooLarge("255"));
  EXPECT_FALSE(PowerOffTooLarge(""));
  EXPECT_TRUE(PowerOffTooLarge("256"));
  EXPECT_TRUE(PowerOffTooLarge("0000999"));
}

// With no BRICK.CFG, Load reports no problems and the default phrase is used. An UnlockPhrase=
// line replaces the default, and a later Load on a file without that line goes back to the
// default.
TEST(BrickStatusTest, UnlockPhraseIsASettingWithTheKnownDefault) {
  TempFolder folder;
  Station station{Paths(folder.path())};
  EXPECT_TRUE(station.Load().empty());
  EXPECT_EQ(station.UnlockPhrase(), "Yue dwj wwa, pduh J wbeqr?");
  EXPECT_EQ(station.UnlockPhrase().size(), 26u);

  std::ofstream(folder.File("BRICK.CFG"), std::ios::binary)
      << "Other=1\r\nUnlockPhrase=Open, sesame\r\n";
  EXPECT_TRUE(station.Load().empty());
  EXPECT_EQ(station.UnlockPhrase(), "Open, sesame");

  std::ofstream(folder.File("BRICK.CFG"), std::ios::binary) << "Other=1\n";
  station.Load();
  EXPECT_EQ(station.UnlockPhrase(), "Yue dwj wwa, pduh J wbeqr?") << "no line: the default";
}

// A folder in place of BRICK.CFG cannot be read, so the default phrase is returned and the problem
// text names the file.
TEST(BrickStatusTest, AnUnreadableOptionsFileIsReportedAndTheDefaultKept) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "BRICK.CFG");
  std::string problem;
  EXPECT_EQ(ReadUnlockPhrase(folder.path() / "BRICK.CFG", &problem), "Yue dwj wwa, pduh J wbeqr?");
  EXPECT_NE(problem.find("BRICK.CFG"), std::string::npos) << problem;
}

// Only the well-formed S-record file gives an empty problem. Plain text, a bad checksum, a missing
// file, a folder and a file over kMaxFirmwareFileBytes each give a problem.
TEST(BrickStatusTest, FirmwareFileProblemsAreFoundBeforeTheBrickIsAsked) {
  TempFolder folder;
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder.File(name), std::ios::binary) << text;
    return folder.path() / name;
  };
  EXPECT_EQ(FirmwareFileProblem(write("good.srec",
                                      "S1058000AABB15\nS9038000"
                                      "7C\n")),
            "");
  EXPECT_NE(FirmwareFileProblem(write("text.txt", "hello\n")), "");
  EXPECT_NE(FirmwareFileProblem(write("bad.srec", "S1058000AABB14\n")), "") << "checksum";
  EXPECT_NE(FirmwareFileProblem(folder.path() / "missing.srec"), "");
  EXPECT_NE(FirmwareFileProblem(folder.path()), "") << "a folder";
  EXPECT_NE(FirmwareFileProblem(write("big.srec", std::string(kMaxFirmwareFileBytes + 1, 'S'))),
            "");
}

// Update takes bytes sent, the total and a time in milliseconds. The pace is measured from the
// first report, so the second report at 6000 ms covers 5 s.
TEST(TransferProgressTest, BytesThenTimeLeftAtThePaceSoFar) {
  TransferProgress progress;
  EXPECT_EQ(progress.Text(), "0 of 0 bytes sent");
  progress.Update(200, 16000, 1000);
  EXPECT_EQ(progress.SecondsLeft(), std::nullopt) << "one report gives no pace";
  EXPECT_EQ(progress.Text(), "200 of 16000 bytes sent");
  // 1000 bytes in 5 s: 200 B/s, 14800 bytes left -> 74 s.
  progress.Update(1200, 16000, 6000);
  EXPECT_EQ(progress.SecondsLeft(), 74);
  EXPECT_EQ(progress.Text(), "1200 of 16000 bytes sent, about 1:14 left");
  // A part of a second left rounds up.
  progress.Update(15900, 16000, 79500);
  // From the first report, 15700 bytes in 78.5 s is 200 B/s, so the last 100 bytes take 0.5 s,
  // which rounds up to 1.
  EXPECT_EQ(progress.SecondsLeft(), 1);
  progress.Update(16000, 16000, 80000);
  EXPECT_EQ(progress.SecondsLeft(), 0);
  // Once every byte is sent, the text shows no time left.
  EXPECT_EQ(progress.Text(), "16000 of 16000 bytes sent");
  progress.Reset();
  progress.Update(200, 400, 0);
  EXPECT_EQ(progress.SecondsLeft(), std::nullopt) << "a new transfer measures afresh";
}

// Minutes do not roll over into hours (4500 s is 75:00), and a negative count shows as 0:00.
TEST(TransferProgressTest, MinutesSeconds) {
  EXPECT_EQ(MinutesSeconds(0), "0:00");
  EXPECT_EQ(MinutesSeconds(61), "1:01");
  EXPECT_EQ(MinutesSeconds(4500), "75:00");
  EXPECT_EQ(MinutesSeconds(-3), "0:00");
}

}  // namespace
}  // namespace tolle::station
