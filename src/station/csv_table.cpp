/*
 * Turns a table of string fields into CSV text and writes it to disk in one call to
 * WriteFileAtomically. CsvText escapes each field with CsvField, joins the fields with commas and
 * ends each row with a newline; WriteCsv passes the finished text on.
 */
#include "station/csv_table.h"

#include "shared/atomic_file.h"

namespace tolle::station {

std::string CsvField(std::string_view field) {
  // A field is quoted only when it holds a comma, quote, CR or LF. For example, he"llo becomes
  // "he""llo", while abc goes out unchanged.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

namespace {

void AppendRow(std::string& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += CsvField(fields[i]);
  }
  out += '\n';
}

}  // namespace

std::string CsvText(const CsvTable& table) {
  std::string out;
  AppendRow(out, table.header);
  for (const auto& row : table.rows) AppendRow(out, row);
  return out;
}

bool WriteCsv(const std::filesystem::path& file, const CsvTable& table, std::string* why) {
  return WriteFileAtomically(file, CsvText(table), why);
}

}  // namespace tolle::station
