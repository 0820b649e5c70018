// Real-time mode: advances a simulated brick by the wall-clock time that has passed, so a
// brick served to a station or a tool runs its programs at their true pace, or at a chosen
// multiple of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "brick/sim/sim_brick.h"

namespace tolle::sim {

// How fast the brick's clock runs against the wall clock: `factor` times, or with `max` as
// fast as the computer keeps up with.
struct Speed {
  static constexpr int kMaxFactor = 1000;
  int factor = 1;
  bool max = false;
  friend bool operator==(const Speed&, const Speed&) = default;
};

// "1" to "1000", or "max"; nullopt for anything else.
std::optional<Speed> ParseSpeed(std::string_view text);

class RealTimeDriver {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // Computing time one Sync may spend at maximum speed, and its share of the wall time
  // that passed: the rest stays for the program that drives the brick (a window, a pty).
  static constexpr std::chrono::milliseconds kMaxBudget{40};
  // Simulated time run at once at maximum speed between looks at the wall clock.
  static constexpr int64_t kMaxSliceMicros = 20'000;

  // `now` reads the wall clock; tests pass their own.
  explicit RealTimeDriver(SimBrick& brick, Now now = Clock::now)
      : brick_(&brick), now_(std::move(now)), last_(now_()) {}

  void SetSpeed(Speed speed) { speed_ = speed; }
  Speed GetSpeed() const { return speed_; }
  // Another brick to drive from now on (the time since the last Sync is not given to it).
  void Drive(SimBrick& brick) {
    brick_ = &brick;
    last_ = now_();
  }

  // Advances the brick to now. Call it before handing over received bytes and before
  // collecting output.
  void Sync();

 private:
  SimBrick* brick_;
  Now now_;
  Clock::time_point last_;
  Speed speed_;
};

}  // namespace tolle::sim
