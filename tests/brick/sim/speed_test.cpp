// The real-time driver's speeds: a factor of the wall clock, or as fast as possible within a
// share of the time that passed.
#include <gtest/gtest.h>

#include "brick/sim/real_time.h"

namespace tolle::sim {
namespace {

TEST(SpeedTest, ParsesFactorsAndMax) {
  EXPECT_EQ(ParseSpeed("1"), (Speed{1, false}));
  EXPECT_EQ(ParseSpeed("10"), (Speed{10, false}));
  EXPECT_EQ(ParseSpeed("1000"), (Speed{1000, false}));
  EXPECT_EQ(ParseSpeed("max"), (Speed{Speed::kMaxFactor, true}));
  for (const char* bad : {"", "0", "-1", "1001", "10x", "fast", " 10"}) {
    EXPECT_EQ(ParseSpeed(bad), std::nullopt) << bad;
  }
}

TEST(SpeedTest, FactorMultipliesTheWallTime) {
  SimBrick brick;
  RealTimeDriver::Clock::time_point now{};
  RealTimeDriver driver(brick, [&now] { return now; });
  driver.SetSpeed({10, false});
  now += std::chrono::milliseconds(5);
  driver.Sync();
  EXPECT_EQ(brick.NowMicros(), 50'000);
}

TEST(SpeedTest, MaxRunsAtMostTheMaxFactorWithinItsBudget) {
  SimBrick brick;
  RealTimeDriver::Clock::time_point now{};
  RealTimeDriver driver(brick, [&now] { return now; });
  driver.SetSpeed({Speed::kMaxFactor, true});
  // A clock that stands still between looks: the budget is never used up, the factor caps.
  now += std::chrono::milliseconds(2);
  driver.Sync();
  EXPECT_EQ(brick.NowMicros(), 2'000 * Speed::kMaxFactor);
  // A clock where each look costs a millisecond: half of the 10 ms that passed is spent.
  RealTimeDriver slow(brick, [&now] {
    now += std::chrono::milliseconds(1);
    return now;
  });
  slow.SetSpeed({Speed::kMaxFactor, true});
  const int64_t before = brick.NowMicros();
  now += std::chrono::milliseconds(9);
  slow.Sync();
  EXPECT_EQ(brick.NowMicros() - before, 5 * RealTimeDriver::kMaxSliceMicros);
}

}  // namespace
}  // namespace tolle::sim
