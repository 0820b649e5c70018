// frmMain: test panel, direct control and music maker. Each window is made on its first
// opening and kept for the rest of the run; a later click shows it again as it was left.
#include <QPushButton>

#include "window/frm_main.h"
#include "window/panels/frm_direct_control.h"
#include "window/panels/frm_music_maker.h"
#include "window/panels/frm_rcx_test.h"

namespace tolle {

namespace {

void Present(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void FrmMain::ConnectPanels() {
  for (QPushButton* button :
       {toolButtons_.cmdTestPanel, toolButtons_.cmdDirect, toolButtons_.cmdMusic}) {
    button->setEnabled(true);
  }
  connect(toolButtons_.cmdTestPanel, &QPushButton::clicked, this, [this] {
    if (frmRCXTest_ == nullptr) {
      frmRCXTest_ = new FrmRCXTest(*brick_, station_.Settings(), dialogs_, this);
      frmRCXTest_->onBack = [this] { show(); };
    }
    Present(frmRCXTest_);
    hide();
  });
  connect(toolButtons_.cmdDirect, &QPushButton::clicked, this, [this] {
    if (frmDirectControl_ == nullptr) {
      frmDirectControl_ = new FrmDirectControl(*brick_, station_.Settings(), nullptr, this);
    }
    Present(frmDirectControl_);
  });
  connect(toolButtons_.cmdMusic, &QPushButton::clicked, this, [this] {
    if (frmMusicMaker_ == nullptr) {
      frmMusicMaker_ = new FrmMusicMaker(*lang_, station_.Settings(), dialogs_, nullptr, this);
    }
    Present(frmMusicMaker_);
  });
}

}  // namespace tolle
