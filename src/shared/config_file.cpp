/*
 * Turns the one-line RCX.CFG record into text and back. FormatConfigRecord writes the six numbers,
 * each followed by a comma, then the six quoted colours. ParseConfigRecord reads them back in the
 * same order through FieldReader, which moves along the line and checks for a comma or the line's
 * end after each field. ReadConfigFile gets its text from ReadSettingsFile, and WriteConfigFile
 * hands the formatted line to WriteFileAtomically.
 */
#include "shared/config_file.h"

#include <charconv>
#include <optional>

#include "shared/atomic_file.h"
#include "shared/settings_file.h"

namespace tolle {
namespace {

// Reads comma-separated fields the way they were written: blanks around a field are skipped, a
// string field is everything between its double quotes.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  std::optional<int16_t> Number() {
    SkipBlanks();
    const char* begin = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    int value = 0;
    // from_chars takes an optional minus and decimal digits but no '+', so "+5" fails; "40000" is
    // read and then refused because it lies outside int16_t.
    auto [next, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    pos_ += static_cast<size_t>(next - begin);
    if (!EndField()) return std::nullopt;
    return static_cast<int16_t>(value);
  }

  std::optional<std::string> Quoted() {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
    // The string ends at the next double quote and there is no escape, so a colour can never
    // contain one; "" gives an empty string.
    const size_t close = text_.find('"', pos_ + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string value(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    if (!EndField()) return std::nullopt;
    return value;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // After a field: a comma, or the end of the line.
  bool EndField() {
    SkipBlanks();
    // A CR or LF counts as the line's end, so later lines are never read; after the twelfth field
    // a comma is consumed and whatever follows it is ignored.
    if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n') return true;
    if (text_[pos_] != ',') return false;
    ++pos_;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string FormatConfigRecord(const ConfigRecord& record) {
  std::string line;
  for (int16_t value : {record.comPort, record.brickType, record.activeConnection,
                        record.colorComment, record.autoSave, record.infraredPower}) {
    line += std::to_string(value);
    line += ',';
  }
  for (size_t i = 0; i < record.colors.size(); ++i) {
    if (i > 0) line += ',';
    line += '"';
    line += record.colors[i];
    line += '"';
  }
  line += "\r\n";
  return line;
}

bool ParseConfigRecord(std::string_view text, ConfigRecord& record) {
  FieldReader reader(text);
  for (int16_t* field : {&record.comPort, &record.brickType, &record.activeConnection,
                         &record.colorComment, &record.autoSave, &record.infraredPower}) {
    const auto value = reader.Number();
    if (!value) return false;
    *field = *value;
  }
  for (std::string& colour : record.colors) {
    auto value = reader.Quoted();
    if (!value) return false;
    colour = std::move(*value);
  }
  return true;
}

bool ReadConfigFile(const std::filesystem::path& file, ConfigRecord& record) {
  const SettingsText read = ReadSettingsFile(file);
  // The record is touched only when the file was found and read without a problem.
  return read.found && read.problem.empty() && ParseConfigRecord(read.text, record);
}

bool WriteConfigFile(const std::filesystem::path& file, const ConfigRecord& record,
                     std::string* why) {
  return WriteFileAtomically(file, FormatConfigRecord(record), why);
}

}  // namespace tolle
