/*
 * Builds the text of a result file from brick values and writes it. ParseFileOption maps an option
 * name onto a FileOption. The two Format functions lay out every number with AppendResultNumber,
 * followed by the option's separator. WriteResultFile then writes the finished text in one call.
 */
#include "language/result_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "shared/atomic_file.h"

namespace tolle {
namespace {

// Compares text, uppercased byte by byte, with a pattern that must already be uppercase. A length
// mismatch fails at once, so "NEW" never matches "NEWLINE".
bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  }
  return true;
}

// A pipe or a device (a terminal, /dev/null) is written where it is; only a plain file is
// replaced by a new one.
bool IsPlainFileOrMissing(const std::filesystem::path& file) {
  std::error_code error;
  // With the error_code form a missing file reports not_found instead of throwing. A file whose
  // status cannot be read is of neither type, so it is written in place.
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  return status.type() == std::filesystem::file_type::regular ||
         status.type() == std::filesystem::file_type::not_found;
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
  // The value is widened so that -32768 negates to 32768 without overflow: -32768 gives "-32768 "
  // and 12 gives " 12 ".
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
  const std::filesystem::path file{std::string(fileName)};
  if (!option.append && IsPlainFileOrMissing(file)) return WriteFileAtomically(file, text);
  // Binary mode keeps the "\r\n" separators as written on every system. Trunc is reached only when
  // a replacing option meets a file that is neither plain nor missing.
  const auto mode = std::ios::binary | (option.append ? std::ios::app : std::ios::trunc);
  std::ofstream out(file, std::ios::out | mode);
  if (!out.is_open()) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing before the check also catches a failure while flushing the buffered text.
  out.close();
  return !out.fail();
}

}  // namespace tolle
