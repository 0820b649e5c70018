// Real-time mode: advances a simulated brick by the wall-clock time that has passed, so a
// brick served to a station or a tool runs its programs at their true pace.
#pragma once

#include <chrono>

#include "brick/sim/sim_brick.h"

namespace tolle::sim {

class RealTimeDriver {
 public:
  explicit RealTimeDriver(SimBrick& brick)
      : brick_(brick), last_(std::chrono::steady_clock::now()) {}

  // Advances the brick to now. Call it before handing over received bytes and before
  // collecting output.
  void Sync() {
    const auto now = std::chrono::steady_clock::now();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    if (micros <= 0) return;
    last_ += std::chrono::microseconds(micros);
    brick_.Advance(micros);
  }

 private:
  SimBrick& brick_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace tolle::sim
