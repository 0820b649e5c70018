#include "window/frm_read_me.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include "station/program_file.h"
#include "window/dialog_service.h"
#include "window/texts.h"

namespace tolle {

FrmReadMe::FrmReadMe(DialogService& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), rchReadMe_(new QTextEdit(this)) {
  setObjectName(QStringLiteral("frmReadMe"));
  setWindowTitle(ToQString(text::kReadMeCaption));
  rchReadMe_->setObjectName(QStringLiteral("rchReadMe"));
  rchReadMe_->setReadOnly(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rchReadMe_);
  resize(640, 480);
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
