// The result files of PollTo, MMapTo and UpDatalogTo.
//
// A file option names how the file is opened and how each value is laid out: "NEW" and
// "NEWLINE" replace the file, "APPEND" and "APPENDLINE" add to it; "NEW" and "APPEND" follow
// each value with one blank, "NEWLINE" and "APPENDLINE" with a carriage return and line feed.
// A number is written as one blank (or "-"), its digits and one blank, so 12 with "NEWLINE"
// is the line " 12 " and with "NEW" the text " 12  ". Nothing else (header, date, index) is
// ever written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/brick_control.h"

namespace tolle {

struct FileOption {
  bool append = false;     // else the file is replaced
  bool lineBreak = false;  // each value (or datalog entry) ends its line
};

// The option in any casing; nullopt when it is none of the four.
std::optional<FileOption> ParseFileOption(std::string_view option);

// Appends a number in the result-file number format: " 12 ", "-7 ".
void AppendResultNumber(std::string& out, int16_t value);

// The values, each in the number format and followed by the option's separator.
std::string FormatResultValues(std::span<const int16_t> values, FileOption option);

// Datalog entries: with allFields each entry is type, number and value separated by one
// blank and followed by the option's separator (" 1   2   300 " and a line break for
// "NEWLINE"); otherwise only the values, as FormatResultValues writes them.
std::string FormatResultDatalog(std::span<const DatalogEntry> entries, bool allFields,
                                FileOption option);

// Writes the text in one piece as the option says. "NEW" and "NEWLINE" replace a plain file
// through WriteFileAtomically, so a write that fails half-way (a full disk, a file-size limit,
// the station killed) leaves the old content; a pipe or a device is written where it is.
// "APPEND" and "APPENDLINE" add to the end of the file (created when missing) and never cut
// it. False when the file could not be opened or written.
bool WriteResultFile(std::string_view fileName, FileOption option, std::string_view text);

}  // namespace tolle
