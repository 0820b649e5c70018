/*
 * Copies text for the terminal one character at a time. Each byte of a non-printing character is
 * written as \xNN and every other character is kept unchanged.
 */
#include "cli/terminal_text.h"

#include <algorithm>

#include "station/program_file.h"

namespace tolle::cli {
namespace {

void Escape(std::string& out, std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
  }
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // Taking the larger of the measured length and 1 makes each pass consume at least one byte, so
    // the loop always ends.
    const size_t length = std::max<size_t>(station::Utf8Length(text), 1);
    const std::string_view character = text.substr(0, length);
    // A lone byte at 0x80 or above is not valid UTF-8. U+0085, for example, arrives as C2 85 and
    // comes out as \xc2\x85.
    const bool control = (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') ||
                         lead == 0x7F || (lead >= 0x80 && length == 1) ||
                         (lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0);
    if (control) {
      Escape(out, character);
    } else {
      out.append(character);
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace tolle::cli
