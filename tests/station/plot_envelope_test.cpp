/*
 * Checks that PlotEnvelope keeps every sample while their number is within its limit. A long line
 * is thinned to a bounded list that stays sorted by x, keeps its largest and smallest peaks and
 * runs from the first sample to the newest.
 */
#include "station/plot_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolle::station {
namespace {

TEST(PlotEnvelope, DrawsEverySampleWhileUnderItsLimit) {
  PlotEnvelope envelope(8);
  for (int i = 0; i < 8; ++i) envelope.Add(i, i * i);
  const auto points = envelope.Points();
  ASSERT_EQ(points.size(), 8U);
  EXPECT_EQ(points[3], (PlotEnvelope::Point{3, 9}));
}

TEST(PlotEnvelope, ALongLineStaysBoundedAndKeepsItsPeaks) {
  PlotEnvelope envelope(16);
  for (int i = 0; i < 3600; ++i) {
    const double y = i == 1234 ? 500 : i == 2345 ? -500 : i % 7;
    envelope.Add(i, y);
  }
  const auto points = envelope.Points();
  EXPECT_EQ(envelope.Samples(), 3600U);
  // With a limit of 16, the 3600 samples may thin to no more than 33 points.
  EXPECT_LE(points.size(), 33U);
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
  EXPECT_NE(std::find(points.begin(), points.end(), PlotEnvelope::Point{1234, 500}), points.end());
  EXPECT_NE(std::find(points.begin(), points.end(), PlotEnvelope::Point{2345, -500}), points.end());
  EXPECT_EQ(points.front().first, 0);
  EXPECT_EQ(points.back(), (PlotEnvelope::Point{3599, 3599 % 7}))
      << "the newest sample ends the line";
}

}  // namespace
}  // namespace tolle::station
