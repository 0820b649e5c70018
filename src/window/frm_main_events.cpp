// frmMain: the event control panel.
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectEventControl() {}

}  // namespace tolle
