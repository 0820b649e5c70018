// Speed of the simulated brick: raw interpreter throughput, a busy three-task program over
// one simulated hour, and request handling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "brick/protocol/frame.h"
#include "brick/sim/sim_brick.h"
#include "station/sim_brick_view.h"

namespace {

using tolle::sim::BodyKind;
using tolle::sim::SimBrick;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// A mixed loop body: arithmetic on variables and constants, a timer read, a sensor read,
// an output change, a test and a backward jump.
const std::vector<uint8_t> kMixedLoop = Bytes({
    0x24, 0x00, 0x02, 0x01, 0x00,              // 00 var0 += 1
    0x54, 0x01, 0x00, 0x00, 0x00,              // 05 var1 *= var0
    0x44, 0x01, 0x02, 0x03, 0x00,              // 10 var1 /= 3
    0x14, 0x02, 0x01, 0x00, 0x00,              // 15 var2 = timer 0
    0x14, 0x03, 0x09, 0x00, 0x00,              // 20 var3 = sensor 1
    0x84, 0x03, 0x02, 0xFF, 0x00,              // 25 var3 &= 255
    0x21, 0x81,                                // 30 On(A)
    0x85, 0x42, 0x00, 0x00, 0x10, 0x00, 0x06,  // 32 if 4096 >= var0 skip the reset
    0x14, 0x00, 0x02, 0x00, 0x00,              // 39 var0 = 0
    0x72, 0xAD, 0x00,                          // 44 jump back to 0
});

void BM_VmBytecodes(benchmark::State& state) {
  SimBrick brick;
  brick.LoadBody(0, BodyKind::kTask, 0, kMixedLoop);
  brick.StartTask(0);
  uint64_t executed = 0;
  for (auto _ : state) {
    executed += brick.RunInstructions(1'000'000);
  }
  state.SetItemsProcessed(static_cast<int64_t>(executed));
  state.counters["bytecodes/s"] =
      benchmark::Counter(static_cast<double>(executed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VmBytecodes)->Unit(benchmark::kMillisecond);

// The same with the simulated brick's window looking at the brick: its snapshot taken every
// millisecond of wall time, 40 times as often as the window does, between slices of
// instructions. The drawing itself is measured in bench/window/sim_brick_view_bench.cpp.
void BM_VmBytecodesWithView(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  SimBrick brick;
  brick.LoadBody(0, BodyKind::kTask, 0, kMixedLoop);
  brick.StartTask(0);
  tolle::station::VariableFlash flash;
  uint64_t executed = 0;
  int64_t looks = 0;
  auto lastLook = Clock::now();
  for (auto _ : state) {
    for (int slice = 0; slice < 1000; ++slice) {
      executed += brick.RunInstructions(1'000);
      const auto now = Clock::now();
      if (now - lastLook >= std::chrono::milliseconds(1)) {
        lastLook = now;
        const tolle::station::BrickShown shown = tolle::station::ShowBrick(brick);
        flash.Update(shown.variables, looks);
        benchmark::DoNotOptimize(shown);
        ++looks;
      }
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(executed));
  state.counters["bytecodes/s"] =
      benchmark::Counter(static_cast<double>(executed), benchmark::Counter::kIsRate);
  state.counters["looks"] = static_cast<double>(looks);
}
BENCHMARK(BM_VmBytecodesWithView)->Unit(benchmark::kMillisecond);

// Three tasks that never rest: task 0 the mixed loop, task 1 reads sensors and drives the
// outputs with a loop counter, task 2 logs a value now and then and waits briefly.
void LoadBusyProgram(SimBrick& brick) {
  brick.LoadBody(0, BodyKind::kTask, 0, Bytes({0x71, 0x01, 0x71, 0x02}));
  std::vector<uint8_t> task0 = kMixedLoop;
  brick.LoadBody(0, BodyKind::kTask, 3, task0);
  brick.LoadBody(0, BodyKind::kTask, 1,
                 Bytes({
                     0x71, 0x03,                    // 00 start task 3 (the mixed loop)
                     0x82, 0x02, 0x0A,              // 02 loop 10
                     0x37, 0x12,                    // 05 exit -> 24
                     0x14, 0x04, 0x0C, 0x01, 0x00,  // 07 var4 = raw 2
                     0x34, 0x04, 0x02, 0x00, 0x02,  // 12 var4 -= 512
                     0x64, 0x05, 0x00, 0x04, 0x00,  // 17 var5 = sgn var4
                     0x27, 0x92,                    // 22 back to 05
                     0xE1, 0x41,                    // 24 flip A
                     0x13, 0x02, 0x04, 0x07,        // 26 power B random 7
                     0x72, 0x9D, 0x00,              // 30 back to 02
                 }));
  brick.LoadBody(0, BodyKind::kTask, 2,
                 Bytes({
                     0x24, 0x06, 0x02, 0x01, 0x00,  // 00 var6 += 1
                     0x94, 0x07, 0x00, 0x06, 0x00,  // 05 var7 |= var6
                     0x43, 0x02, 0x01, 0x00,        // 10 wait 10 ms
                     0x27, 0x8F,                    // 14 back to 0
                 }));
}

void BM_BusyThreeTasksOneSimulatedHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SimBrick brick;
    LoadBusyProgram(brick);
    brick.StartTask(0);
    state.ResumeTiming();
    brick.AdvanceMs(int64_t{3600} * 1000);
    benchmark::DoNotOptimize(brick.Variable(6));
    state.counters["bytecodes"] = static_cast<double>(brick.Tasks().Executed());
  }
}
BENCHMARK(BM_BusyThreeTasksOneSimulatedHour)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_PollExchange(benchmark::State& state) {
  SimBrick brick;
  const auto even =
      tolle::protocol::EncodeFrame(tolle::protocol::BrickKind::kRcx, Bytes({0x12, 0x00, 0x05}));
  const auto odd =
      tolle::protocol::EncodeFrame(tolle::protocol::BrickKind::kRcx, Bytes({0x1A, 0x00, 0x05}));
  bool flip = false;
  for (auto _ : state) {
    brick.Receive(flip ? odd : even);
    flip = !flip;
    benchmark::DoNotOptimize(brick.TakeOutput());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PollExchange);

}  // namespace
