// The program editor txtProgram: a rich-text box that reports the keys the main window's
// colouring and status hints react to. Tab inserts a tab (the editor never passes the focus on
// with Tab), so a program can be indented. Undo and Redo (keys and context menu) take back or
// put back one change of the text: the steps in between that only coloured it go along.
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

  void UndoEdit();
  void RedoEdit();
  // The context menu, its Undo and Redo those above.
  QMenu* EditMenu(const QPoint& position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace tolle
