// The brick poller's speed.
//
// BM_PollPass43: one pass over all 43 values at real 2400-baud timing: the simulated brick in
// timing-realism mode, the link over it in instant mode, so the figure is the simulated (=
// line) time the pass takes, reported as the benchmark's time. Counters:
//   wire_ms  the wire minimum: the bytes of all 43 requests and replies on the line (11 bits
//            per byte; a poll is 11 bytes out and 11 back, so 43 x 22 bytes)
//   ratio    pass time / wire_ms (target: at most 1.1)
//
// BM_PlotAddPass: the live plot holding 43 lines of one hour of 1-second samples takes one
// more pass and is painted (offscreen). Target: at most 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cmath>

#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "station/poller.h"
#include "support/counting_transport.h"
#include "window/data/poll_plot.h"

namespace tolle {
namespace {

using testing::CountingTransport;

void BM_PollPass43(benchmark::State& state) {
  double simMicros = 0;
  double wireMicros = 0;
  std::array<bool, station::kPollCount> all{};
  all.fill(true);
  for (auto _ : state) {
    sim::SimOptions options;
    options.timingRealism = true;
    link::SimTransport sim(options, link::SimTransport::Mode::kInstant);
    CountingTransport counting(sim);
    link::RcxLink brick(nullptr, counting);
    brick.OpenLink();
    station::PollPass pass(brick);
    const int64_t start = sim.NowMicros();
    const uint64_t bytesBefore = counting.count;
    const auto result = pass.Run(all, nullptr);
    if (!result || result->read != station::kPollCount) state.SkipWithError("pass failed");
    const double took = static_cast<double>(sim.NowMicros() - start);
    state.SetIterationTime(took / 1e6);
    simMicros += took;
    wireMicros += static_cast<double>((counting.count - bytesBefore) * link::kMicrosPerByte);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wire_ms"] = wireMicros / n / 1000.0;
  state.counters["ratio"] = simMicros / wireMicros;
}
BENCHMARK(BM_PollPass43)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

station::PollValues Sample(int second) {
  station::PollValues values{};
  for (int i = 0; i < station::kPollCount; ++i) {
    values.at(static_cast<size_t>(i)) =
        static_cast<int16_t>(100 * i + std::lround(50 * std::sin((second + i) / 30.0)));
  }
  return values;
}

void BM_PlotAddPass(benchmark::State& state) {
  PollPlot plot;
  plot.resize(900, 600);
  plot.show();
  int second = 0;
  std::vector<PollPlot::Pass> hour;
  for (; second < state.range(0); ++second)
    hour.push_back({int64_t{second} * 1000, Sample(second)});
  plot.AddPasses(hour);
  QPixmap canvas(plot.size());
  plot.QWidget::render(&canvas);
  for (auto _ : state) {
    plot.AddPass(int64_t{second} * 1000, Sample(second));
    ++second;
    if (state.range(1) != 0) plot.QWidget::render(&canvas);
  }
  state.counters["points_per_line"] = second;
}
BENCHMARK(BM_PlotAddPass)
    ->Args({60, 1})
    ->Args({3600, 1})
    ->Args({3600, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolle
