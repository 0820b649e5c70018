#include "window/program_editor.h"

#include <QKeyEvent>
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

void ProgramEditor::keyPressEvent(QKeyEvent* event) {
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
