// frmMain: the poller.
#include <QPushButton>

#include "window/data/frm_poll_all.h"
#include "window/frm_main.h"

namespace tolle {

// One poller at a time: the button brings an open one forward, or opens a new one beside the
// main window (a poller being closed is left to go).
void FrmMain::ConnectPoller() {
  QPushButton* button = toolButtons_.cmdPoller;
  connect(button, &QPushButton::clicked, this, [this] {
    FrmPollAll* poller = nullptr;
    for (FrmPollAll* open : findChildren<FrmPollAll*>(Qt::FindDirectChildrenOnly)) {
      if (!open->Closing()) poller = open;
    }
    if (poller == nullptr) {
      poller = new FrmPollAll(*brick_, station_.CurrentLinkSetup(), dialogs_, this);
    }
    poller->show();
    poller->raise();
    poller->activateWindow();
  });
  button->setEnabled(true);
}

}  // namespace tolle
