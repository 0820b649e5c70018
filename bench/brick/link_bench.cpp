// The link's download speed at real 2400-baud timing: the simulated brick in timing-realism
// mode, the link over it in instant mode, so the figure is the simulated (= line) time the
// download takes, reported as the benchmark's time. Counters:
//   wire_ms  time the bytes of all frames and replies need on the line (11 bits per byte)
//   ratio    download time / wire_ms (target: at most 1.15)
//   bytes    body size
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "support/counting_transport.h"

namespace {

using namespace tolle;

using testing::CountingTransport;

// Downloads a body of 200 five-byte SetVar instructions (1,000 bytes) as task 0. Arguments:
// block size (20 is the default for real bricks) and a quiet gap in ms kept after every reply
// from the start (0: the default, where the gap starts only once a reply went missing, which
// never happens here; 30 shows what a brick that needs the gap costs).
void BM_Download1000Bytes(benchmark::State& state) {
  const auto chunk = static_cast<size_t>(state.range(0));
  double simMicros = 0;
  double wireMicros = 0;
  for (auto _ : state) {
    sim::SimOptions options;
    options.timingRealism = true;
    link::SimTransport sim(options, link::SimTransport::Mode::kInstant);
    CountingTransport counting(sim);
    link::LinkOptions linkOptions;
    linkOptions.programChunk = chunk;
    linkOptions.quietGapMicros = state.range(1) * 1000;
    linkOptions.quietGapFromStart = state.range(1) > 0;
    link::RcxLink link(nullptr, counting, linkOptions);
    link.OpenLink();
    link.BeginOfTask(0);
    for (int i = 0; i < 200; ++i)
      link.SetVar(static_cast<int16_t>(i % 32), 2, static_cast<int16_t>(i));
    const int64_t start = sim.NowMicros();
    const uint64_t bytesBefore = counting.count;
    if (!link.EndOfTask()) state.SkipWithError("download failed");
    const double took = static_cast<double>(sim.NowMicros() - start);
    state.SetIterationTime(took / 1e6);
    simMicros += took;
    wireMicros += static_cast<double>((counting.count - bytesBefore) * link::kMicrosPerByte);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wire_ms"] = wireMicros / n / 1000.0;
  state.counters["ratio"] = simMicros / wireMicros;
  state.counters["bytes"] = 1000;
}
BENCHMARK(BM_Download1000Bytes)
    ->Args({20, 0})
    ->Args({20, 30})
    ->Args({100, 0})
    ->Args({200, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Host-side cost of one immediate exchange against the instant simulated brick (no timing):
// framing, toggle, decoding and bookkeeping.
void BM_ImmediateExchange(benchmark::State& state) {
  link::SimTransport sim;
  link::RcxLink link(nullptr, sim);
  link.OpenLink();
  int16_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(link.SetVar(1, 2, ++i));
}
BENCHMARK(BM_ImmediateExchange);

}  // namespace
