// The text under a transfer's progress bar: bytes sent of the total and, once the transfer
// has gone on long enough to measure its pace, the time left at that pace.
//
// The pace is measured from the first report on, so the set-up before the first block (the
// ping, deleting the old firmware) does not count as transfer time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolle::station {

class TransferProgress {
 public:
  // A report: done of total bytes at nowMs on a monotonic clock.
  void Update(int64_t done, int64_t total, int64_t nowMs);
  // Forgets the pace (a new transfer begins).
  void Reset() { *this = TransferProgress(); }

  // Seconds left at the pace so far; nothing until a pace is known, 0 when all is sent.
  std::optional<int64_t> SecondsLeft() const;
  // "1200 of 16384 bytes sent, about 1:05 left"; "... bytes sent" while the pace is unknown.
  std::string Text() const;

 private:
  bool started_ = false;
  int64_t firstDone_ = 0;
  int64_t firstMs_ = 0;
  int64_t done_ = 0;
  int64_t total_ = 0;
  int64_t nowMs_ = 0;
};

// Seconds as "m:ss" (61 -> "1:01"); hours show as minutes ("75:00").
std::string MinutesSeconds(int64_t seconds);

}  // namespace tolle::station
