// The memory map as the window shows it, for both kinds of brick, full and short; the
// memory-map button's sequence; the statistics window's rows.
#include "station/memory_map.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "shared/globals.h"
#include "station/retransmit_view.h"
#include "support/fake_brick.h"
#include "support/recording_screen.h"

namespace tolle::station {
namespace {

using testing::FakeBrick;
using testing::RecordingScreen;

// A map answer: the error code, then figures 100, 101, ... for `count` positions.
std::vector<int16_t> Answer(int16_t code, size_t count) {
  // Position 0 holds the code and position k from 1 up holds 99 + k, so each figure shows where it
  // came from.
  std::vector<int16_t> map(count + 1);
  std::iota(map.begin() + 1, map.end(), int16_t{100});
  map[0] = code;
  return map;
}

// The figures of a range label, line by line.
std::vector<std::vector<std::string>> Rows(const std::string& label) {
  // Splits into lines and then into words, dropping the column spacing so that only the figures
  // are compared.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(label);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    rows.emplace_back();
    for (std::string word; words >> word;) rows.back().push_back(word);
  }
  return rows;
}

// For 94 figures the RCX view has 5 rows of 8 subroutines (100 to 139), then 5 rows of 10 tasks
// (140 to 189), then log, current log, memory used and memory top as 190 to 193; the bar takes the
// last two.
TEST(MemMapView, FullRcxMap) {
  const MemMapView view = ViewMemMap(Answer(1, 94), BrickKind::kRcx);
  EXPECT_EQ(view.errorCode, "1");
  EXPECT_TRUE(view.rcx);
  const auto subs = Rows(view.sub1);
  ASSERT_EQ(subs.size(), 5U);  // one line per program slot
  for (const auto& row : subs) EXPECT_EQ(row.size(), 8U);
  EXPECT_EQ(subs[1][0], "108");  // slot 1, subroutine 0 is k = 8
  const auto jobs = Rows(view.job1);
  ASSERT_EQ(jobs.size(), 5U);
  for (const auto& row : jobs) EXPECT_EQ(row.size(), 10U);
  EXPECT_EQ(jobs[0][0], "140");
  EXPECT_EQ(jobs[4][9], "189");
  EXPECT_EQ(view.log, "190");
  EXPECT_EQ(view.currentLog, "191");
  EXPECT_EQ(view.memUsed, "192");
  EXPECT_EQ(view.memTop, "193");
  EXPECT_EQ(*view.barUsed, 192);
  EXPECT_EQ(*view.barTop, 193);
  EXPECT_TRUE(view.sub2.empty() && view.cyberUsed.empty());
  // Each figure starts under its column heading.
  EXPECT_EQ(view.sub1.find("101"), MemMapHeadings(8).find('1'));
}

// For 12 figures the CyberMaster view has 4 subroutines (100 to 103) and 5 tasks (104 to 108),
// skips 109, and shows used and top as 110 and 111.
TEST(MemMapView, CyberMasterMap) {
  const MemMapView view = ViewMemMap(Answer(1, 12), BrickKind::kCyberMaster);
  EXPECT_FALSE(view.rcx);
  EXPECT_EQ(Rows(view.sub2), (std::vector<std::vector<std::string>>{{"100", "101", "102", "103"}}));
  EXPECT_EQ(Rows(view.job2),
            (std::vector<std::vector<std::string>>{{"104", "105", "106", "107", "108"}}));
  EXPECT_EQ(view.cyberUsed, "110");  // position 9 is not shown
  EXPECT_EQ(view.cyberTop, "111");
  EXPECT_TRUE(view.sub1.empty() && view.memUsed.empty() && view.log.empty());
}

// 43 figures fill all 40 subroutine places and only 3 task places; every field the answer does not
// reach stays empty, with no bar.
TEST(MemMapView, ShortMapFillsWhatItReaches) {
  const MemMapView view = ViewMemMap(Answer(1, 43), BrickKind::kRcx);
  EXPECT_EQ(Rows(view.sub1).size(), 5U);
  EXPECT_EQ(Rows(view.job1), (std::vector<std::vector<std::string>>{{"140", "141", "142"}}));
  EXPECT_TRUE(view.log.empty() && view.currentLog.empty() && view.memUsed.empty() &&
              view.memTop.empty());
  EXPECT_FALSE(view.barUsed.has_value());
  // An empty answer has no code figure and shows "None Returned".
  EXPECT_EQ(ViewMemMap({}, BrickKind::kRcx).errorCode, "None Returned");
}

TEST(MemMapView, BarOnlyForFiguresThatMakeSense) {
  std::vector<int16_t> map = Answer(1, 94);
  // Index 93 is the 93rd figure, because index 0 is the code.
  map[93] = 500;  // MemUsed
  map[94] = 0;    // MemTop
  // No bar is drawn when the top is 0 or when used is above the top; used 500 under top 1000 does
  // get one.
  EXPECT_FALSE(ViewMemMap(map, BrickKind::kRcx).barTop.has_value());
  map[94] = 400;  // used above top
  EXPECT_FALSE(ViewMemMap(map, BrickKind::kRcx).barTop.has_value());
  map[94] = 1000;
  EXPECT_EQ(*ViewMemMap(map, BrickKind::kRcx).barUsed, 500);
}

struct MemMapButton : ::testing::Test {
  Globals g;
  RecordingScreen screen;
  FakeBrick brick;
  Language lang{g, screen, brick};
  // Runs before each test, so every test starts with an RCX and a full 94-figure map with code 1.
  void SetUp() override {
    g.giBrickType = kRcx;
    brick.memMap = Answer(1, 94);
  }
};

TEST_F(MemMapButton, ReadsAndShowsTheMap) {
  // LinkSetupFor(0, kRcx) sets port 1. The button sets port, kind and link type, opens the link,
  // checks that the brick is alive and only then reads the map, showing the two progress phases.
  EXPECT_TRUE(RunMemMapButton(lang, LinkSetupFor(0, kRcx)));
  EXPECT_EQ(brick.TakeCalls(),
            (std::vector<std::string>{"BrickComPort(1)", "BrickKind(1)", "BrickLinkType(0)",
                                      "OpenLink()", "IsBrickAlive()", "MemMap()"}));
  EXPECT_EQ(screen.phases, (std::vector<std::string>{"Verifying Brick...", "Getting MemMap..."}));
  EXPECT_EQ(screen.shown, std::vector<std::string>{"frmMemMap"});
  EXPECT_EQ(screen.memMap, brick.memMap);
  EXPECT_FALSE(screen.progressOpen);
  // Both modes are switched off again after the button.
  EXPECT_FALSE(g.gbSendToBrick || g.gbDebugMode);
}

TEST_F(MemMapButton, AbsentBrickShowsTheBoxAndRestoresTheModes) {
  brick.alive = false;
  EXPECT_FALSE(RunMemMapButton(lang, LinkSetupFor(0, kRcx)));
  ASSERT_EQ(screen.boxes.size(), 1U);
  EXPECT_EQ(screen.boxes[0].title, "Brick Communication Error");
  EXPECT_TRUE(screen.shown.empty());
  EXPECT_FALSE(screen.progressOpen);
  EXPECT_FALSE(g.gbSendToBrick || g.gbDebugMode);
}

// Modes already on for an open debug console are kept on.
TEST_F(MemMapButton, KeepsAnOpenDebugConsolesModes) {
  g.gbSendToBrick = g.gbDebugMode = g.gbDebugConsole = true;
  EXPECT_TRUE(RunMemMapButton(lang, LinkSetupFor(0, kRcx)));
  EXPECT_TRUE(g.gbSendToBrick && g.gbDebugMode && g.gbDebugConsole);
}

// A map whose code is 0 counts as a failure: the results window opens in place of the map, and the
// progress window is closed.
TEST_F(MemMapButton, MapWithErrorCodeZeroFails) {
  brick.memMap = Answer(0, 94);
  EXPECT_FALSE(RunMemMapButton(lang, LinkSetupFor(0, kRcx)));
  // The failing line is reported in the results window; no map is shown.
  EXPECT_EQ(screen.shown, std::vector<std::string>{"frmCompile"});
  EXPECT_FALSE(screen.progressOpen);
}

// Row 0 holds 0 to 11 and row 1 holds 100 to 111, so each cell shows its row and place.
TEST(RetransmitView, CaptionsAndRows) {
  RetransmitStats stats{};
  for (size_t i = 0; i < 12; ++i) {
    stats[0][i] = static_cast<int32_t>(i);
    stats[1][i] = static_cast<int32_t>(100 + i);
  }
  stats[1][11] = 40000;  // a busy link's counter is shown whole
  // true picks the short-term caption and false the long-term one.
  const RetransmitView shortView = ViewRetransmitStats(stats, true);
  EXPECT_EQ(shortView.caption, "ShortTermRetrans Results");
  EXPECT_EQ(shortView.dim1[0], "0");
  EXPECT_EQ(shortView.dim1[11], "11");
  EXPECT_EQ(shortView.dim2[0], "100");
  EXPECT_EQ(shortView.dim2[11], "40000");
  EXPECT_EQ(ViewRetransmitStats(stats, false).caption, "LongTermRetrans Results");
}

}  // namespace
}  // namespace tolle::station
