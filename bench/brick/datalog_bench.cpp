// The DataLog button's retrieval of a 1,000-entry datalog (entry 0 and 999 records: the size,
// then 20 pieces of 50) at real 2400-baud timing, against its wire minimum. Two runs:
//   Simulated  the simulated brick with line timing, the link over it in instant mode: the
//              time is the simulated (= line) time the retrieval takes;
//   RealTime   the same brick following the wall clock: the time is the wall time, host work,
//              sleeps and read slices included (one iteration, about half a minute).
// Counters:
//   wire_ms  time the bytes of every request and reply need on the line at 2400 baud, 11 bits
//            per byte (the tower's echo comes back while the request goes out, so it adds none)
//   ratio    retrieval time / wire_ms (target: at most 1.1)
//   entries  entries shown
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "station/datalog_retrieval.h"
#include "support/counting_transport.h"
#include "support/recording_screen.h"
#include "support/sim_datalog.h"

namespace {

using namespace tolle;

constexpr int kRecords = 999;  // with entry 0: 1,000 entries

using testing::CountingTransport;

void RunRetrieval(benchmark::State& state, link::SimTransport::Mode mode) {
  double tookMicros = 0;
  double wireMicros = 0;
  size_t entries = 0;
  for (auto _ : state) {
    sim::SimOptions options;
    options.timingRealism = true;
    link::SimTransport sim(options, mode);
    testing::FillSimDatalog(sim.Brick(), kRecords);
    CountingTransport counting(sim);
    testing::RecordingScreen screen;
    link::RcxLink brick(&screen, counting);
    Globals g;
    g.giBrickType = kRcx;
    Language lang(g, screen, brick);

    const int64_t simStart = sim.NowMicros();
    const auto wallStart = std::chrono::steady_clock::now();
    const station::DatalogOutcome outcome = station::RetrieveDatalog(lang);
    const auto wall = std::chrono::steady_clock::now() - wallStart;
    const double took =
        mode == link::SimTransport::Mode::kInstant
            ? static_cast<double>(sim.NowMicros() - simStart)
            : static_cast<double>(
                  std::chrono::duration_cast<std::chrono::microseconds>(wall).count());
    if (outcome != station::DatalogOutcome::kShown) state.SkipWithError("retrieval failed");
    state.SetIterationTime(took / 1e6);
    tookMicros += took;
    wireMicros += static_cast<double>(counting.count * link::kMicrosPerByte);
    entries = screen.datalog.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wire_ms"] = wireMicros / n / 1000.0;
  state.counters["ratio"] = tookMicros / wireMicros;
  state.counters["entries"] = static_cast<double>(entries);
}

void BM_Datalog1000Simulated(benchmark::State& state) {
  RunRetrieval(state, link::SimTransport::Mode::kInstant);
}
BENCHMARK(BM_Datalog1000Simulated)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Datalog1000RealTime(benchmark::State& state) {
  RunRetrieval(state, link::SimTransport::Mode::kRealTime);
}
BENCHMARK(BM_Datalog1000RealTime)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
