/*
 * Plots the polled values as one line each over time in seconds. Take folds each pass into the
 * per-value envelopes. It also keeps the overall lowest and highest value and the last time read,
 * and marks which values changed. Draw then redraws only the marked lines, making each line the
 * first time it has data, and widens the axes when the data leaves them. AddPass takes and draws
 * one pass; AddPasses takes them all and draws once.
 */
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
  // Every envelope starts with kBuckets buckets.
  envelopes_.fill(station::PlotEnvelope(kBuckets));
  QChart* chart = this->chart();
  chart->setTitle(ToQString(text::poller::kPlotTitle));
  chart->legend()->setAlignment(Qt::AlignRight);
  time_ = new QValueAxis(chart);
  time_->setTitleText(ToQString(text::poller::kPlotTimeAxis));
  time_->setLabelFormat(QStringLiteral("%g"));
  time_->setRange(0, 1);  // until the first pass
  value_ = new QValueAxis(chart);
  value_->setLabelFormat(QStringLiteral("%g"));
  value_->setRange(0, 1);
  chart->addAxis(time_, Qt::AlignBottom);
  chart->addAxis(value_, Qt::AlignLeft);
  setRenderHint(QPainter::Antialiasing, false);
}

// The series is added to the chart before it is attached to the axes, because attaching needs the
// series to be in a chart. Its name is the caption of the matching poll slot.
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
  Take(millis, values);
  Draw();
}

void PollPlot::AddPasses(const std::vector<Pass>& passes) {
  for (const Pass& pass : passes) Take(pass.millis, pass.values);
  Draw();
}

void PollPlot::Take(int64_t millis, const station::PollValues& values) {
  // For example, 2500 ms becomes 2.5 s on the time axis.
  const double seconds = static_cast<double>(millis) / 1000.0;
  for (size_t i = 0; i < values.size(); ++i) {
    const auto& value = values.at(i);
    // A value not read in this pass adds no point, leaves the value range as it was and makes no
    // line.
    if (!value) continue;
    const double y = *value;
    envelopes_.at(i).Add(seconds, y);
    changed_.at(i) = true;
    // The first value ever read sets both low_ and high_. Later values only widen the range.
    low_ = any_ ? std::min(low_, y) : y;
    high_ = any_ ? std::max(high_, y) : y;
    any_ = true;
    // lastSeconds_ moves only when the pass read at least one value.
    lastSeconds_ = seconds;
  }
}

void PollPlot::Draw() {
  bool drawn = false;
  for (int i = 0; i < station::kPollCount; ++i) {
    if (!changed_.at(static_cast<size_t>(i))) continue;
    changed_.at(static_cast<size_t>(i)) = false;
    // A line is made the first time its value has something to draw.
    QLineSeries* line = Line(i) != nullptr ? Line(i) : MakeLine(i);
    const std::vector<station::PlotEnvelope::Point> points =
        envelopes_.at(static_cast<size_t>(i)).Points();
    QList<QPointF> shown;
    shown.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& [x, y] : points) shown.append(QPointF(x, y));
    // replace swaps in all the envelope's points at once.
    line->replace(shown);
    drawn = true;
  }
  if (!drawn) return;
  // Moving an axis redraws every line, so the axes move only when the data leaves them, and then
  // with room to spare.
  if (lastSeconds_ > time_->max()) {
    // For example, with the first pass at 10 s the range grows from 0–1 to 0–12.5, which nice
    // numbers then round.
    time_->setRange(0, std::max(1.0, lastSeconds_ * 1.25));
    time_->applyNiceNumbers();
  }
  if (low_ < value_->min() || high_ > value_->max()) {
    // The margin is at least 1, so a range of a single value still has height. Low 5 and high 5
    // give 4 to 6; low 0 and high 50 give a margin of 5, so -5 to 55.
    const double margin = std::max(1.0, (high_ - low_) * 0.1);
    value_->setRange(low_ - margin, high_ + margin);
    value_->applyNiceNumbers();
  }
}

}  // namespace tolle
