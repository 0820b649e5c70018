#include "window/frm_send_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "window/dialog_service.h"
#include "window/texts.h"

namespace tolle {

FrmSendProgress::FrmSendProgress(QWidget* parent)
    : QWidget(parent, Qt::Dialog), lblSend_(new QLabel(this)), bar_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("frmSendProgress"));
  setWindowTitle(ToQString(text::kSendProgressCaption));
  lblSend_->setObjectName(QStringLiteral("lblSend"));
  lblSend_->setAlignment(Qt::AlignCenter);
  bar_->setObjectName(QStringLiteral("pbrSend"));
  bar_->setTextVisible(true);
  bar_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSend_);
  layout->addWidget(bar_);
  setMinimumWidth(280);
}

void FrmSendProgress::SetPhase(std::string_view phase) {
  lblSend_->setText(ToQString(phase));
  bar_->hide();
}

void FrmSendProgress::SetProgress(int64_t done, int64_t total) {
  if (total <= 0) {
    bar_->hide();
    return;
  }
  // Percent keeps the bar's int range safe for any total.
  bar_->setRange(0, 100);
  bar_->setValue(static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100)));
  bar_->show();
}

}  // namespace tolle
