// The poller's history: every pass since the window opened, with its time, for the plot and the
// CSV export.
//
// The export has one row per pass: the time in seconds since the first pass (three decimals),
// then one column per value that any pass read, in index order and named by its caption. A
// value a pass did not read (not ticked then, or its read failed) leaves its field empty, so
// ticking and unticking between passes loses nothing. Motor values are the brick's raw status
// numbers, as plotted.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "station/csv_table.h"
#include "station/poller.h"

namespace tolle::station {

class PollHistory {
 public:
  struct Pass {
    int64_t millis = 0;  // since the first pass
    PollValues values{};
  };

  // Adds a pass read at atMillis (any steady clock in milliseconds). A pass that read nothing
  // is not kept (false).
  bool Add(int64_t atMillis, const PollValues& values);
  const std::vector<Pass>& Passes() const { return passes_; }
  // Whether any pass read value index.
  bool Polled(int index) const { return polled_.at(static_cast<size_t>(index)); }
  CsvTable Csv() const;

 private:
  std::vector<Pass> passes_;
  int64_t firstMillis_ = 0;
  std::array<bool, kPollCount> polled_{};
};

// Milliseconds as seconds with three decimals ("12.034"), whatever the locale.
std::string SecondsText(int64_t millis);

}  // namespace tolle::station
