// Reading a whole text (a program, an included file) from whatever names it: a file, a pipe,
// a terminal or a device. The text is read to its end, never beyond a bound, so an endless
// source (/dev/zero, a stream that never closes its end) fails with a reason instead of
// growing without limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tolle {

// The most a program text may hold: a 5,000-line program is about 150 KB, so this leaves room
// for twenty-five times that.
inline constexpr size_t kMaxTextBytes = size_t{4} << 20;

enum class ReadFailure : uint8_t { kNone, kCannotRead, kTooLarge };

struct TextRead {
  ReadFailure failure = ReadFailure::kNone;
  std::string text;
  std::string reason;  // why it failed, for a person ("No such file or directory")
  bool ok() const { return failure == ReadFailure::kNone; }
};

// Reads the stream to its end.
TextRead ReadText(std::istream& in, size_t limit = kMaxTextBytes);
// Opens the file (anything that can be read but a folder) and reads it to its end.
TextRead ReadTextFile(const std::filesystem::path& file, size_t limit = kMaxTextBytes);

// The UTF-8 byte-order mark some editors put before the first character of a text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Removes a byte-order mark from the start of text; true when there was one. Whoever saves
// the text again puts kByteOrderMark back in front when this answered true.
bool StripByteOrderMark(std::string& text);

}  // namespace tolle
