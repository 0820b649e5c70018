// The main window's brick panel: battery gauge, firmware version, firmware download (with its
// progress and Cancel) and unlock, and the button of the brick settings window.
//
// Each action sets the link up afresh, asks whether the brick answers before anything else
// and reports an absent brick with its box. While one action talks to the brick the panel's
// buttons are disabled, so a click made meanwhile cannot start a second exchange on the busy
// link.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <string_view>

#include "language/language.h"
#include "shared/screen_port.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tolle {

class DialogService;
class FrmBrickSettings;
class QtScreen;

class BrickPanelActions : public QObject {
  Q_OBJECT
 public:
  struct Controls {
    QProgressBar* pbrBatteryLevel = nullptr;
    QLabel* lblFirmVers = nullptr;
    QPushButton* cmdCheckBatteryStatus = nullptr;
    QPushButton* cmdCurVer = nullptr;
    QPushButton* cmdDownloadFirmware = nullptr;
    QPushButton* cmdFirmwareUnlock = nullptr;
    QPushButton* cmdBrickSettings = nullptr;
  };

  // main: the window the boxes belong to (and the parent of this object); unlockPhrase: the
  // station's setting, read at each unlock; downloading: the station's flag that a long
  // transfer holds the link (a program download), which the firmware download sets as well, so
  // the live connection check and Exit leave the link to it.
  BrickPanelActions(QWidget& main, DialogService& dialogs, Language& lang, QtScreen& screen,
                    const std::string& unlockPhrase, Controls controls, bool& downloading);

  void CheckBattery();
  void CurrentVersion();
  void DownloadFirmware();
  void UnlockFirmware();
  void OpenBrickSettings();

 private:
  // Link set-up and the presence check; an absent brick gets its box (title, text) and the
  // progress window is closed.
  bool BrickAnswers(std::string_view title, std::string_view text);
  void Box(std::string_view title, std::string_view text, MessageIcon icon);
  // Runs an action with the panel's buttons disabled; false when the link is taken.
  bool Run(const std::function<void()>& action);
  void EnableButtons(bool enabled);

  QWidget& main_;
  DialogService& dialogs_;
  Language& lang_;
  QtScreen& screen_;
  const std::string& unlockPhrase_;
  Controls controls_;
  bool& downloading_;
  bool running_ = false;
  bool cancelled_ = false;
  QPointer<FrmBrickSettings> settings_;
};

}  // namespace tolle
