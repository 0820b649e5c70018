// Saving and restoring the simulated brick's memory (the state file written when the station
// ends and read when it starts), for the fullest file there is: an RCX and a CyberMaster,
// each with its memory filled with code and a datalog.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "brick/sim/brick_memory.h"
#include "brick/sim/sim_brick.h"
#include "shared/atomic_file.h"

namespace tolle::sim {
namespace {

SimBrick FullBrick(BrickKind kind) {
  SimOptions options;
  options.kind = kind;
  SimBrick brick(options);
  const MemoryLimits& limits = brick.State().programs.Limits();
  // 200 bytes a body in every slot until the memory is nearly full.
  const std::vector<uint8_t> code(200, 0x81);
  for (int slot = 0; slot < limits.slots; ++slot) {
    for (int task = 0; task < limits.tasksPerSlot; ++task) {
      if (!brick.LoadBody(slot, BodyKind::kTask, task, code)) return brick;
    }
  }
  return brick;
}

std::vector<BrickMemory> FullMemories() {
  return {FullBrick(BrickKind::kRcx).Memory(), FullBrick(BrickKind::kCyberMaster).Memory()};
}

std::filesystem::path StateFile() {
  return std::filesystem::temp_directory_path() / "tolle_sim_state_bench.state";
}

void BM_SaveState(benchmark::State& state) {
  const std::vector<BrickMemory> memories = FullMemories();
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteFileAtomically(StateFile(), FormatBrickMemories(memories)));
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(StateFile()));
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMillisecond);

void BM_RestoreState(benchmark::State& state) {
  WriteFileAtomically(StateFile(), FormatBrickMemories(FullMemories()));
  for (auto _ : state) {
    const StateFileRead read = ReadStateFile(StateFile());
    for (const BrickMemory& memory : read.bricks) {
      SimOptions options;
      options.kind = memory.kind;
      SimBrick brick(options);
      benchmark::DoNotOptimize(brick.RestoreMemory(memory));
    }
  }
  std::filesystem::remove(StateFile());
}
BENCHMARK(BM_RestoreState)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolle::sim
