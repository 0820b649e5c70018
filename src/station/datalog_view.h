// What the datalog window shows of the entries it is given: one list line per entry, a plot
// series per logged source (type and number), and the table "Export CSV..." writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/brick_control.h"
#include "station/csv_table.h"

namespace tolle::station {

// The type of entry 0, whose value is the number of entries rather than a logged value.
inline constexpr int16_t kDatalogSizeType = 255;

// The list line of the entry at position item: "Item: 5  Type: 3  No. 1  Value: 250".
std::string DatalogLine(size_t item, const DatalogEntry& entry);

// The values logged from one source, by the position of their entry in the datalog.
struct DatalogSeries {
  int16_t type = 0;
  int16_t number = 0;
  std::string name;  // "Variable 3", "Timer 0", "Sensor 0", "Watch"; else "Type 7 No. 2"
                     // (numbers as the list shows them)
  std::vector<std::pair<int, int16_t>> points;  // (item, value), items rising
};

// One series per type and number, ordered by type, then number; the size entry is left out.
std::vector<DatalogSeries> DatalogSeriesOf(const std::vector<DatalogEntry>& entries);

// Header item,type,number,value and one row per entry, item counted from 0 as in the list.
CsvTable DatalogCsv(const std::vector<DatalogEntry>& entries);

}  // namespace tolle::station
