// Real-time mode: advances a simulated brick by the wall-clock time that has passed, so a
// brick served to a station or a tool runs its programs at their true pace.
#pragma once

#include <chrono>
#include <functional>

#include "brick/sim/sim_brick.h"

namespace tolle::sim {

class RealTimeDriver {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // `now` reads the wall clock; tests pass their own.
  explicit RealTimeDriver(SimBrick& brick, Now now = Clock::now)
      : brick_(brick), now_(std::move(now)), last_(now_()) {}

  // Advances the brick to now. Call it before handing over received bytes and before
  // collecting output.
  void Sync() {
    const auto now = now_();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    if (micros <= 0) return;
    last_ += std::chrono::microseconds(micros);
    brick_.Advance(micros);
  }

 private:
  SimBrick& brick_;
  Now now_;
  Clock::time_point last_;
};

}  // namespace tolle::sim
