#include "window/program_editor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>

namespace tolle {
namespace {

EditorKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return EditorKey::kEnter;
    case Qt::Key_Up:
      return EditorKey::kUp;
    case Qt::Key_Down:
      return EditorKey::kDown;
    case Qt::Key_Backspace:
      return EditorKey::kBackspace;
    case Qt::Key_Left:
      return EditorKey::kLeft;
    case Qt::Key_Right:
      return EditorKey::kRight;
    case Qt::Key_Tab:
      return EditorKey::kTab;
    case Qt::Key_Shift:
      return EditorKey::kShift;
    default:
      return EditorKey::kOther;
  }
}

}  // namespace

ProgramEditor::ProgramEditor(QWidget* parent) : QTextEdit(parent) {
  setObjectName(QStringLiteral("txtProgram"));
  setAcceptRichText(false);
  setTabChangesFocus(false);
  setLineWrapMode(QTextEdit::NoWrap);
  QFont font(QStringLiteral("Monospace"));
  font.setStyleHint(QFont::TypeWriter);
  setFont(font);
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
}

int ProgramEditor::CaretLine() const {
  return textCursor().blockNumber() + 1;
}

QString ProgramEditor::CaretLineText() const {
  return textCursor().block().text();
}

void ProgramEditor::UndoEdit() {
  const QString before = toPlainText();
  while (document()->isUndoAvailable()) {
    undo();
    if (toPlainText() != before) return;
  }
}

void ProgramEditor::RedoEdit() {
  const QString before = toPlainText();
  while (document()->isRedoAvailable()) {
    redo();
    if (toPlainText() != before) break;
  }
  // The colouring that followed the change comes back with it; the next change stays undone.
  while (document()->isRedoAvailable()) {
    const QString edited = toPlainText();
    redo();
    if (toPlainText() != edited) {
      undo();
      return;
    }
  }
}

QMenu* ProgramEditor::EditMenu(const QPoint& position) {
  QMenu* menu = createStandardContextMenu(position);
  for (QAction* action : menu->actions()) {
    const bool isUndo = action->objectName() == QStringLiteral("edit-undo");
    if (!isUndo && action->objectName() != QStringLiteral("edit-redo")) continue;
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this,
            isUndo ? &ProgramEditor::UndoEdit : &ProgramEditor::RedoEdit);
  }
  return menu;
}

void ProgramEditor::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = EditMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void ProgramEditor::keyPressEvent(QKeyEvent* event) {
  const bool undo = event->matches(QKeySequence::Undo);
  if (undo || event->matches(QKeySequence::Redo)) {
    if (!isReadOnly()) {
      if (undo) {
        UndoEdit();
      } else {
        RedoEdit();
      }
    }
    event->accept();
    return;
  }
  if (KeyOf(event->key()) == EditorKey::kEnter && !isReadOnly() && onEnterPressed) {
    onEnterPressed();
  }
  QTextEdit::keyPressEvent(event);
}

void ProgramEditor::keyReleaseEvent(QKeyEvent* event) {
  QTextEdit::keyReleaseEvent(event);
  if (!event->isAutoRepeat() && onKeyReleased) onKeyReleased(KeyOf(event->key()));
}

}  // namespace tolle
