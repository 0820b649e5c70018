// frmMain: the poller.
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectPoller() {}

}  // namespace tolle
