// The direct-control window frmDirectControl "Direct Brick Control": a vehicle on the brick is
// driven live with the arrow keys (or a gamepad) and tasks 0..3 are started with F1..F4.
//
// Keys are read from the window's own key events (auto-repeat ignored) as the set of keys that
// are down; each change is processed at once, and a timer samples them every few milliseconds
// while the window runs as well. Each sample goes through station::DirectControl, which answers
// the motor commands to send (only when a key's state changes). When the window loses focus, every
// held key counts as released. With "Joystick" the gamepad's stick, d-pad and buttons 1..4 stand
// for the keys; the option is offered while a gamepad is present, and one plugged in later is
// picked up.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "shared/brick_control.h"
#include "shared/settings.h"
#include "station/direct_control.h"
#include "window/panels/gamepad.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tolle {

class FrmDirectControl : public QWidget {
  Q_OBJECT
 public:
  // Sampling period of the keys while the window runs.
  static constexpr int kSampleMs = 5;
  // How often a gamepad is looked for while the window is shown.
  static constexpr int kGamepadLookMs = 1000;

  // gamepad: null uses the computer's own (SDL).
  FrmDirectControl(BrickControl& brick, const StationSettings& settings,
                   std::unique_ptr<panels::Gamepad> gamepad = nullptr, QWidget* parent = nullptr);
  ~FrmDirectControl() override;

  bool Running() const { return running_; }
  // The rule's state (tests).
  const station::DirectControl& Control() const { return control_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  QWidget* Arrow(const char* name, int rotation);
  void OnStart();
  void StopRunning();
  void OnControl(int index);
  void OnSample();
  void LookForGamepad();
  void ShowIndicators();
  void SetSetupEnabled(bool enabled);
  station::DirectMotors Motors() const;
  // Records a key going down or up; false for keys the window does not read.
  bool Key(int key, bool down);

  BrickControl& brick_;
  const StationSettings& settings_;
  std::unique_ptr<panels::Gamepad> gamepad_;
  station::DirectControl control_;
  station::DirectKeys keys_;
  QTimer sampleTimer_;
  QTimer gamepadTimer_;
  bool running_ = false;
  bool inputSuspended_ = false;  // "Joystick": the keyboard is not read
  bool sending_ = false;         // a sample is talking to the brick
  bool gamepadPresent_ = false;

  struct MotorControls {
    std::array<QRadioButton*, 5> roles{};
    QButtonGroup* roleGroup = nullptr;
    std::array<QRadioButton*, 2> directions{};
    QComboBox* power = nullptr;
  };
  std::array<MotorControls, 3> motors_;
  std::array<QRadioButton*, 2> optControl_{};
  QPushButton* cmdStart_ = nullptr;
  QLabel* lblInstructions_ = nullptr;
  // Indicator lines: up, down, left, right (three lines each), then F1..F4.
  std::array<std::array<QFrame*, 3>, 4> arrows_{};
  std::array<QFrame*, 4> buttons_{};
};

}  // namespace tolle
