// frmMain: the brick panel: battery, firmware version, firmware download and unlock,
// brick settings.
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectBrickPanel() {}

}  // namespace tolle
