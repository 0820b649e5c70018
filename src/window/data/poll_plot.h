// The poller's live plot: one line per value polled, over the seconds since the first pass.
//
// Lines are made when their value is first read and keep every pass. The axes follow the data:
// time from 0 to the last pass, values from the smallest to the largest read (with a margin).
#pragma once

#include <QChartView>
#include <array>
#include <cstdint>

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
  // The line of value index; null while it has none.
  QLineSeries* Line(int index) const { return lines_.at(static_cast<size_t>(index)); }

 private:
  QLineSeries* MakeLine(int index);

  std::array<QLineSeries*, station::kPollCount> lines_{};
  QValueAxis* time_ = nullptr;
  QValueAxis* value_ = nullptr;
  bool any_ = false;
  double low_ = 0;
  double high_ = 0;
};

}  // namespace tolle
