// The test panel frmRCXTest "RCX Test Module": selected motors run for a set time or while a
// button is held, each showing its run time, and up to three sensors are read continuously
// once their type and mode are set. The rules (calls, time check, run-time count) live in
// station/test_panel.h; this window keeps the controls and the timers.
//
// The window hides the main window while it is open; Back, or closing it from the window
// manager, hides it and shows the main window again. Timers that run keep running.
//
// The link is synchronous and lets events run while it waits, so a timer can fire while
// another call of this window is talking to the brick. A sensor read never starts before the
// one before it has ended (an input whose tick came meanwhile is read right after it), and a
// motor whose set time is reached while the link is busy is switched off as soon as the link
// is free again.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "shared/brick_control.h"
#include "shared/settings.h"
#include "station/test_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tolle {

class DialogService;

class FrmRCXTest : public QWidget {
  Q_OBJECT
 public:
  FrmRCXTest(BrickControl& brick, const StationSettings& settings, DialogService& dialogs,
             QWidget* parent = nullptr);

  // Runs when the window is left (Back or a close): the main window shows again.
  std::function<void()> onBack;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void UpdateEnabling();
  station::TestMotors Motors() const;
  station::TestInputs Inputs() const;
  void SetStatus(std::string_view text);
  bool BrickAnswers();

  void OnTest();
  void OnPressDown();
  void OnPressUp();
  // Steps 2 on of a motor test: check the brick, set the motors up and start them.
  bool StartMotors(station::TestKind kind);
  void OnStop();
  void OnRunTimeTick(int motor);
  void SwitchOffDueMotors();
  void OnStartInputs();
  void StopInputs();
  void OnInputTick(int input);
  void OnBack();
  // Makes the calls while marking the link as used by this window.
  void Send(const std::vector<station::PanelCall>& calls);

  BrickControl& brick_;
  const StationSettings& settings_;
  DialogService& dialogs_;

  struct MotorControls {
    QCheckBox* chkActive = nullptr;
    QComboBox* cmbSpeed = nullptr;
    QRadioButton* option1 = nullptr;  // "FWD >"
    QRadioButton* option2 = nullptr;  // "RVS <"
    QLineEdit* txtTime = nullptr;
    QLabel* lblMotorRunTime = nullptr;
    QTimer tmrRunTime;
    int32_t runTime = 0;
    bool offDue = false;  // the set time was reached while the link was busy
  };
  struct InputControls {
    QCheckBox* chkInput = nullptr;
    QComboBox* cmbInputType = nullptr;
    QRadioButton* optCelsius = nullptr;
    QRadioButton* optFar = nullptr;
    QLabel* lblInputResults = nullptr;
    QTimer tmrInputCheck;
    int16_t pollSource = 0;
    bool pollDue = false;  // its tick came while the link was busy
  };
  std::array<MotorControls, 3> motors_;
  std::array<InputControls, 3> inputs_;
  QPushButton* cmdTest_ = nullptr;
  QPushButton* cmdTestPress_ = nullptr;
  QPushButton* cmdStop_ = nullptr;
  QPushButton* cmdBack_ = nullptr;
  QPushButton* cmdStart_ = nullptr;
  QLabel* lblStatus_ = nullptr;

  station::TestKind testKind_ = station::TestKind::kNone;
  bool talking_ = false;        // a call of this window is with the brick
  bool pressStarting_ = false;  // the press test is setting the motors up
  bool releasedEarly_ = false;  // ... and the button was released meanwhile
  bool inputsOn_ = false;       // cmdStart shows "Stop"
};

}  // namespace tolle
