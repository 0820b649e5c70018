// What a key released in the program editor asks of the main window: clear the message panel,
// recolour, show the line number, show the command's syntax template. No Qt: tested without a
// window.
//
// Left and Right count horizontal moves; Up or Down recolours (with real-time colouring on)
// only after the caret moved sideways since the last recolour, since moving straight up or down
// changes no text.
#pragma once

#include <string>
#include <string_view>

#include "language/language.h"

namespace tolle {

enum class EditorKey : uint8_t {
  kEnter,
  kUp,
  kDown,
  kBackspace,
  kLeft,
  kRight,
  kTab,
  kShift,
  kOther
};

struct KeyActions {
  bool clearMessage = false;  // empty the first status panel
  bool recolour = false;
  bool showLine = false;    // take and show the current line number
  bool showSyntax = false;  // if the first panel is empty, show the line's syntax template
};

class KeyHints {
 public:
  KeyActions Released(EditorKey key, bool liveColor);

 private:
  int horizontalMoves_ = 0;
};

// "Ln:" and the number, digits only.
std::string LineHint(int lineNumber);
// "Format: " and the syntax template when the text starts with a known command; else empty.
std::string SyntaxHint(Language& lang, std::string_view lineText);

}  // namespace tolle
