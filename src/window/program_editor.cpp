/*
 * Provides a plain-text, monospace, non-wrapping program editor with an optional breakpoint margin
 * and a highlighted stopped line. BreakpointMargin is a child widget placed in the left viewport
 * margin; it paints and handles clicks by calling back into the editor (PaintMargin, LineAt), and
 * the editor reports clicked lines through onMarginClicked. Breakpoints and the stopped line are
 * set from outside and only cause repaints. Undo and redo, from keys or the context menu, step
 * over history entries that leave the text unchanged, and keys are passed on as EditorKey values
 * through onEnterPressed and onKeyReleased.
 */
#include "window/program_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace tolle {
namespace {

// Maps Qt key codes to the editor's keys; Return and Enter both become kEnter, and any key not
// listed becomes kOther.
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

// Width of the margin in pixels; the viewport is moved right by the same amount while the margin
// shows.
constexpr int kMarginWidth = 18;

}  // namespace

// The margin paints and clicks through the editor.
class BreakpointMargin : public QWidget {
 public:
  explicit BreakpointMargin(ProgramEditor& editor) : QWidget(&editor), editor_(editor) {
    setObjectName(QStringLiteral("breakpointMargin"));
    setToolTip(QStringLiteral("Click beside a line to set or clear a breakpoint there"));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override { editor_.PaintMargin(*this); }
  void mousePressEvent(QMouseEvent* event) override {
    // A click below the last line gives -1, and no callback is made for it.
    const int line = editor_.LineAt(static_cast<int>(event->position().y()));
    if (line >= 0 && editor_.onMarginClicked) editor_.onMarginClicked(line);
    event->accept();
  }

 private:
  ProgramEditor& editor_;
};

ProgramEditor::ProgramEditor(QWidget* parent) : QTextEdit(parent) {
  setObjectName(QStringLiteral("txtProgram"));
  setAcceptRichText(false);
  setTabChangesFocus(false);
  setLineWrapMode(QTextEdit::NoWrap);
  QFont font(QStringLiteral("Monospace"));
  font.setStyleHint(QFont::TypeWriter);
  setFont(font);
  // A tab is as wide as four spaces of the editor's font.
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
  margin_ = new BreakpointMargin(*this);
  margin_->hide();
  // The margin is repainted on scrolling and on text changes, because its marks follow the line
  // positions.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, margin_, qOverload<>(&QWidget::update));
  connect(document(), &QTextDocument::contentsChanged, margin_, qOverload<>(&QWidget::update));
}

void ProgramEditor::ShowBreakpointMargin(bool show) {
  if (show == BreakpointMarginShown()) return;
  setViewportMargins(show ? kMarginWidth : 0, 0, 0, 0);
  margin_->setVisible(show);
  PlaceMargin();
}

bool ProgramEditor::BreakpointMarginShown() const {
  // isHidden rather than isVisible, so the answer stays true while the editor itself is not on
  // screen.
  return !margin_->isHidden();
}

void ProgramEditor::SetBreakpoints(std::set<int> lines) {
  breakpoints_ = std::move(lines);
  margin_->update();
}

void ProgramEditor::SetStoppedLine(int line) {
  // Setting the same line again does nothing, so the caret is not moved back to it.
  if (line == stoppedLine_) return;
  stoppedLine_ = line;
  QList<QTextEdit::ExtraSelection> marks;
  const QTextBlock block = document()->findBlockByNumber(line);
  if (line >= 0 && block.isValid()) {
    QTextEdit::ExtraSelection mark;
    mark.format.setBackground(QColor(255, 236, 139));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.cursor = QTextCursor(block);
    marks.append(mark);
    QTextCursor caret(block);
    setTextCursor(caret);  // brings the line into view
  }
  // A line of -1, or one past the text, gives an empty list, which removes the previous mark.
  setExtraSelections(marks);
  margin_->update();
}

void ProgramEditor::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  PlaceMargin();
}

