// The poller's live plot: one line per value polled, over the seconds since the first pass.
//
// Lines are made when their value is first read and draw every pass; a long history is drawn
// as its envelope (station/plot_envelope.h), so a pass costs the same after an hour as after a
// minute. The axes follow the data: time from 0 past the last pass, values from below the
// smallest to above the largest read.
#pragma once

#include <QChartView>
#include <array>
#include <cstdint>
#include <vector>

#include "station/plot_envelope.h"
#include "station/poller.h"

class QLineSeries;
class QValueAxis;

namespace tolle {

class PollPlot : public QChartView {
  Q_OBJECT
 public:
  explicit PollPlot(QWidget* parent = nullptr);

  // Adds a pass read millis after the first one.
  void AddPass(int64_t millis, const station::PollValues& values);
  // Adds many passes, drawing once at the end.
  struct Pass {
    int64_t millis;
    station::PollValues values;
  };
  void AddPasses(const std::vector<Pass>& passes);
  // The line of value index; null while it has none.
  QLineSeries* Line(int index) const { return lines_.at(static_cast<size_t>(index)); }

 private:
  QLineSeries* MakeLine(int index);
  // Takes a pass into the envelopes and the axes' span; which lines changed is marked.
  void Take(int64_t millis, const station::PollValues& values);
  void Draw();

  std::array<QLineSeries*, station::kPollCount> lines_{};
  // Up to about 200 points a line: more than a line of the plot's width shows apart.
  static constexpr size_t kBuckets = 100;
  std::array<station::PlotEnvelope, station::kPollCount> envelopes_;
  QValueAxis* time_ = nullptr;
  QValueAxis* value_ = nullptr;
  std::array<bool, station::kPollCount> changed_{};
  double lastSeconds_ = 0;
  bool any_ = false;
  double low_ = 0;
  double high_ = 0;
};

}  // namespace tolle
