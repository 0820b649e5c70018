/*
 * Holds a read-only, non-wrapping text view for check and download results. Append adds text at
 * the end in the error colour or the text colour. LoadOnce places the window relative to the main
 * window and sets the background colour, only on its first call.
 */
#include "window/frm_compile.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "window/dialog_service.h"
#include "window/qt_colors.h"
#include "window/texts.h"
#include "window/window_placement.h"

namespace tolle {

FrmCompile::FrmCompile(const StationSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), txtCompile_(new QTextEdit(this)) {
  setObjectName(QStringLiteral("frmCompile"));
  setWindowTitle(ToQString(text::kCompileCaption));
  txtCompile_->setObjectName(QStringLiteral("txtCompile"));
  txtCompile_->setReadOnly(true);
  txtCompile_->setLineWrapMode(QTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(txtCompile_);
  resize(640, 220);
}

// loaded_ is set before the work, so any later call returns at once, even if the main window has
// moved since.
void FrmCompile::LoadOnce(const QWidget& mainWindow) {
  if (loaded_) return;
  loaded_ = true;
  const QRect frame = mainWindow.frameGeometry();
  const Placement at =
      ResultsPlacement(frame.left(), frame.top(), frame.height(), frameGeometry().height());
  move(at.left, at.top);
  QPalette palette = txtCompile_->palette();
  palette.setColor(QPalette::Base, ShownColor(settings_, kColorBackground));
  txtCompile_->setPalette(palette);
}

void FrmCompile::Clear() {
  txtCompile_->clear();
}

void FrmCompile::Append(std::string_view text, bool isError) {
  QTextCharFormat format;
  // The colours are read from the settings on every call, so a changed colour applies to text
  // appended from then on.
  format.setForeground(ShownColor(settings_, isError ? kColorError : kColorText));
  QTextCursor cursor(txtCompile_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(BoxText(text), format);
}

bool FrmCompile::IsEmpty() const {
  return txtCompile_->document()->isEmpty();
}

QString FrmCompile::Text() const {
  return txtCompile_->toPlainText();
}

}  // namespace tolle
