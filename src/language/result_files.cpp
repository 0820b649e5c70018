#include "language/result_files.h"

#include <cctype>
#include <fstream>

namespace tolle {
namespace {

bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  }
  return true;
}

void AppendSeparator(std::string& out, FileOption option) {
  out.append(option.lineBreak ? "\r\n" : " ");
}

}  // namespace

std::optional<FileOption> ParseFileOption(std::string_view option) {
  if (EqualsUpper(option, "NEW")) return FileOption{false, false};
  if (EqualsUpper(option, "NEWLINE")) return FileOption{false, true};
  if (EqualsUpper(option, "APPEND")) return FileOption{true, false};
  if (EqualsUpper(option, "APPENDLINE")) return FileOption{true, true};
  return std::nullopt;
}

void AppendResultNumber(std::string& out, int16_t value) {
  const int32_t wide = value;
  out.push_back(wide < 0 ? '-' : ' ');
  out.append(std::to_string(wide < 0 ? -wide : wide));
  out.push_back(' ');
}

std::string FormatResultValues(std::span<const int16_t> values, FileOption option) {
  std::string out;
  for (int16_t value : values) {
    AppendResultNumber(out, value);
    AppendSeparator(out, option);
  }
  return out;
}

std::string FormatResultDatalog(std::span<const DatalogEntry> entries, bool allFields,
                                FileOption option) {
  std::string out;
  for (const DatalogEntry& entry : entries) {
    if (allFields) {
      AppendResultNumber(out, entry.type);
      out.push_back(' ');
      AppendResultNumber(out, entry.number);
      out.push_back(' ');
    }
    AppendResultNumber(out, entry.value);
    AppendSeparator(out, option);
  }
  return out;
}

bool WriteResultFile(std::string_view fileName, FileOption option, std::string_view text) {
  // A name with a NUL byte cannot name a file; the stream would silently cut it short.
  if (fileName.empty() || fileName.find('\0') != std::string_view::npos) return false;
  const auto mode = std::ios::binary | (option.append ? std::ios::app : std::ios::trunc);
  std::ofstream file(std::string(fileName), std::ios::out | mode);
  if (!file.is_open()) return false;
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  return !file.fail();
}

}  // namespace tolle
