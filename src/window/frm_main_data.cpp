// frmMain: the debug console and the memory map.
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectDataTools() {}

}  // namespace tolle
