// Cutting a program text into lines, and preparing a line for the dispatcher.
//
// A carriage return followed by a line feed, a lone line feed and a lone carriage return each
// end one line, so texts written on any system read the same. Lines are views into the text:
// walking a text copies nothing.
#pragma once

#include <cstddef>
#include <string_view>

namespace tolle {

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line without its line break; false at the end of the text. A text that ends with
  // a line break has no empty line after it.
  bool Next(std::string_view& line);

  // Offsets in the text of the line last returned: where it starts, and where the line after
  // it starts (past its line break).
  size_t LineStart() const { return lineStart_; }
  size_t NextStart() const { return pos_; }

 private:
  static constexpr size_t kUnknown = static_cast<size_t>(-1);
  std::string_view text_;
  size_t pos_ = 0;
  size_t lineStart_ = 0;
  size_t nextLf_ = kUnknown;  // position of the next line feed at or after pos_, or the text's size
};

// Removes leading spaces and tabs.
std::string_view SkipLeadingBlanks(std::string_view line);

// Cuts a trailing "<" comment: the first "<" after the first character ends the line when it
// stands at the fifth character or later; nearer the start it is part of the line.
std::string_view CutTrailingComment(std::string_view line);

// What the driver and the preprocessing passes hand to the dispatcher: the line without
// leading blanks and without its trailing comment. Empty for a line of blanks.
inline std::string_view PrepareLine(std::string_view line) {
  return CutTrailingComment(SkipLeadingBlanks(line));
}

}  // namespace tolle
