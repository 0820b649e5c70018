// The program editor txtProgram: a rich-text box that reports the keys the main window's
// colouring and status hints react to. Tab inserts a tab (the editor never passes the focus on
// with Tab), so a program can be indented.
#pragma once

#include <QTextEdit>
#include <functional>

#include "window/key_hints.h"

namespace tolle {

class ProgramEditor : public QTextEdit {
  Q_OBJECT
 public:
  explicit ProgramEditor(QWidget* parent = nullptr);

  // Runs on Enter before the line break goes in.
  std::function<void()> onEnterPressed;
  // Runs when a key is released.
  std::function<void(EditorKey)> onKeyReleased;

  // 1-based number of the line holding the caret.
  int CaretLine() const;
  // The text of the line holding the caret.
  QString CaretLineText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace tolle
