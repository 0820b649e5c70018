#pragma once

#include <cstdint>

#include "shared/brick_control.h"

namespace tolle::link {

// The retransmission statistics, two rows of twelve counters:
//   row 0: immediate messages (every exchange outside a download),
//   row 1: download messages (begin, blocks, firmware requests);
//   column i (0..10): messages that got their answer after exactly i retries,
//   column 11: messages that got no usable answer after all retries.
// Short-term counters run from the last read of the short-term statistics, long-term ones from
// the moment the link was opened.
class RetransmitCounters {
 public:
  enum class Traffic : uint8_t { kImmediate = 0, kDownload = 1 };
  static constexpr int kFailedColumn = 11;

  void Answered(Traffic traffic, int retries);
  void Failed(Traffic traffic);
  RetransmitStats TakeShortTerm();
  const RetransmitStats& LongTerm() const { return longTerm_; }
  void ResetLongTerm() { longTerm_ = {}; }

 private:
  void Count(Traffic traffic, int column);
  RetransmitStats shortTerm_{};
  RetransmitStats longTerm_{};
};

}  // namespace tolle::link
