/*
 * Turns a released editor key into the actions the main window should take, and formats the
 * line-number and syntax hints it shows. KeyHints keeps one counter of sideways moves between
 * calls, so its answer depends on the keys released before.
 */
#include "window/key_hints.h"

#include "window/texts.h"

namespace tolle {

KeyActions KeyHints::Released(EditorKey key, bool liveColor) {
  KeyActions actions;
  switch (key) {
    case EditorKey::kEnter:
    case EditorKey::kUp:
    case EditorKey::kDown:
    case EditorKey::kBackspace:
      actions.clearMessage = true;
      if (key == EditorKey::kUp || key == EditorKey::kDown) {
        // The counter is reset only when a recolour is asked for; with live colouring off,
        // sideways moves keep adding up until Enter clears them.
        if (horizontalMoves_ > 0 && liveColor) {
          actions.recolour = true;
          horizontalMoves_ = 0;
        }
      }
      if (key == EditorKey::kEnter) horizontalMoves_ = 0;
      actions.showLine = true;
      break;
    case EditorKey::kLeft:
    case EditorKey::kRight:
      ++horizontalMoves_;
      actions.showLine = true;
      actions.showSyntax = true;
      break;
    case EditorKey::kTab:
    case EditorKey::kShift:
      actions.showLine = true;
      actions.showSyntax = true;
      break;
    case EditorKey::kOther:
      break;
  }
  return actions;
}

std::string LineHint(int lineNumber) {
  std::string hint(text::kLinePrefix);
  hint += std::to_string(lineNumber);
  return hint;
}

std::string SyntaxHint(Language& lang, std::string_view lineText) {
  if (!lang.IsCommand(lineText)) return {};
  std::string hint(text::kFormatPrefix);
  hint += lang.g.gsCmdSyntax;
  return hint;
}

}  // namespace tolle
