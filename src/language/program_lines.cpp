#include "language/program_lines.h"

#include <cstring>

namespace tolle {

bool LineReader::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  lineStart_ = pos_;
  const char* data = text_.data();
  // The next line feed is remembered: a text without line feeds (lone carriage returns) would
  // otherwise be searched to its end once per line.
  if (nextLf_ == kUnknown || nextLf_ < pos_) {
    const void* lf = std::memchr(data + pos_, '\n', text_.size() - pos_);
    nextLf_ = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : text_.size();
  }
  const void* cr = std::memchr(data + pos_, '\r', nextLf_ - pos_);
  if (cr) {
    const size_t crAt = static_cast<size_t>(static_cast<const char*>(cr) - data);
    line = std::string_view(data + pos_, crAt - pos_);
    pos_ = crAt + 1;
    if (pos_ < text_.size() && data[pos_] == '\n') ++pos_;
    return true;
  }
  line = std::string_view(data + pos_, nextLf_ - pos_);
  pos_ = nextLf_ < text_.size() ? nextLf_ + 1 : nextLf_;
  return true;
}

std::string_view SkipLeadingBlanks(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return line.substr(n);
}

std::string_view CutTrailingComment(std::string_view line) {
  if (line.size() < 2) return line;
  const size_t at = line.find('<', 1);
  if (at != std::string_view::npos && at >= 4) return line.substr(0, at);
  return line;
}

}  // namespace tolle
