// Firmware download and unlock through PBBRICK: DownloadDone with 0 (system sound 2) or a
// code (the "Error: " box), and never a success for a transfer that broke off.
#include <cstdint>
#include <string>

#include "brick/link/link_messages.h"
#include "brick/link/pbbrick.h"
#include "link_fixture.h"
#include "srecord_file.h"
#include "support/temp_folder.h"

namespace tolle::link {
namespace {

// Fixture whose simulated brick starts with only its ROM, so each test begins from a brick that
// needs a firmware download. Tests that want firmware already present build their own SimTransport
// instead.
class FirmwareTest : public ::testing::Test {
 protected:
  FirmwareTest() : sim_(RomOnly()) {}

  testing::RecordingScreen screen_;
  // Built from RomOnly() in the constructor. Tests either hand it to PBBRICK directly or wrap it
  // in a FaultTransport first.
  SimTransport sim_;
  // Holds the S-record image files that WriteSRecordFile writes for the downloads.
  tolle::testing::TempFolder temp_;
};

TEST_F(FirmwareTest, DownloadThenUnlockStartsTheFirmware) {
  // PBBRICK drives the link returned by Spirit1 and reports progress and message boxes to screen_.
  PBBRICK brick(screen_, sim_);
  RcxLink& link = brick.Spirit1();
  ASSERT_TRUE(link.OpenLink());
  // Before the download the version text names only the ROM, which confirms the RomOnly setup.
  EXPECT_EQ(link.FirmwareVersion(), "ROM 3.01 / no firmware");
  const std::string file = WriteSRecordFile(temp_, 450);
  ASSERT_TRUE(link.DownloadFirmware(file));
  EXPECT_TRUE(screen_.boxes.empty());
  // DownloadDone(0) played system sound 2 on the brick.
  const auto& sounds = sim_.Brick().State().sounds;
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().sound, 2);
  // Progress is counted in image bytes, so a 450-byte file ends at 450 of 450.
  EXPECT_EQ(screen_.progressDone, 450);
  EXPECT_EQ(screen_.progressTotal, 450);

