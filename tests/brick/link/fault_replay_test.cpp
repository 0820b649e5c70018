// Fault patterns of a disturbed infrared line replayed through the fault transport: the reply
// to the last block lost, damaged echoes, a brick out of reach for two seconds, random damage
// to 0.1 % and 0.5 % of the bytes and bursts of lost bytes. A program download and a firmware
// download must each get through, and the brick must then hold exactly what was sent; a
// datalog upload must bring back exactly what the brick logged.
#include <string>
#include <vector>

#include "brick/link/pbbrick.h"
#include "link_fixture.h"
#include "srecord_file.h"
#include "support/temp_folder.h"

namespace tolle::link {
namespace {

// A 1,000-byte task: the begin request is write 0, its 50 blocks of 20 bytes writes 1 to 50.
constexpr int kSetVars = 200;
constexpr uint64_t kProgramLastBlock = 50;
// A 2,000-byte image: ping, delete and start are writes 0 to 2, its 10 blocks of 200 bytes
// writes 3 to 12, the unlock write 13.
constexpr size_t kImageBytes = 2000;
constexpr uint64_t kFirmwareLastBlock = 12;

struct Pattern {
  std::string name;
  FaultPlan plan;
};

FaultPlan Noise(uint32_t seed, double corruptRate, double burstRate) {
  FaultPlan plan;
  plan.seed = seed;
  plan.corruptRate = corruptRate;
  plan.burstRate = burstRate;
  plan.burstBytes = 8;
  return plan;
}

// `last`: the write of the last request; `stallAt`: a write in the middle.
std::vector<Pattern> Patterns(uint64_t last, int64_t stallAt, bool heavyNoise) {
  std::vector<Pattern> patterns;
  FaultPlan lost;
  lost.dropAfterWrite = {last};
  patterns.push_back({"the last request's reply lost", lost});
  FaultPlan echoes;
  echoes.badEchoOnWrite = {0, 1, 2, 3, last};
  patterns.push_back({"damaged echoes", echoes});
  FaultPlan stall;
  stall.stallAtWrite = stallAt;
  stall.stallMicros = 2'000'000;
  patterns.push_back({"the brick out of reach for 2 s", stall});
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    const std::string run = ", seed " + std::to_string(seed);
    patterns.push_back({"0.1 % of the bytes damaged" + run, Noise(seed, 0.001, 0)});
    if (heavyNoise) patterns.push_back({"0.5 % of the bytes damaged" + run, Noise(seed, 0.005, 0)});
    patterns.push_back({"bursts of 8 lost bytes" + run, Noise(seed, 0, 0.001)});
  }
  return patterns;
}

TEST(FaultReplayTest, ProgramDownloadGetsThroughAndTheBrickHoldsTheBody) {
  for (const Pattern& pattern : Patterns(kProgramLastBlock, 4, true)) {
    SCOPED_TRACE(pattern.name);
    testing::RecordingScreen screen;
    SimTransport sim;
    FaultTransport faulty(sim, pattern.plan);
    RcxLink link(&screen, faulty);
    link.BrickKind(1);
    ASSERT_TRUE(link.OpenLink());
    ASSERT_TRUE(link.BeginOfTask(3));
    for (int i = 0; i < kSetVars; ++i) ASSERT_TRUE(link.SetVar(i % 32, 2, static_cast<int16_t>(i)));
    EXPECT_TRUE(link.EndOfTask()) << link.LastError();
    const auto bodies = link.TakeAssembledBodies();
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(bodies[0].code.size(), 1000u);
    EXPECT_EQ(sim.Brick().State().programs.Body(0, sim::BodyKind::kTask, 3), bodies[0].code);
  }
}

TEST(FaultReplayTest, FirmwareDownloadGetsThroughAndTheBrickStartsIt) {
  tolle::testing::TempFolder temp;
  const std::string file = WriteSRecordFile(temp, kImageBytes);
  for (const Pattern& pattern : Patterns(kFirmwareLastBlock, 4, false)) {
    SCOPED_TRACE(pattern.name);
    testing::RecordingScreen screen;
    SimTransport sim(RomOnly());
    FaultTransport faulty(sim, pattern.plan);
    PBBRICK brick(screen, faulty);
    RcxLink& link = brick.Spirit1();
    ASSERT_TRUE(link.OpenLink());
    EXPECT_TRUE(link.DownloadFirmware(file)) << link.LastError();
    EXPECT_TRUE(screen.boxes.empty()) << "no error box";
    EXPECT_TRUE(sim.Brick().FirmwareRunning()) << "the ROM checked the image and started it";
  }
}

TEST(FaultReplayTest, DatalogUploadBringsBackWhatWasLogged) {
  for (const Pattern& pattern : Patterns(1, 1, true)) {
    SCOPED_TRACE(pattern.name);
    testing::RecordingScreen screen;
    SimTransport sim;
    {
      RcxLink clean(&screen, sim);
      clean.BrickKind(1);
      ASSERT_TRUE(clean.OpenLink());
      ASSERT_TRUE(clean.SetDataLog(99));
      for (int16_t i = 1; i <= 99; ++i) {
        ASSERT_TRUE(clean.SetVar(1, 2, static_cast<int16_t>(7 * i)));
        ASSERT_TRUE(clean.DatalogNext(0, 1));
      }
    }
    FaultTransport faulty(sim, pattern.plan);
    RcxLink link(&screen, faulty);
    link.BrickKind(1);
    ASSERT_TRUE(link.OpenLink());
    // The station's pieces: entries 1 to 50, then 51 to 99.
    const auto first = link.UploadDatalog(1, 50);
    const auto second = link.UploadDatalog(51, 49);
    ASSERT_TRUE(first && second) << link.LastError();
    std::vector<int16_t> values;
    for (const auto* piece : {&*first, &*second}) {
      for (const DatalogEntry& entry : *piece) values.push_back(entry.value);
    }
    ASSERT_EQ(values.size(), 99u);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 7 * static_cast<int>(i + 1));
  }
}

}  // namespace
}  // namespace tolle::link
