/*
 * Drives a progress dialog in three calls. SetPhase sets the phase text, hides the bar and the
 * transfer line and resets the pace tracker, so each phase's time-left estimate starts afresh.
 * SetProgress shows the bar and the transfer text, feeding TransferProgress with the elapsed time
 * of a clock started at construction. AllowCancel reveals and arms the Cancel button.
 */
#include "window/frm_send_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "window/brick/brick_texts.h"
#include "window/dialog_service.h"

namespace tolle {

FrmSendProgress::FrmSendProgress(QWidget* parent)
    : QWidget(parent, Qt::Dialog),
      lblSend_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      lblTransfer_(new QLabel(this)),
      cmdCancel_(new QPushButton(ToQString(text::kCancelCaption), this)) {
  setObjectName(QStringLiteral("frmSendProgress"));
  setWindowTitle(ToQString(text::kSendProgressCaption));
  lblSend_->setObjectName(QStringLiteral("lblSend"));
  lblSend_->setAlignment(Qt::AlignCenter);
  bar_->setObjectName(QStringLiteral("pbrSend"));
  bar_->setTextVisible(true);
  bar_->hide();
  lblTransfer_->setObjectName(QStringLiteral("lblTransfer"));
  lblTransfer_->setAlignment(Qt::AlignCenter);
  lblTransfer_->hide();
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSend_);
  layout->addWidget(bar_);
  layout->addWidget(lblTransfer_);
  layout->addWidget(cmdCancel_, 0, Qt::AlignCenter);
  setMinimumWidth(320);
  clock_.start();
  connect(cmdCancel_, &QPushButton::clicked, this, [this] {
    cmdCancel_->setEnabled(false);
    // std::exchange empties cancel_ before the call, so the callback runs at most once per
    // AllowCancel, even if the click handler is reached again.
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  });
}

void FrmSendProgress::AllowCancel(std::function<void()> cancel) {
  cancel_ = std::move(cancel);
  cmdCancel_->setEnabled(true);
  cmdCancel_->show();
}

void FrmSendProgress::SetPhase(std::string_view phase) {
  lblSend_->setText(ToQString(phase));
  bar_->hide();
  lblTransfer_->hide();
  pace_.Reset();
}

void FrmSendProgress::SetProgress(int64_t done, int64_t total) {
  if (total <= 0) {
    bar_->hide();
    lblTransfer_->hide();
    return;
  }
  // Percent keeps the bar's int range safe for any total.
  bar_->setRange(0, 100);
  // The product is taken in 64 bits before dividing (512 of 2048 gives 25); the clamp keeps a done
  // above total, or below 0, within 0..100.
  bar_->setValue(static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100)));
  bar_->show();
  pace_.Update(done, total, clock_.elapsed());
  lblTransfer_->setText(QString::fromStdString(pace_.Text()));
  lblTransfer_->show();
}

}  // namespace tolle