  // UnlockFirmware returns the brick's reply text. Only after the unlock does the simulated ROM
  // report the firmware as running.
  EXPECT_EQ(link.UnlockFirmware("Yue dwj wwa, pduh J wbeqr?"), "Just a bit off the block!");
  EXPECT_TRUE(sim_.Brick().FirmwareRunning());
}

TEST_F(FirmwareTest, BrickVanishingHalfWayIsReportedAsAnError) {
  FaultPlan plan;
  plan.vanishAfterBytes = 700;  // after the start, inside the image blocks
  FaultTransport faulty(sim_, plan);
  PBBRICK brick(screen_, faulty);
  RcxLink& link = brick.Spirit1();
  ASSERT_TRUE(link.OpenLink());
  const std::string file = WriteSRecordFile(temp_, 1000);
  // The download fails, and PBBRICK raises exactly one box titled with the program name, holding
  // "Error: " followed by the code.
  EXPECT_FALSE(link.DownloadFirmware(file));
  ASSERT_EQ(screen_.boxes.size(), 1u);
  EXPECT_EQ(screen_.boxes[0].title, text::kProgramName);
  EXPECT_EQ(screen_.boxes[0].text, "Error: 1");
  // Row 1 holds download blocks and column 11 failed messages, so a block that never got through
  // shows up there.
  EXPECT_GT((*link.GetLongTermRetransmitStatistics())[1][11], 0) << "the failed block is counted";
  // With the brick gone, the unlock gets no reply and returns an empty string.
  EXPECT_EQ(link.UnlockFirmware(""), "") << "no answer: empty text";
  EXPECT_FALSE(sim_.Brick().FirmwareRunning());
}

// A screen whose progress reports (or event rounds) press Cancel, as the progress window's
// button does from the events the link lets run.
struct CancellingScreen : testing::RecordingScreen {
  // Records the report first, then cancels once done reaches cancelAt. While link is still nullptr
  // the screen only records.
  void SetProgress(int64_t done, int64_t total) override {
    RecordingScreen::SetProgress(done, total);
    if (link != nullptr && done >= cancelAt) link->CancelTransfer();
  }
  // Cancels on every event round while cancelOnEvents is set, which can stop a transfer before any
  // progress is reported.
  void DoEvents() override {
    RecordingScreen::DoEvents();
    if (link != nullptr && cancelOnEvents) link->CancelTransfer();
  }
  RcxLink* link = nullptr;
  // INT64_MAX keeps the progress threshold out of reach, so no cancel happens by default.
  int64_t cancelAt = INT64_MAX;
  bool cancelOnEvents = false;
};

TEST_F(FirmwareTest, CancelPartWayLeavesTheRomAndANewDownloadWorks) {
  // A default SimTransport has firmware present. Cancelling part-way must still leave this brick
  // in its ROM without running firmware.
  SimTransport withFirmware;
  CancellingScreen screen;
  PBBRICK brick(screen, withFirmware);
  RcxLink& link = brick.Spirit1();
  screen.link = &link;
  ASSERT_TRUE(link.OpenLink());
  const std::string file = WriteSRecordFile(temp_, 1000);

  // Cancel once 200 of the 1,000 bytes are reported; the checks below allow progressDone anywhere
  // in [200, 1000).
  screen.cancelAt = 200;
  EXPECT_FALSE(link.DownloadFirmware(file));
  // The cause names a cancel that left the brick in its ROM, unlike kCancelledUnchanged for a
  // cancel before anything changed.
  EXPECT_EQ(link.LastError(), text::kCancelledInRom);
  EXPECT_TRUE(screen.boxes.empty()) << "a cancelled transfer raises no DownloadDone";
  EXPECT_GE(screen.progressDone, 200);
  EXPECT_LT(screen.progressDone, 1000) << "stopped part-way";
  EXPECT_FALSE(withFirmware.Brick().FirmwareRunning());
  EXPECT_EQ(link.FirmwareVersion(), "ROM 3.01 / no firmware");

  // Raising the threshold again lets a second download on the same link run to the end, showing
  // the cancel left nothing behind.
  screen.cancelAt = INT64_MAX;
  ASSERT_TRUE(link.DownloadFirmware(file)) << link.LastError();
  EXPECT_EQ(screen.progressDone, 1000);
  EXPECT_TRUE(screen.boxes.empty());
  EXPECT_EQ(withFirmware.Brick().State().sounds.back().sound, 2) << "DownloadDone(0)";
  EXPECT_TRUE(withFirmware.Brick().FirmwareRunning());
}

TEST_F(FirmwareTest, CancelDuringThePingChangesNothingAndACancelOutsideADownloadIsIgnored) {
  SimTransport withFirmware;
  CancellingScreen screen;
  PBBRICK brick(screen, withFirmware);
  RcxLink& link = brick.Spirit1();
  screen.link = &link;
  ASSERT_TRUE(link.OpenLink());
  const std::string file = WriteSRecordFile(temp_, 300);

  // Cancelling in the first event round stops the download during the ping, before any image byte
  // is sent: progress stays at 0 and the firmware keeps running.
  screen.cancelOnEvents = true;
  EXPECT_FALSE(link.DownloadFirmware(file));
  EXPECT_EQ(link.LastError(), text::kCancelledUnchanged);
  EXPECT_TRUE(withFirmware.Brick().FirmwareRunning());
  EXPECT_EQ(screen.progressDone, 0);

  screen.cancelOnEvents = false;
  link.CancelTransfer();  // no download runs: nothing to stop, nothing remembered
  EXPECT_TRUE(link.DownloadFirmware(file)) << link.LastError();
}

TEST_F(FirmwareTest, UnreadableFileSendsNothing) {
  PBBRICK brick(screen_, sim_);
  ASSERT_TRUE(brick.Spirit1().OpenLink());
  // The path cannot be read. RequestsHandled staying at 0 shows the file is read before anything
  // is sent to the brick.
  EXPECT_FALSE(brick.Spirit1().DownloadFirmware("/nonexistent/firmware.srec"));
  EXPECT_EQ(sim_.Brick().RequestsHandled(), 0u);
  EXPECT_TRUE(screen_.boxes.empty()) << "no transfer began, so none ended";
}

TEST_F(FirmwareTest, DownloadDoneShowsTheCodeAsADigit) {
  PBBRICK brick(screen_, sim_);
  ASSERT_TRUE(brick.Spirit1().OpenLink());
  // Called directly with code 3. A nonzero code raises an OK box with "Error: " and the code
  // written as a digit.
  brick.DownloadDone(3, 0);
  ASSERT_EQ(screen_.boxes.size(), 1u);
  EXPECT_EQ(screen_.boxes[0].text, "Error: 3");
  EXPECT_EQ(screen_.boxes[0].buttons, MessageButtons::Ok);
}

}  // namespace
}  // namespace tolle::link
