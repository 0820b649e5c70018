#include "brick/sim/real_time.h"

#include <algorithm>
#include <charconv>

namespace tolle::sim {

std::optional<Speed> ParseSpeed(std::string_view text) {
  if (text == "max") return Speed{Speed::kMaxFactor, true};
  int factor = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
  if (error != std::errc() || end != text.data() + text.size() || factor < 1 ||
      factor > Speed::kMaxFactor) {
    return std::nullopt;
  }
  return Speed{factor, false};
}

void RealTimeDriver::Sync() {
  const auto now = now_();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
  if (micros <= 0) return;
  last_ += std::chrono::microseconds(micros);
  if (!speed_.max) {
    brick_->Advance(micros * speed_.factor);
    return;
  }
  // As fast as possible: slices of simulated time until half the wall time that passed has
  // been spent (at most kMaxBudget), and never more than kMaxFactor times the wall time, so
  // an idle brick does not race its clock ahead.
  const auto budget = std::min<Clock::duration>(std::chrono::microseconds(micros / 2), kMaxBudget);
  const int64_t most = micros * Speed::kMaxFactor;
  int64_t done = 0;
  const auto start = now_();
  do {
    const int64_t slice = std::min(kMaxSliceMicros, most - done);
    brick_->Advance(slice);
    done += slice;
  } while (done < most && now_() - start < budget);
  // The time spent here belongs to the next Sync's share.
}

}  // namespace tolle::sim
