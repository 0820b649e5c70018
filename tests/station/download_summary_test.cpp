/*
 * Checks the download summary text, the byte count of a program's bodies, and when the status line
 * appears. The line names the file if there is one, the port and the brick kind, and the time to
 * one decimal. Each body is counted once, by its last version. A status line is returned only when
 * the brick answered, sending started and every line was valid. Any other outcome gives no line.
 */
#include "station/download_summary.h"

#include <gtest/gtest.h>

namespace tolle::station {
namespace {

using BodyKind = protocol::Assembler::BodyKind;

TEST(DownloadSummary, OneLineOfWhatWentWhere) {
  using namespace std::chrono_literals;
  // An empty file name leaves the name out of the sentence, and 2.14 s is shown as "2.1 s".
  EXPECT_EQ(DownloadSummary("", "COM1", BrickKind::kRcx, 312, 2.14s),
            "Downloaded to COM1 (RCX): 312 bytes in 2.1 s");
  // The port text is used exactly as given, and 0.04 s rounds down to "0.0 s".
  EXPECT_EQ(DownloadSummary("a.rcp", "COM2 at /dev/ttyS0", BrickKind::kCyberMaster, 0, 0.04s),
            "Downloaded a.rcp to COM2 at /dev/ttyS0 (CyberMaster): 0 bytes in 0.0 s");
}

// A body sent twice (a task defined again) is on the brick once, as its last version.
TEST(DownloadSummary, EachBodyCountsOnceAsItsLastVersion) {
  // Bodies are told apart by kind and number, so task 0 and sub 0 are separate bodies.
  const std::vector<link::RcxLink::SentBody> bodies = {
      {BodyKind::kTask, 0, {1, 2, 3, 4, 5}, {}},
      {BodyKind::kSub, 0, {1, 2}, {}},
      {BodyKind::kTask, 0, {1, 2, 3}, {}},
      {BodyKind::kTask, 1, {1}, {}},
  };
  // Task 0's last version has 3 bytes, sub 0 has 2 and task 1 has 1, so the total is 3 + 2 + 1 = 6
  // and not the 11 bytes that were sent.
  EXPECT_EQ(ProgramBytes(bodies), 6u);
  EXPECT_EQ(ProgramBytes({}), 0u);
}

// Only a download that sent the whole program has a line; the others have said why already.
TEST(DownloadSummary, TheStatusLineIsForADownloadThatWentThrough) {
  using namespace std::chrono_literals;
  StationSettings settings;
  // Port index 2 is shown as "COM3" in the expected line below.
  settings.giComPort = 2;
  settings.giBrickType = kRcx;
  const struct {
    const char* name;
    bool answered;
    bool started;
    bool valid;
    bool shown;
  } cases[] = {
      {"sent whole", true, true, true, true},
      {"no brick", false, false, false, false},
      {"errors in the check", true, false, false, false},
      {"a line refused while sending", true, true, false, false},
  };
  // Each case fills a fresh outcome, so no flag carries over from the case before it.
  for (const auto& c : cases) {
    DownloadOutcome outcome;
    outcome.brickAnswered = c.answered;
    outcome.sendingStarted = c.started;
    outcome.allLinesValid = c.valid;
    const auto status = DownloadStatus(outcome, settings, 312, 2.1s);
    EXPECT_EQ(status.has_value(), c.shown) << c.name;
    if (status) {
      EXPECT_EQ(*status, "Downloaded to COM3 (RCX): 312 bytes in 2.1 s");
    }
  }
  DownloadOutcome sent;
  sent.brickAnswered = sent.sendingStarted = sent.allLinesValid = true;
  // Default settings give "COM1" and "CyberMaster", and 0.02 s is shown as "0.0 s".
  EXPECT_EQ(DownloadStatus(sent, StationSettings{}, 0, 0.02s),
            "Downloaded to COM1 (CyberMaster): 0 bytes in 0.0 s");
}

}  // namespace
}  // namespace tolle::station
