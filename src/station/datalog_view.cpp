/*
 * Builds the datalog window's views from an entry vector: a text line per entry, plot series
 * grouped by source, and a CSV table. Item numbers are always indices into the given vector, so
 * the list, the plot and the CSV name each entry by the same number.
 */
#include "station/datalog_view.h"

#include <map>
#include <utility>

#include "brick/protocol/instructions.h"

namespace tolle::station {

namespace {

std::string SeriesName(int16_t type, int16_t number) {
  const std::string n = std::to_string(number);
  switch (type) {
    case protocol::source::kVariable:
      return "Variable " + n;
    case protocol::source::kTimer:
      return "Timer " + n;
    case protocol::source::kSensorValue:
      return "Sensor " + n;
    case protocol::source::kWatch:
      return "Watch";
    default:
      // Any type without a name of its own is shown by its raw type and number.
      return "Type " + std::to_string(type) + " No. " + n;
  }
}

}  // namespace

std::string DatalogLine(size_t item, const DatalogEntry& entry) {
  return "Item: " + std::to_string(item) + "  Type: " + std::to_string(entry.type) + "  No. " +
         std::to_string(entry.number) + "  Value: " + std::to_string(entry.value);
}

std::vector<DatalogSeries> DatalogSeriesOf(const std::vector<DatalogEntry>& entries) {
  // Keying an ordered map on (type, number) yields the series sorted by type, then number, with no
  // separate sort.
  std::map<std::pair<int16_t, int16_t>, DatalogSeries> bySource;
  for (size_t i = 0; i < entries.size(); ++i) {
    const DatalogEntry& e = entries[i];
    // Every entry of the size type is skipped, not only entry 0.
    if (e.type == kDatalogSizeType) continue;
    DatalogSeries& series = bySource[{e.type, e.number}];
    // SeriesName never returns an empty string, so an empty name marks a series reached for the
    // first time and its fields are set only once.
    if (series.name.empty()) {
      series.type = e.type;
      series.number = e.number;
      series.name = SeriesName(e.type, e.number);
    }
    // The x position is the entry's index counted with the skipped entries included, so points
    // line up with the list's item numbers.
    series.points.emplace_back(static_cast<int>(i), e.value);
  }
  std::vector<DatalogSeries> all;
  all.reserve(bySource.size());
  for (auto& [source, series] : bySource) all.push_back(std::move(series));
  return all;
}

CsvTable DatalogCsv(const std::vector<DatalogEntry>& entries) {
  CsvTable table{.header = {"item", "type", "number", "value"}, .rows = {}};
  table.rows.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const DatalogEntry& e = entries[i];
    table.rows.push_back({std::to_string(i), std::to_string(e.type), std::to_string(e.number),
                          std::to_string(e.value)});
  }
  return table;
}

}  // namespace tolle::station
