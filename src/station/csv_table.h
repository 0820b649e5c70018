// Tables exported as CSV (datalog, poller history): one header row and rows of fields,
// written in one piece so a failed export never leaves half a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolle::station {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// One field as CSV writes it: quoted (with inner quotes doubled) only when it holds a comma, a
// quote or a line break.
std::string CsvField(std::string_view field);

// The whole table: fields joined by commas, each row ended by "\n" (header first).
std::string CsvText(const CsvTable& table);

// Writes CsvText(table) to file atomically; false with the reason in why on failure.
bool WriteCsv(const std::filesystem::path& file, const CsvTable& table, std::string* why);

}  // namespace tolle::station