void ProgramEditor::PlaceMargin() {
  const QRect area = contentsRect();
  // The margin covers the viewport's full height, at the left edge of the contents area.
  margin_->setGeometry(area.left(), area.top(), kMarginWidth, viewport()->height());
}

int ProgramEditor::LineTop(int line) const {
  const QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid()) return -1;
  const QRectF box = document()->documentLayout()->blockBoundingRect(block);
  // Block positions are in document coordinates, so the scroll offset is subtracted to get
  // viewport coordinates.
  return static_cast<int>(box.top()) - verticalScrollBar()->value();
}

int ProgramEditor::LineAt(int y) const {
  const QTextCursor cursor = cursorForPosition(QPoint(0, y));
  const QRectF box = document()->documentLayout()->blockBoundingRect(cursor.block());
  const int top = static_cast<int>(box.top()) - verticalScrollBar()->value();
  // cursorForPosition returns the nearest block even below the text, so y must fall inside that
  // block's box; for example, with top 36 and height 18, y = 40 gives the block and y = 60 gives
  // -1.
  if (y < top || y >= top + static_cast<int>(box.height())) return -1;  // below the text
  return cursor.blockNumber();
}

void ProgramEditor::PaintMargin(QWidget& margin) {
  QPainter painter(&margin);
  painter.fillRect(margin.rect(), palette().color(QPalette::Window));
  painter.setRenderHint(QPainter::Antialiasing);
  // The marks are 12 pixels: 18 minus 3 pixels on each side.
  const int size = kMarginWidth - 6;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const int line = block.blockNumber();
    const bool breakpoint = breakpoints_.contains(line);
    if (!breakpoint && line != stoppedLine_) continue;
    const QRectF box = document()->documentLayout()->blockBoundingRect(block);
    const int top = static_cast<int>(box.top()) - verticalScrollBar()->value();
    // Blocks that lie fully above or below the margin are skipped.
    if (top + box.height() < 0 || top > margin.height()) continue;
    // Centres the mark in the line; with top 20 and height 18 this gives y = 20 + (18 - 12) / 2 =
    // 23.
    const int y = top + (static_cast<int>(box.height()) - size) / 2;
    if (breakpoint) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(200, 30, 30));
      painter.drawEllipse(3, y, size, size);
    }
    if (line == stoppedLine_) {
      painter.setPen(QColor(40, 40, 40));
      painter.setBrush(QColor(255, 200, 0));
      // A right-pointing triangle, drawn over the breakpoint dot when both mark the same line.
      const QPointF arrow[] = {{3.0, y + 2.0}, {3.0 + size, y + size / 2.0}, {3.0, y + size - 2.0}};
      painter.drawPolygon(arrow, 3);
    }
  }
}

int ProgramEditor::CaretLine() const {
  // Block numbers start at 0, so the line returned starts at 1.
  return textCursor().blockNumber() + 1;
}

QString ProgramEditor::CaretLineText() const {
  return textCursor().block().text();
}

// Undoes steps until the text differs, so steps that change only formatting are passed over; if
// none changes the text, every step is undone.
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
    // Stops at the first redo that changes the text.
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
    // The standard handlers are removed so that only UndoEdit and RedoEdit run.
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this,
            isUndo ? &ProgramEditor::UndoEdit : &ProgramEditor::RedoEdit);
  }
  return menu;
}

void ProgramEditor::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = EditMenu(event->pos());
  // The menu deletes itself once it is closed.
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
    // The key is taken even in read-only mode, so the base class never undoes on its own.
    event->accept();
    return;
  }
  // onEnterPressed runs before the base class inserts the new line.
  if (KeyOf(event->key()) == EditorKey::kEnter && !isReadOnly() && onEnterPressed) {
    onEnterPressed();
  }
  QTextEdit::keyPressEvent(event);
}

void ProgramEditor::keyReleaseEvent(QKeyEvent* event) {
  QTextEdit::keyReleaseEvent(event);
  // Auto-repeated releases are ignored, so a held key is reported once.
  if (!event->isAutoRepeat() && onKeyReleased) onKeyReleased(KeyOf(event->key()));
}

}  // namespace tolle
