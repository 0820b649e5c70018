// libFuzzer target: arbitrary bytes through the frame decoder into the simulated brick, with
// the clock advancing between pieces so downloaded programs run.
//
// Input: byte 0 chooses the brick (bit 0 CyberMaster, bit 1 timing realism, bit 2 no
// firmware, bit 3 program mode) and bits 4-7 the piece size. In wire mode the rest is fed in
// pieces with 20 ms of simulated time between them; a final 5 s lets started tasks run. In
// program mode the rest is loaded as task 0 and subroutine 0 and run for 5 s, which reaches
// the interpreter with arbitrary bytecode.
//
// Besides the sanitizers it checks that the memory figures stay within the user memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "brick/sim/sim_brick.h"

namespace {

void CheckMemory(const tolle::sim::SimBrick& brick) {
  const auto& state = brick.State();
  const auto& limits = state.programs.Limits();
  if (state.programs.CodeBytes() + state.datalog.Bytes() > limits.memoryEnd - limits.memoryStart) {
    std::abort();
  }
  const auto map = brick.MemoryMap();
  for (uint16_t word : map) {
    if (word < limits.memoryStart || word > limits.memoryEnd) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  tolle::sim::SimOptions options;
  options.kind = (flags & 1) ? tolle::sim::BrickKind::kCyberMaster : tolle::sim::BrickKind::kRcx;
  options.timingRealism = (flags & 2) != 0;
  options.firmwarePresent = (flags & 4) == 0;
  tolle::sim::SimBrick brick(options);
  const std::span<const uint8_t> rest(data + 1, size - 1);

  if (flags & 8) {
    brick.LoadBody(0, tolle::sim::BodyKind::kSub, 0, rest);
    brick.LoadBody(0, tolle::sim::BodyKind::kTask, 0, rest);
    brick.StartTask(0);
    brick.AdvanceMs(5000);
  } else {
    const size_t piece = static_cast<size_t>(flags >> 4) * 4 + 1;
    for (size_t at = 0; at < rest.size(); at += piece) {
      brick.Receive(rest.subspan(at, std::min(piece, rest.size() - at)));
      brick.AdvanceMs(20);
      brick.TakeOutput();
    }
    brick.AdvanceMs(5000);
  }
  brick.TakeOutput();
  CheckMemory(brick);
  return 0;
}
