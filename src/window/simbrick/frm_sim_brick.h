// The "Simulated Brick" window: a live view of the station's built-in simulated brick. It
// brings the brick's clock up to now and looks at it 25 times a second, and feeds the sensor
// controls' changes to the brick at once. What it shows is decided in
// station/sim_brick_view.h; this class draws it and forwards the controls.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>

#include "station/built_in_brick.h"
#include "station/sim_brick_view.h"
#include "window/sound/tone_player.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace tolle {

class DialogService;

// A motor's shaft, drawn as a wheel with a spoke that turns while the motor runs.
class MotorWheel : public QWidget {
  Q_OBJECT
 public:
  explicit MotorWheel(QWidget* parent = nullptr);
  void Show(const station::MotorShown& motor, int64_t elapsedMs);
  double Degrees() const { return shaft_.Degrees(); }
  QSize sizeHint() const override { return {56, 56}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  station::MotorShaft shaft_;
  station::MotorShown motor_;
};

class FrmSimBrick : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 40;

  // `kind` answers which brick the station's link set-up uses now. The brick's sounds go to
  // `soundOutput` (null: the computer's audio output).
  FrmSimBrick(station::BuiltInBrick& builtIn, std::function<protocol::BrickKind()> kind,
              DialogService& dialogs, QWidget* parent = nullptr,
              std::unique_ptr<sound::ToneOutput> soundOutput = nullptr);

  // Looks at the brick now (the timer does it 25 times a second while the window is open).
  void Refresh();
  const station::BrickShown& Shown() const { return shown_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct SensorRow {
    QLabel* label = nullptr;
    QStackedWidget* controls = nullptr;
    QSpinBox* raw = nullptr;
    QPushButton* touch = nullptr;
    QCheckBox* latch = nullptr;
    QSlider* light = nullptr;
    QSlider* temperature = nullptr;
    QSpinBox* rotation = nullptr;
    QLabel* reading = nullptr;
    station::SensorControl control = station::SensorControl::kRaw;
    int type = -1;
    bool touched = false;
  };

  sim::SimBrick& Brick();
  void BuildSensor(int index, QWidget* box);
  void ApplySensor(int index, int value);
  void OnTouch(int index, bool down);
  void ShowSensor(int index, const station::SensorShown& sensor);
  void OnSpeed(int index);
  void PlaySounds();
  void OnReset();

  station::BuiltInBrick& builtIn_;
  std::function<protocol::BrickKind()> kind_;
  DialogService& dialogs_;
  QTimer refresh_;
  QElapsedTimer clock_;
  int64_t lastMs_ = 0;
  station::BrickShown shown_;
  station::VariableFlash flash_;
  station::SoundFollower sounds_;
  std::deque<sound::Tone> soundQueue_;
  sound::TonePlayer player_;

  QLabel* lblKind_;
  QLabel* lblSlot_;
  QLabel* lblTasks_;
  QLabel* lblDisplay_;
  QLabel* lblBattery_;
  QLabel* lblFirmware_;
  std::array<MotorWheel*, 3> wheels_{};
  std::array<QLabel*, 3> motorLabels_{};
  std::array<SensorRow, 3> sensors_{};
  std::array<QLabel*, 32> variables_{};
  std::array<QLabel*, 4> timers_{};
  QLabel* lblMessage_;
  QProgressBar* pbrDatalog_;
  QComboBox* cmbSpeed_;
  QCheckBox* chkMute_;
  QPushButton* cmdReset_;
};

}  // namespace tolle
