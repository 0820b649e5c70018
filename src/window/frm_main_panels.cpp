// frmMain: test panel, direct control and music maker.
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectPanels() {}

}  // namespace tolle
