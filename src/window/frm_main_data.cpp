// frmMain: debug console, memory map, datalog and poller.
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectDataTools() {}

}  // namespace tolle
