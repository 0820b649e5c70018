/*
 * ResultsPlacement(100, 50, 600, 200) must keep left at 100 and put top at 50 + 600 - 100 = 550.
 */
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace tolle {
namespace {

TEST(WindowPlacement, ResultsWindowOverlapsTheMainWindowsLowerEdge) {
  const Placement at = ResultsPlacement(100, 50, 600, 200);
  EXPECT_EQ(at.left, 100);
  EXPECT_EQ(at.top, 50 + 600 - 100);
}

}  // namespace
}  // namespace tolle
