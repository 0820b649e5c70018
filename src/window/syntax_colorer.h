// Applies the syntax colouring to the program editor's document.
//
// The classes come from ColorLines over the whole text (a fast scan); the document is then
// touched only where a line's wanted colours differ from those it was last given, or where
// the line was edited since. So an Enter in a long program rewrites the formats of a few lines,
// not of the whole text, while the visible result is that of colouring everything afresh.
#pragma once

#include <QColor>
#include <array>
#include <functional>
#include <optional>

class QTextDocument;

namespace tolle {

// Colours per class (comment, #DEFINE, #INCLUDE) and the text colour; nothing = not coloured
// (the text keeps the editor's own colour).
struct ColorSet {
  std::array<std::optional<QColor>, 3> classes;
  std::optional<QColor> text;
  friend bool operator==(const ColorSet&, const ColorSet&) = default;
};

class SyntaxColorer {
 public:
  explicit SyntaxColorer(QTextDocument& document) : document_(document) {}

  void SetColors(const ColorSet& colors);
  // Colours the whole text; only lines whose colouring changed are rewritten. Answers the
  // number of lines rewritten.
  int Recolour();
  // Forgets what each line was given, so the next Recolour rewrites every line.
  void Invalidate() { ++generation_; }

 private:
  QTextDocument& document_;
  ColorSet colors_;
  int generation_ = 1;
};

// Runs `format`, which changes formats only, as one undo step; the editor's Undo and Redo pass
// over such steps (ProgramEditor), so colouring is never what a Ctrl+Z takes back. With nothing
// to undo or redo yet (a text just loaded) the step is not recorded at all.
void FormatAsColourStep(QTextDocument& document, const std::function<void()>& format);

}  // namespace tolle
