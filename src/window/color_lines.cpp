/*
 * Computes the coloured runs of a program text. A byte-per-character class array starts out plain,
 * three painters overwrite it in a fixed order, and ColorLines then collapses neighbouring equal
 * classes into runs. Because each painter simply overwrites, the order of the calls decides which
 * colour wins where passes overlap.
 */
#include "window/color_lines.h"

#include "language/dispatch.h"
#include "language/program_lines.h"

namespace tolle {
namespace {

// 0xFF lies outside the enum's values, so a plain byte can never be mistaken for a colour class.
constexpr uint8_t kPlain = 0xFF;

void Paint(std::vector<uint8_t>& classes, size_t begin, size_t length, ColorClass kind) {
  // The loop stops at the array's end, so a length that runs past the text is clipped rather than
  // written out of bounds.
  for (size_t i = begin; i < begin + length && i < classes.size(); ++i) {
    classes[i] = static_cast<uint8_t>(kind);
  }
}

void BracketComments(std::string_view text, std::vector<uint8_t>& classes) {
  size_t from = 0;
  while (true) {
    const size_t open = text.find('<', from);
    if (open == std::string_view::npos) return;
    const size_t close = text.find('>', open);
    if (close == std::string_view::npos) return;
    Paint(classes, open, close - open + 1, ColorClass::kComment);
    // The next search starts at the '>' itself, which cannot match '<', so scanning moves on past
    // this comment.
    from = close;
  }
}

void LineComments(std::string_view text, std::vector<uint8_t>& classes) {
  size_t from = 0;
  while (true) {
    const size_t start = text.find("//", from);
    if (start == std::string_view::npos) return;
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      Paint(classes, start, text.size() - start, ColorClass::kComment);
      return;
    }
    // The +1 paints the first line-break byte as well; with CR LF only the CR is painted and the
    // LF stays plain. The next search then starts at that break.
    Paint(classes, start, end - start + 1, ColorClass::kComment);
    from = end;
  }
}

void DirectiveLines(std::string_view text, std::vector<uint8_t>& classes) {
  LineReader reader(text);
  std::string_view raw;
  while (reader.Next(raw)) {
    const std::string_view line = PrepareLine(raw);
    if (line.size() < 2) continue;
    // The offset comes from pointer arithmetic, so PrepareLine must return a view into the same
    // text buffer; leading blanks it drops shift the offset forward.
    const size_t at = static_cast<size_t>(line.data() - text.data());
    if (StartsWithUpper(line, "#D")) {
      Paint(classes, at, line.size(), ColorClass::kDefine);
    } else if (StartsWithUpper(line, "#I")) {
      Paint(classes, at, line.size(), ColorClass::kInclude);
    }
  }
}

}  // namespace

std::vector<ColorRun> ColorLines(std::string_view text) {
  // Example: classes [plain, comment, comment, define, plain] give the runs {1, 2, comment} and
  // {3, 1, define}; plain bytes never form a run.
  std::vector<uint8_t> classes(text.size(), kPlain);
  BracketComments(text, classes);
  LineComments(text, classes);
  DirectiveLines(text, classes);
  std::vector<ColorRun> runs;
  size_t i = 0;
  while (i < classes.size()) {
    if (classes[i] == kPlain) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < classes.size() && classes[end] == classes[i]) ++end;
    runs.push_back({i, end - i, static_cast<ColorClass>(classes[i])});
    i = end;
  }
  return runs;
}

}  // namespace tolle
