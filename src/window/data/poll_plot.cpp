#include "window/data/poll_plot.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "station/poller_texts.h"
#include "window/dialog_service.h"

namespace tolle {

// The chart is given at construction: a chart set later would leave the view's own first chart
// behind, undeleted.
PollPlot::PollPlot(QWidget* parent) : QChartView(new QChart, parent) {
  setObjectName(QStringLiteral("chtPoll"));
  QChart* chart = this->chart();
  chart->setTitle(ToQString(text::poller::kPlotTitle));
  chart->legend()->setAlignment(Qt::AlignRight);
  time_ = new QValueAxis(chart);
  time_->setTitleText(ToQString(text::poller::kPlotTimeAxis));
  time_->setLabelFormat(QStringLiteral("%g"));
  time_->setRange(0, 1);
  value_ = new QValueAxis(chart);
  value_->setLabelFormat(QStringLiteral("%g"));
  value_->setRange(0, 1);
  chart->addAxis(time_, Qt::AlignBottom);
  chart->addAxis(value_, Qt::AlignLeft);
  setRenderHint(QPainter::Antialiasing, false);
}

QLineSeries* PollPlot::MakeLine(int index) {
  auto* line = new QLineSeries(chart());
  line->setName(
      QString::fromStdString(station::PollSlots().at(static_cast<size_t>(index)).caption));
  chart()->addSeries(line);
  line->attachAxis(time_);
  line->attachAxis(value_);
  lines_.at(static_cast<size_t>(index)) = line;
  return line;
}

void PollPlot::AddPass(int64_t millis, const station::PollValues& values) {
  const double seconds = static_cast<double>(millis) / 1000.0;
  bool added = false;
  for (int i = 0; i < station::kPollCount; ++i) {
    const auto& value = values.at(static_cast<size_t>(i));
    if (!value) continue;
    QLineSeries* line = Line(i) != nullptr ? Line(i) : MakeLine(i);
    line->append(seconds, *value);
    const double y = *value;
    low_ = any_ ? std::min(low_, y) : y;
    high_ = any_ ? std::max(high_, y) : y;
    any_ = true;
    added = true;
  }
  if (!added) return;
  time_->setRange(0, std::max(seconds, 1.0));
  const double margin = std::max(1.0, (high_ - low_) * 0.05);
  value_->setRange(low_ - margin, high_ + margin);
}

}  // namespace tolle
