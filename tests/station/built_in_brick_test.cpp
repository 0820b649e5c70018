// The station's built-in simulated brick: one per kind for the whole run, whichever port
// reaches it, and its memory carried to the next run through the state file.
#include "station/built_in_brick.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "station/station.h"
#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle::station {
namespace {

using protocol::BrickKind;
using tolle::testing::TempFolder;

// The link to the built-in brick is set to port 3 (mapped to "sim"), then to port 2 (a serial
// port that does not open), then back: the variable set through the first link is still there.
TEST(BuiltInBrickTest, SwitchingThePortAwayAndBackKeepsTheBrick) {
  TempFolder folder;
  Station station{Paths(folder.path())};
  tolle::testing::RecordingScreen screen;
  const auto brick = station.MakeBrick(
      screen, [](const std::string&) { return std::unique_ptr<link::Transport>(); });
  ASSERT_TRUE(station.Ports().SetDevice(3, "sim"));
  link::RcxLink& link = brick->Spirit1();
  link.BrickComPort(3);
  ASSERT_TRUE(link.OpenLink());
  ASSERT_TRUE(link.SetVar(7, 2, 1234));
  link.BrickComPort(2);
  EXPECT_FALSE(link.OpenLink());
  link.BrickComPort(3);
  ASSERT_TRUE(link.OpenLink());
  EXPECT_EQ(link.Poll(0, 7), 1234);
  sim::SimBrick* sim = station.SimulatedBrick().Made(BrickKind::kRcx);
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(sim->Variable(7), 1234);
  EXPECT_EQ(station.SimulatedBrick().Current(), sim);
}

TEST(BuiltInBrickTest, EachKindHasItsOwnBrick) {
  BuiltInBrick builtIn;
  sim::SimBrick& rcx = builtIn.Brick(BrickKind::kRcx);
  sim::SimBrick& cm = builtIn.Brick(BrickKind::kCyberMaster);
  EXPECT_NE(&rcx, &cm);
  EXPECT_EQ(cm.Kind(), BrickKind::kCyberMaster);
  EXPECT_EQ(&builtIn.Brick(BrickKind::kRcx), &rcx);
  EXPECT_EQ(builtIn.Current(), &rcx);
}

TEST(BuiltInBrickTest, SaveAndRestoreCarryTheMemoryToTheNextRun) {
  TempFolder folder;
  const std::filesystem::path file = folder.File(std::string(kSimStateFileName));
  {
    BuiltInBrick builtIn;
    sim::SimBrick& brick = builtIn.Brick(BrickKind::kRcx);
    ASSERT_TRUE(brick.LoadBody(2, sim::BodyKind::kTask, 4, std::vector<uint8_t>{0x14, 0, 2, 9, 0}));
    builtIn.Brick(BrickKind::kCyberMaster).Reset();
    std::string why;
    ASSERT_TRUE(builtIn.Save(file, &why)) << why;
  }
  BuiltInBrick next;
  EXPECT_EQ(next.Restore(file), "");
  EXPECT_EQ(next.Current(), nullptr);
  sim::SimBrick* rcx = next.Made(BrickKind::kRcx);
  ASSERT_NE(rcx, nullptr);
  EXPECT_TRUE(rcx->State().programs.Defined(2, sim::BodyKind::kTask, 4));
  ASSERT_NE(next.Made(BrickKind::kCyberMaster), nullptr);
  EXPECT_EQ(next.Made(BrickKind::kCyberMaster)->Firmware(), sim::FirmwareState::kNone);
  // A restored brick is the one the link then reaches.
  EXPECT_EQ(&next.Brick(BrickKind::kRcx), rcx);
}

TEST(BuiltInBrickTest, AFileWhoseProgramsDoNotFitIsSetAside) {
  TempFolder folder;
  const std::filesystem::path file = folder.File(std::string(kSimStateFileName));
  sim::BrickMemory memory;
  memory.bodies.push_back({0, sim::BodyKind::kTask, 0, std::vector<uint8_t>(7000, 0)});
  std::ofstream(file) << sim::FormatBrickMemories({memory});
  BuiltInBrick builtIn;
  const std::string message = builtIn.Restore(file);
  EXPECT_NE(message.find("do not fit"), std::string::npos) << message;
  EXPECT_NE(message.find("the brick starts empty"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(builtIn.Made(BrickKind::kRcx), nullptr);
}

TEST(BuiltInBrickTest, SpeedMultipliesTheBricksTime) {
  BuiltInBrick builtIn;
  sim::SimBrick& brick = builtIn.Brick(BrickKind::kRcx);
  builtIn.SetSpeed({10, false});
  const int64_t before = brick.NowMicros();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20)) {
  }
  builtIn.Sync();
  const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
  const int64_t simulated = brick.NowMicros() - before;
  EXPECT_GE(simulated, 10 * 20'000);
  EXPECT_LE(simulated, 10 * wall);
}

}  // namespace
}  // namespace tolle::station
