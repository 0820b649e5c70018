// Syntax colouring of a program text: which characters show as comment, #DEFINE line or
// #INCLUDE line. No Qt: tested without a window.
//
// Three passes over the whole text, a later pass winning where they overlap:
//  1. bracket comments: each "<" up to the first ">" after it, inclusive, possibly across lines;
//     a "<" with no ">" after it ends this pass;
//  2. line comments: each "//" up to and including the end of its line (or of the text);
//  3. directive lines: each line that, prepared as the driver prepares it (leading blanks
//     removed, a trailing "<" comment cut), starts with "#D" or "#I" in any case, coloured for
//     the prepared line's length at that line's own place.
// Everything else keeps the text colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tolle {

enum class ColorClass : uint8_t { kComment, kDefine, kInclude };

struct ColorRun {
  size_t begin = 0;   // byte offset in the text
  size_t length = 0;  // bytes
  ColorClass kind = ColorClass::kComment;
  friend bool operator==(const ColorRun&, const ColorRun&) = default;
};

// The coloured runs of the text, in order, never overlapping, neighbours of the same class
// merged. Line breaks may be "\n", CR LF or CR.
std::vector<ColorRun> ColorLines(std::string_view text);

}  // namespace tolle
