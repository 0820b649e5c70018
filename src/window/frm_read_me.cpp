/*
 * Builds a read-only, non-wrapping viewer in the system's fixed-width font, sized so an 84-column
 * line fits, and fills it with a file's text on request. ShowFile shows the window and clears it
 * before loading, so a file that fails to load leaves the window empty behind the error box given
 * through DialogService.
 */
#include "window/frm_read_me.h"

#include <QFontDatabase>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "station/program_file.h"
#include "window/dialog_service.h"
#include "window/texts.h"

namespace tolle {
namespace {

constexpr int kReadMeColumns = 84;
constexpr int kFrameWidth = 60;  // the box's frame and scroll bar, the window's margins

}  // namespace

FrmReadMe::FrmReadMe(DialogService& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), rchReadMe_(new QTextEdit(this)) {
  setObjectName(QStringLiteral("frmReadMe"));
  setWindowTitle(ToQString(text::kReadMeCaption));
  rchReadMe_->setObjectName(QStringLiteral("rchReadMe"));
  rchReadMe_->setReadOnly(true);
  // The README lines up its tables with blanks, in lines of up to 84 characters.
  rchReadMe_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  rchReadMe_->setLineWrapMode(QTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rchReadMe_);
  // Width of 84 'x' glyphs in the fixed font; for example, 8-pixel glyphs give 672, plus the
  // 60-pixel frame allowance makes 732, while any result under 640 is raised to 640.
  const int columns = rchReadMe_->fontMetrics().horizontalAdvance(QString(kReadMeColumns, u'x'));
  resize(std::max(640, columns + kFrameWidth), 480);
}

void FrmReadMe::ShowFile(const std::filesystem::path& file) {
  show();
  rchReadMe_->clear();
  const station::LoadedProgram loaded = station::LoadProgramFile(file);
  if (loaded.failure != station::LoadFailure::kNone) {
    dialogs_.Message(this, text::kReadMeErrorTitle, text::kReadMeError, MessageIcon::Exclamation,
                     MessageButtons::Ok);
    return;
  }
  rchReadMe_->setPlainText(QString::fromStdString(loaded.text));
}

}  // namespace tolle
