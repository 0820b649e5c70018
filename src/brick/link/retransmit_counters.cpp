/*
 * Each answered or failed message bumps one cell in both the short-term and the long-term table;
 * TakeShortTerm hands back the short-term table and restarts it from zero in the same step.
 */
#include "brick/link/retransmit_counters.h"

#include <algorithm>
#include <utility>

namespace tolle::link {

void RetransmitCounters::Count(Traffic traffic, int column) {
  const auto row = static_cast<size_t>(traffic);
  const auto col = static_cast<size_t>(column);
  ++shortTerm_[row][col];
  ++longTerm_[row][col];
}

void RetransmitCounters::Answered(Traffic traffic, int retries) {
  Count(traffic, std::clamp(retries, 0, kFailedColumn - 1));
}

void RetransmitCounters::Failed(Traffic traffic) {
  Count(traffic, kFailedColumn);
}

RetransmitStats RetransmitCounters::TakeShortTerm() {
  return std::exchange(shortTerm_, RetransmitStats{});
}

}  // namespace tolle::link
