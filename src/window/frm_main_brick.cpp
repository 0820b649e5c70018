// frmMain: the brick panel: battery, firmware version, firmware download and unlock,
// brick settings.
#include "window/brick/brick_panel.h"
#include "window/frm_main.h"

namespace tolle {

void FrmMain::ConnectBrickPanel() {
  BrickPanelActions::Controls controls;
  controls.pbrBatteryLevel = brickPanel_.pbrBatteryLevel;
  controls.lblFirmVers = brickPanel_.lblFirmVers;
  controls.cmdCheckBatteryStatus = brickPanel_.cmdCheckBatteryStatus;
  controls.cmdCurVer = brickPanel_.cmdCurVer;
  controls.cmdDownloadFirmware = brickPanel_.cmdDownloadFirmware;
  controls.cmdFirmwareUnlock = brickPanel_.cmdFirmwareUnlock;
  controls.cmdBrickSettings = brickPanel_.cmdBrickSettings;
  // Owned by the window as its child; it enables the panel's buttons.
  new BrickPanelActions(*this, dialogs_, *lang_, *screen_, station_.UnlockPhrase(), controls,
                        downloading_);
}

}  // namespace tolle
