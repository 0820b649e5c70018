/*
 * Wires the brick panel's five buttons to actions that talk to the brick through lang_.brick and
 * report in message boxes. Every click goes through Run, which refuses while another action is
 * running or a download holds the link, and which keeps the buttons disabled for the action's
 * whole length. Battery, version and unlock first call BrickAnswers to open the link and check the
 * brick. DownloadFirmware sets its own link up, and OpenBrickSettings leaves the check to the
 * settings window's Load. The firmware download sets the shared downloading flag and wires Cancel
 * through cancelled_, so a cancelled failure can be told from any other.
 */
#include "window/brick/brick_panel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <utility>

#include "brick/link/link_messages.h"
#include "language/driver.h"
#include "station/brick_status.h"
#include "window/brick/brick_texts.h"
#include "window/brick/frm_brick_settings.h"
#include "window/dialog_service.h"
#include "window/frm_send_progress.h"
#include "window/qt_screen.h"

namespace tolle {

BrickPanelActions::BrickPanelActions(QWidget& main, DialogService& dialogs, Language& lang,
                                     QtScreen& screen, const std::string& unlockPhrase,
                                     Controls controls, bool& downloading)
    : QObject(&main),
      main_(main),
      dialogs_(dialogs),
      lang_(lang),
      screen_(screen),
      unlockPhrase_(unlockPhrase),
      controls_(controls),
      downloading_(downloading) {
  // Each button's click runs its member action inside Run; a click while the link is taken is
  // dropped, not queued.
  const auto on = [this](QPushButton* button, void (BrickPanelActions::*action)()) {
    connect(button, &QPushButton::clicked, this,
            [this, action] { Run([this, action] { (this->*action)(); }); });
  };
  on(controls_.cmdCheckBatteryStatus, &BrickPanelActions::CheckBattery);
  on(controls_.cmdCurVer, &BrickPanelActions::CurrentVersion);
  on(controls_.cmdDownloadFirmware, &BrickPanelActions::DownloadFirmware);
  on(controls_.cmdFirmwareUnlock, &BrickPanelActions::UnlockFirmware);
  on(controls_.cmdBrickSettings, &BrickPanelActions::OpenBrickSettings);
  EnableButtons(true);
}

void BrickPanelActions::EnableButtons(bool enabled) {
  for (QPushButton* button :
       {controls_.cmdCheckBatteryStatus, controls_.cmdCurVer, controls_.cmdDownloadFirmware,
        controls_.cmdFirmwareUnlock, controls_.cmdBrickSettings}) {
    button->setEnabled(enabled);
  }
}

bool BrickPanelActions::Run(const std::function<void()>& action) {
  // When refused, nothing runs and the buttons are left as they are.
  if (running_ || downloading_) return false;
  running_ = true;
  EnableButtons(false);
  action();
  // Buttons come back on once the action returns, even one that returned early after an error box.
  EnableButtons(true);
  running_ = false;
  return true;
}

void BrickPanelActions::Box(std::string_view title, std::string_view text, MessageIcon icon) {
  dialogs_.Message(&main_, title, text, icon, MessageButtons::Ok);
}

bool BrickPanelActions::BrickAnswers(std::string_view title, std::string_view text) {
  // The link is set up afresh with the current settings before every presence check.
  OpenBrickLink(lang_);
  if (lang_.brick.IsBrickAlive()) return true;
  Box(title, text, MessageIcon::Exclamation);
  // Closes any progress window an action may have opened.
  screen_.CloseProgress();
  return false;
}

void BrickPanelActions::CheckBattery() {
  if (!BrickAnswers(text::kBrickCommErrorTitle, text::kBrickCannotBeLocated)) return;
  const std::optional<int16_t> reading = lang_.brick.PBBattery();
  // Any reading is stored in the shared battery level, even a 0 that the gauge then rejects.
  if (reading) lang_.g.giBatteryLevel = *reading;
  if (const std::optional<int> gauge = station::BatteryGaugeValue(reading)) {
    controls_.pbrBatteryLevel->setValue(*gauge);
    return;
  }
  // A reading of 0 (or none) is a failed exchange; the gauge keeps the last good one.
  Box(text::kBrickErrorTitle, text::kBatteryError, MessageIcon::Exclamation);
}

void BrickPanelActions::CurrentVersion() {
  if (!BrickAnswers(text::kBrickCommErrorTitle, text::kBrickCannotBeLocated)) return;
  const std::optional<std::string> version = lang_.brick.FirmwareVersion();
  if (!version) {
    Box(text::kBrickErrorTitle, text::kVersionError, MessageIcon::Exclamation);
    return;
  }
  controls_.lblFirmVers->setText(QString::fromStdString(station::FirmwareLabel(*version)));
}

void BrickPanelActions::DownloadFirmware() {
  Globals& g = lang_.g;
  BrickControl& brick = lang_.brick;
  // Only brick type 1 takes firmware; any other type gets the Cybermaster box before a file is
  // asked for.
  if (g.giBrickType != 1) {
    Box(text::kCommunicationErrorTitle, text::kNotForCybermaster, MessageIcon::Exclamation);
    return;
  }
  // The link is set to kind 1 and link type 0 first, even if the user then cancels the file
  // dialog.
  brick.BrickKind(1);
  brick.BrickLinkType(0);
  FileDialogRequest request;
  request.title = text::kFirmwareDialogTitle;
  request.filter = text::kFirmwareFilter;
  const QString path = dialogs_.OpenFile(&main_, request);
  // An empty path means the dialog was cancelled, and nothing is shown.
  if (path.isEmpty()) return;
  if (const std::string problem = station::FirmwareFileProblem(path.toStdString());
      !problem.empty()) {
    Box(text::kFirmwareFileErrorTitle, std::string(text::kFirmwareFileError) + problem,
        MessageIcon::Exclamation);
    return;
  }
  // DoEvents lets the progress window paint before the blocking exchange.
  screen_.ShowProgress(text::kDownloadingFirmware);
  screen_.DoEvents();
  // The link is given giComPort + 1: a setting of 0 selects port 1.
  brick.BrickComPort(static_cast<int16_t>(g.giComPort + 1));
  brick.OpenLink();
  if (!brick.IsBrickAlive()) {
    Box(text::kRcxCommErrorTitle, text::kRcxCannotBeLocated, MessageIcon::Exclamation);
    screen_.CloseProgress();
    return;
  }
  // Cleared for each download, so a Cancel pressed during an earlier one does not count.
  cancelled_ = false;
  if (FrmSendProgress* progress = screen_.Progress()) {
    // Cancel both marks the download as cancelled here and asks the link to stop the transfer.
    progress->AllowCancel([this] {
      cancelled_ = true;
      lang_.brick.CancelTransfer();
    });
  }
  // The link reports the end of the transfer through DownloadDone before it answers.
  downloading_ = true;
  // Blocks until the transfer ends. downloading_ is set around the call, so Run and the station's
  // own checks leave the link alone meanwhile.
  const bool sent = brick.DownloadFirmware(path.toStdString());
  downloading_ = false;
  screen_.DoEvents();
  screen_.CloseProgress();
  // A completed download shows no box.
  if (sent) return;
  const std::string_view cause = brick.FailureCause();
  // A cancel box appears only when Cancel was pressed and the link's cause matches one of the two
  // cancel texts; any other failure gets the general box.
  if (cancelled_ && cause == link::text::kCancelledUnchanged) {
    Box(text::kFirmwareCancelledTitle, text::kFirmwareCancelledUnchanged, MessageIcon::Information);
    return;
  }
  if (cancelled_ && cause == link::text::kCancelledInRom) {
    Box(text::kFirmwareCancelledTitle, text::kFirmwareCancelledInRom, MessageIcon::Exclamation);
    // The brick tells what it has now: its ROM and no firmware.
    if (const std::optional<std::string> version = brick.FirmwareVersion()) {
      controls_.lblFirmVers->setText(QString::fromStdString(station::FirmwareLabel(*version)));
    }
    return;
  }
  Box(text::kRcxErrorTitle, text::kFirmwareNotDownloaded, MessageIcon::Exclamation);
}

void BrickPanelActions::UnlockFirmware() {
  if (!BrickAnswers(text::kRcxCommErrorTitle, text::kRcxCannotBeLocated)) return;
  // The phrase is read through the reference at this moment, so the station's current setting is
  // used.
  const std::string answer = lang_.brick.UnlockFirmware(unlockPhrase_);
  screen_.CloseProgress();
  // No answer at all is a failed unlock, not an empty result.
  if (answer.empty()) {
    Box(text::kRcxErrorTitle, text::kFirmwareNotUnlocked, MessageIcon::Exclamation);
    return;
  }
  Box(text::kUnlockResultsTitle, answer, MessageIcon::Information);
}

void BrickPanelActions::OpenBrickSettings() {
  // At most one settings window: a second click raises the open one. The QPointer turns null once
  // the window deletes itself on close.
  if (settings_) {
    settings_->raise();
    settings_->activateWindow();
    return;
  }
  auto* window = new FrmBrickSettings(dialogs_, lang_, &main_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  settings_ = window;
  // A brick that does not answer aborts the window before it is shown.
  if (!window->Load()) {
    // With WA_DeleteOnClose, closing deletes the window, which clears settings_.
    window->close();
    return;
  }
  window->show();
}

}  // namespace tolle
