#include "window/frm_splash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "window/dialog_service.h"
#include "window/texts.h"

namespace tolle {

FrmSplash::FrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen), tmrHide_(this) {
  setObjectName(QStringLiteral("frmSplash"));
  auto* title = new QLabel(ToQString(text::kMainCaption), this);
  QFont font = title->font();
  font.setPointSize(font.pointSize() * 2);
  font.setBold(true);
  title->setFont(font);
  title->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 40, 40, 40);
  layout->addWidget(title);
  tmrHide_.setObjectName(QStringLiteral("tmrHide"));
  tmrHide_.setSingleShot(true);
  tmrHide_.setInterval(4000);
  connect(&tmrHide_, &QTimer::timeout, this, &FrmSplash::Hide);
  tmrHide_.start();
}

void FrmSplash::keyPressEvent(QKeyEvent*) {
  Hide();
}

void FrmSplash::mousePressEvent(QMouseEvent*) {
  Hide();
}

void FrmSplash::Hide() {
  if (done_) return;
  done_ = true;
  tmrHide_.stop();
  close();
  Q_EMIT Finished();
}

}  // namespace tolle
