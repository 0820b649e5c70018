/*
 * Keeps every poll pass that read at least one value, timed from the first pass kept. It also
 * marks each value index that any pass has read. Csv turns this into a table whose columns are the
 * time and only the marked values.
 */
#include "station/poll_history.h"

#include <string>

#include "station/poller_texts.h"

namespace tolle::station {

bool PollHistory::Add(int64_t atMillis, const PollValues& values) {
  bool any = false;
  for (const auto& value : values) any = any || value.has_value();
  if (!any) return false;
  // firstMillis_ is set only by the first kept pass, so an all-empty pass before it does not shift
  // the time origin.
  if (passes_.empty()) firstMillis_ = atMillis;
  passes_.push_back({atMillis - firstMillis_, values});
  // A present optional converts to true, so a flag, once set, stays set.
  for (size_t i = 0; i < values.size(); ++i) polled_.at(i) = polled_.at(i) || values.at(i);
  return true;
}

CsvTable PollHistory::Csv() const {
  CsvTable table;
  table.header.emplace_back(text::poller::kTimeColumn);
  std::vector<size_t> columns;
  for (size_t i = 0; i < polled_.size(); ++i) {
    if (!polled_.at(i)) continue;
    columns.push_back(i);
    table.header.push_back(PollSlots().at(i).caption);
  }
  for (const Pass& pass : passes_) {
    std::vector<std::string> row{SecondsText(pass.millis)};
    for (size_t i : columns) {
      const auto& value = pass.values.at(i);
      // Motor values go out as plain decimal numbers, not as decoded status text.
      row.push_back(value ? std::to_string(*value) : std::string());
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

// For example, -1234 gives magnitude 1234, fraction "234" and "-1.234"; 5 gives "5", padded to
// "005", and "0.005".
std::string SecondsText(int64_t millis) {
  const std::string sign = millis < 0 ? "-" : "";
  const int64_t magnitude = millis < 0 ? -millis : millis;
  std::string fraction = std::to_string(magnitude % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return sign + std::to_string(magnitude / 1000) + "." + fraction;
}

}  // namespace tolle::station
