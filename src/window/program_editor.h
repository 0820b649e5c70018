// The program editor txtProgram: a rich-text box that reports the keys the main window's
// colouring and status hints react to. Tab inserts a tab (the editor never passes the focus on
// with Tab), so a program can be indented. Undo and Redo (keys and context menu) take back or
// put back one change of the text: the steps in between that only coloured it go along.
//
// A breakpoint margin on the left, hidden until asked for, shows a dot on each breakpoint line
// and an arrow on the line a stopped program stands at (that line is also highlighted); a
// click in it reports the line.
#pragma once

#include <QTextEdit>
#include <functional>
#include <set>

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

  // The breakpoint margin. Lines are 0-based.
  std::function<void(int line)> onMarginClicked;
  void ShowBreakpointMargin(bool show);
  bool BreakpointMarginShown() const;
  void SetBreakpoints(std::set<int> lines);
  void SetStoppedLine(int line);  // -1: none
  int StoppedLine() const { return stoppedLine_; }
  // The margin widget (breakpointMargin), and the line at a height in it (-1: none).
  QWidget* Margin() const { return margin_; }
  int LineAt(int y) const;
  // Where a line's top lies in the margin (for painting and tests).
  int LineTop(int line) const;

  void UndoEdit();
  void RedoEdit();
  // The context menu, its Undo and Redo those above.
  QMenu* EditMenu(const QPoint& position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class BreakpointMargin;
  void PaintMargin(QWidget& margin);
  void PlaceMargin();

  QWidget* margin_ = nullptr;
  std::set<int> breakpoints_;
  int stoppedLine_ = -1;
};

}  // namespace tolle
