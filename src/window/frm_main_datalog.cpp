// frmMain: the DataLog button (retrieval in pieces) and the datalog window.
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectDatalog() {}

}  // namespace tolle
