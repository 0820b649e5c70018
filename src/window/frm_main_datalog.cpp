// frmMain: the DataLog button (retrieval in pieces) and the datalog window.
#include <QPushButton>

#include "station/datalog_retrieval.h"
#include "window/frm_main.h"

namespace tolle {

// The button stays usable for either brick kind (the CyberMaster is told it has no datalog);
// it is off only while its own retrieval runs, whose exchanges let window events through.
// Meanwhile the retrieval holds the link as a download does, so the live connection check
// waits for its next tick instead of finding the link busy and taking that for a broken line.
void FrmMain::ConnectDatalog() {
  QPushButton* button = toolButtons_.cmdDatalog;
  button->setEnabled(true);
  connect(button, &QPushButton::clicked, this, [this, button] {
    button->setEnabled(false);
    downloading_ = true;
    station::RetrieveDatalog(*lang_);
    downloading_ = false;
    button->setEnabled(true);
  });
}

}  // namespace tolle
