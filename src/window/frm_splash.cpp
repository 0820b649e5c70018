#include "window/frm_splash.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "window/dialog_service.h"
#include "window/texts.h"

// The icons are compiled into this static library; their resource is registered by hand, since
// a linker may leave out an object file of a static library that nothing refers to.
static void LoadIconResource() {
  Q_INIT_RESOURCE(icons);
}

namespace tolle {

QIcon ApplicationIcon() {
  LoadIconResource();
  QIcon icon;
  for (const int size : {32, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/tollemarcher-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

FrmSplash::FrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen), tmrHide_(this) {
  setObjectName(QStringLiteral("frmSplash"));
  auto* title = new QLabel(ToQString(text::kMainCaption), this);
  QFont font = title->font();
  font.setPointSize(font.pointSize() * 2);
  font.setBold(true);
  title->setFont(font);
  title->setAlignment(Qt::AlignCenter);
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(ApplicationIcon().pixmap(128, 128));
  logo->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 40, 40, 40);
  layout->addWidget(logo);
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
