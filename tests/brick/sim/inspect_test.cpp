// The inspection commands of the simulator console.
#include "brick/sim/inspect.h"

#include <gtest/gtest.h>

namespace tolle::sim {
namespace {

TEST(InspectTest, ReadsAndChangesState) {
  SimBrick brick;
  // Console sensor numbers count from 1, so "raw 2 700" sets sensors[1], and "sensors" then prints
  // both the raw reading and the value as 700 for type 0 and mode 0.
  EXPECT_EQ(Inspect(brick, "var 3"), "0\n");
  EXPECT_EQ(Inspect(brick, "raw 2 700"), "ok\n");
  EXPECT_EQ(brick.State().sensors[1].Raw(), 700);
  EXPECT_NE(Inspect(brick, "sensors").find("sensor 2: type 0 mode 0 slope 0 raw 700 value 700"),
            std::string::npos);
  EXPECT_NE(Inspect(brick, "motors").find("motor C: float forward power 7 status 7"),
            std::string::npos);
  EXPECT_EQ(Inspect(brick, "programs"), "no programs\n");
}

TEST(InspectTest, RejectsBadArguments) {
  SimBrick brick;
  // Each bad line must answer with text that starts with "unknown command" (rfind at 0 tests the
  // prefix): variable 32, a non-number, sensors 0 and 4, and an unknown word.
  for (const char* bad : {"var 32", "var x", "raw 4 1", "raw 0 1", "frobnicate"}) {
    EXPECT_EQ(Inspect(brick, bad).rfind("unknown command", 0), 0u) << bad;
  }
  EXPECT_EQ(Inspect(brick, "   "), "");
}

}  // namespace
}  // namespace tolle::sim
