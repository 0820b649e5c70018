/*
 * Shows the simulated brick live and lets the user drive its sensors. A 40 ms timer, running only
 * while the window is visible, brings the brick's clock up to now, takes a display snapshot and
 * writes it into the labels, motor wheels, sensor rows, variable grid, timers, datalog bar and a
 * queue of tones for the player. Sensor controls go the other way: each change brings the brick up
 * to date and applies the value at once, then redraws that row. When a program changes a sensor's
 * type, the row swaps to the fitting control, with signals blocked so the brick is not written
 * back.
 */
#include "window/simbrick/frm_sim_brick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtMath>

#include "window/dialog_service.h"
#include "window/simbrick/sim_brick_texts.h"

namespace tolle {
namespace {

using station::SensorControl;

// The length is passed explicitly, so the view need not end in a null character.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Pages of a sensor's control stack, in SensorControl's order.
constexpr int PageOf(SensorControl control) {
  // The page index is the enum's own value, so BuildSensor must add the pages in that same order.
  return static_cast<int>(control);
}

// Returns the widget it was given, so it wraps a new expression directly. An empty tooltip leaves
// the tooltip unset.
template <typename T>
T* Named(T* widget, const QString& name, std::string_view tooltip = {}) {
  widget->setObjectName(name);
  if (!tooltip.empty()) widget->setToolTip(Q(tooltip));
  return widget;
}

}  // namespace

MotorWheel::MotorWheel(QWidget* parent) : QWidget(parent) {
  setMinimumSize(48, 48);
}

void MotorWheel::Show(const station::MotorShown& motor, int64_t elapsedMs) {
  // The shaft advances by the time since the last look, using the motor state just received.
  shaft_.Advance(motor, elapsedMs);
  motor_ = motor;
  update();
}

void MotorWheel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Draws a centred square 6 px smaller than the shorter side. For example, a 60x48 widget gives
  // side 42 and a box at (9, 3).
  const int side = qMin(width(), height()) - 6;
  const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  // The ring is green while the motor turns, red when the state is "off" and grey otherwise.
  const QColor ring = motor_.turning          ? QColor(0, 140, 0)
                      : motor_.state == "off" ? QColor(180, 0, 0)
                                              : QColor(130, 130, 130);
  painter.setPen(QPen(ring, 3));
  painter.setBrush(QColor(250, 250, 235));
  painter.drawEllipse(box);
  const QPointF centre = box.center();
  const double radians = qDegreesToRadians(shaft_.Degrees());
  const double reach = side / 2.0 - 4;
  painter.setPen(QPen(Qt::black, 3));
  // Three spokes 120 degrees (2π/3) apart, rotated by the shaft angle and stopping 4 px inside the
  // ring.
  for (int spoke = 0; spoke < 3; ++spoke) {
    const double a = radians + spoke * 2 * M_PI / 3;
    painter.drawLine(centre, centre + QPointF(reach * qCos(a), reach * qSin(a)));
  }
}

FrmSimBrick::FrmSimBrick(station::BuiltInBrick& builtIn, std::function<protocol::BrickKind()> kind,
                         DialogService& dialogs, QWidget* parent,
                         std::unique_ptr<sound::ToneOutput> soundOutput)
    : QWidget(parent, Qt::Window),
      builtIn_(builtIn),
      kind_(std::move(kind)),
      dialogs_(dialogs),
      refresh_(this),
      player_(std::move(soundOutput)) {
  setObjectName(QStringLiteral("frmSimBrick"));
  setWindowTitle(Q(simtext::kCaption));
  auto* outer = new QVBoxLayout(this);

  // The brick itself.
  auto* brickBox = new QGroupBox(Q(simtext::kBrickGroup), this);
  auto* brickGrid = new QGridLayout(brickBox);
  lblKind_ = Named(new QLabel(this), QStringLiteral("lblSimKind"));
  lblSlot_ = Named(new QLabel(this), QStringLiteral("lblSimSlot"));
  lblTasks_ = Named(new QLabel(this), QStringLiteral("lblSimTasks"));
  lblDisplay_ = Named(new QLabel(this), QStringLiteral("lblSimDisplay"), simtext::kDisplayTip);
  lblDisplay_->setMinimumWidth(90);
  lblDisplay_->setAlignment(Qt::AlignCenter);
  lblDisplay_->setStyleSheet(
      QStringLiteral("background-color: #b8c4a0; color: #101810; border: 2px solid #505a40;"
                     "font-family: monospace; font-size: 18pt; padding: 2px 8px;"));
  lblBattery_ = Named(new QLabel(this), QStringLiteral("lblSimBattery"));
  lblFirmware_ = Named(new QLabel(this), QStringLiteral("lblSimFirmware"));
  // The display spans the three rows of column 0, and the text labels sit in columns 1 and 2.
  brickGrid->addWidget(lblDisplay_, 0, 0, 3, 1);
  brickGrid->addWidget(lblKind_, 0, 1);
  brickGrid->addWidget(lblSlot_, 0, 2);
  brickGrid->addWidget(lblFirmware_, 1, 1);
  brickGrid->addWidget(lblBattery_, 1, 2);
  brickGrid->addWidget(lblTasks_, 2, 1, 1, 2);
  outer->addWidget(brickBox);

  // Outputs and inputs side by side.
  auto* world = new QHBoxLayout;
  auto* outputs = new QGroupBox(Q(simtext::kOutputsGroup), this);
  auto* outputGrid = new QGridLayout(outputs);
  for (int m = 0; m < 3; ++m) {
    // The motors are lettered A, B and C from 'A' + m.
    const QString letter(QChar('A' + m));
    wheels_[static_cast<size_t>(m)] =
        Named(new MotorWheel(this), QStringLiteral("whlMotor") + letter);
    motorLabels_[static_cast<size_t>(m)] =
        Named(new QLabel(this), QStringLiteral("lblMotor") + letter);
    outputGrid->addWidget(new QLabel(letter, this), m, 0);
    outputGrid->addWidget(wheels_[static_cast<size_t>(m)], m, 1);
    outputGrid->addWidget(motorLabels_[static_cast<size_t>(m)], m, 2);
  }
  world->addWidget(outputs);
  auto* inputs = new QGroupBox(Q(simtext::kInputsGroup), this);
  auto* inputGrid = new QVBoxLayout(inputs);
  // The sensor rows are built first and laid out afterwards, each as name and control above the
  // reading.
  for (int s = 0; s < 3; ++s) BuildSensor(s, inputs);
  for (const SensorRow& row : sensors_) {
    auto* line = new QGridLayout;
    line->addWidget(row.label, 0, 0);
    line->addWidget(row.controls, 0, 1);
    line->addWidget(row.reading, 1, 0, 1, 2);
    inputGrid->addLayout(line);
  }
  world->addWidget(inputs, 1);
  outer->addLayout(world);

  // Variables, timers, message, datalog.
  auto* stateBox = new QGroupBox(Q(simtext::kStateGroup), this);
  auto* stateGrid = new QGridLayout(stateBox);
  // 32 variables in four rows of eight: variable 13 goes to row 1, column 5. The timers take row
  // 4, two columns each, so timer 3 covers columns 6 and 7.
  for (int v = 0; v < 32; ++v) {
    QLabel* label = Named(new QLabel(this), QStringLiteral("lblVar%1").arg(v));
    label->setMinimumWidth(70);
    // Lets the flash style sheet set in Refresh paint the label's background.
    label->setAutoFillBackground(true);
    variables_[static_cast<size_t>(v)] = label;
    stateGrid->addWidget(label, v / 8, v % 8);
  }
  for (int t = 0; t < 4; ++t) {
    timers_[static_cast<size_t>(t)] = Named(new QLabel(this), QStringLiteral("lblTimer%1").arg(t));
    stateGrid->addWidget(timers_[static_cast<size_t>(t)], 4, t * 2, 1, 2);
  }
  lblMessage_ = Named(new QLabel(this), QStringLiteral("lblSimMessage"));
  stateGrid->addWidget(lblMessage_, 5, 0, 1, 2);
  pbrDatalog_ =
      Named(new QProgressBar(this), QStringLiteral("pbrSimDatalog"), simtext::kDatalogTip);
  pbrDatalog_->setFormat(QStringLiteral("%v / %m"));
  stateGrid->addWidget(new QLabel(Q(simtext::kDatalogLabel), this), 5, 2, 1, 1);
  stateGrid->addWidget(pbrDatalog_, 5, 3, 1, 5);
  outer->addWidget(stateBox);

  // Speed and reset.
  auto* bottom = new QHBoxLayout;
  cmbSpeed_ = Named(new QComboBox(this), QStringLiteral("cmbSimSpeed"), simtext::kSpeedTip);
  for (std::string_view speed : simtext::kSpeeds) cmbSpeed_->addItem(Q(speed));
  const sim::Speed speed = builtIn_.GetSpeed();
  // Maps the brick's speed to the combo box: max gives 2, factor 10 or more gives 1, anything else
  // gives 0. This is set before OnSpeed is connected, so it does not change the speed.
  cmbSpeed_->setCurrentIndex(speed.max ? 2 : speed.factor >= 10 ? 1 : 0);
  cmdReset_ = Named(new QPushButton(Q(simtext::kReset.caption), this), Q(simtext::kReset.name),
                    simtext::kReset.tooltip);
  bottom->addWidget(new QLabel(Q(simtext::kSpeedLabel), this));
  bottom->addWidget(cmbSpeed_);
  chkMute_ = Named(new QCheckBox(Q(simtext::kMuteCaption), this), QStringLiteral("chkSimMute"),
                   simtext::kMuteTip);
  bottom->addWidget(chkMute_);
  bottom->addStretch();
  bottom->addWidget(cmdReset_);
  outer->addLayout(bottom);

  connect(cmbSpeed_, &QComboBox::currentIndexChanged, this, &FrmSimBrick::OnSpeed);
  connect(cmdReset_, &QPushButton::clicked, this, &FrmSimBrick::OnReset);
  // Mute goes straight to the player, without passing through this window.
  connect(chkMute_, &QCheckBox::toggled, &player_, &sound::TonePlayer::SetMuted);
  // When a sequence ends, anything queued in the meantime is played.
  connect(&player_, &sound::TonePlayer::Finished, this, &FrmSimBrick::PlaySounds);
  refresh_.setObjectName(QStringLiteral("tmrSimRefresh"));
  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, &FrmSimBrick::Refresh);
  clock_.start();
  // Fills the labels before the window is first shown.
  Refresh();
}

void FrmSimBrick::BuildSensor(int index, QWidget* box) {
  SensorRow& row = sensors_[static_cast<size_t>(index)];
  // Rows are 0-based in code, but their names and captions count from 1.
  const QString n = QString::number(index + 1);
  row.label = new QLabel(Q(simtext::kSensorLabel) + n, box);
  row.controls = Named(new QStackedWidget(box), QStringLiteral("stkSensor") + n);
  row.reading = Named(new QLabel(box), QStringLiteral("lblSensor") + n);

  row.raw = Named(new QSpinBox(box), QStringLiteral("spnRaw") + n, simtext::kRawTip);
  row.raw->setRange(0, 1023);
  auto* touchPage = new QWidget(box);
  auto* touchLine = new QHBoxLayout(touchPage);
  touchLine->setContentsMargins(0, 0, 0, 0);
  row.touch = Named(new QPushButton(Q(simtext::kTouchCaption), touchPage),
                    QStringLiteral("cmdTouch") + n, simtext::kTouchTip);
  row.latch = Named(new QCheckBox(Q(simtext::kLatchCaption), touchPage),
                    QStringLiteral("chkLatch") + n, simtext::kLatchTip);
  touchLine->addWidget(row.touch);
  touchLine->addWidget(row.latch);
  row.light =
      Named(new QSlider(Qt::Horizontal, box), QStringLiteral("sldLight") + n, simtext::kLightTip);
  row.temperature = Named(new QSlider(Qt::Horizontal, box), QStringLiteral("sldTemperature") + n,
                          simtext::kTemperatureTip);
  row.rotation = Named(new QSpinBox(box), QStringLiteral("spnRotation") + n, simtext::kRotationTip);
  // Light and temperature take their ranges from the station's control ranges, so they match what
  // ApplySensorControl accepts.
  for (auto [slider, control] : {std::pair{row.light, SensorControl::kLight},
                                 std::pair{row.temperature, SensorControl::kTemperature}}) {
    const station::ControlRange range = station::RangeOf(control);
    slider->setRange(range.low, range.high);
  }
  const station::ControlRange turns = station::RangeOf(SensorControl::kRotation);
  row.rotation->setRange(turns.low, turns.high);
  row.rotation->setSuffix(QStringLiteral(" /16"));
  // In SensorControl's order.
  row.controls->addWidget(row.raw);
  row.controls->addWidget(touchPage);
  row.controls->addWidget(row.light);
  row.controls->addWidget(row.temperature);
  row.controls->addWidget(row.rotation);

  // Every value control feeds ApplySensor. Only changes made by the user arrive here, because
  // ShowSensor blocks signals while it sets values.
  connect(row.raw, &QSpinBox::valueChanged, this, [this, index](int v) { ApplySensor(index, v); });
  connect(row.light, &QSlider::valueChanged, this, [this, index](int v) { ApplySensor(index, v); });
  connect(row.temperature, &QSlider::valueChanged, this,
          [this, index](int v) { ApplySensor(index, v); });
  connect(row.rotation, &QSpinBox::valueChanged, this,
          [this, index](int v) { ApplySensor(index, v); });
  connect(row.touch, &QPushButton::pressed, this, [this, index] { OnTouch(index, true); });
  connect(row.touch, &QPushButton::released, this, [this, index] { OnTouch(index, false); });
  connect(row.latch, &QCheckBox::toggled, this, [this, index](bool on) {
    // Letting go of the latch lets go of the button.
    if (!on) {
      sensors_[static_cast<size_t>(index)].touched = false;
      ApplySensor(index, 0);
    }
  });
}

sim::SimBrick& FrmSimBrick::Brick() {
  // kind_ is asked on every call, so the window always follows the brick that the current link
  // set-up uses.
  return builtIn_.Brick(kind_());
}

void FrmSimBrick::ApplySensor(int index, int value) {
  const SensorRow& row = sensors_[static_cast<size_t>(index)];
  builtIn_.Sync();  // the change happens now, not at the last look
  // The value goes through row.control, the control on the visible page, not through the widget
  // that sent it.
  station::ApplySensorControl(Brick(), index, row.control, value);
  row.touch->setDown(row.control == SensorControl::kTouch && value != 0);
  // Reads the brick back, so the reading shows what the brick made of the value.
  ShowSensor(index, station::ShowBrick(Brick()).sensors[static_cast<size_t>(index)]);
}

void FrmSimBrick::OnTouch(int index, bool down) {
  SensorRow& row = sensors_[static_cast<size_t>(index)];
  // Latched: each press flips the state, and a release only restores the button's look, since Qt
  // would pop it up. Unlatched: the sensor follows the button.
  if (row.latch->isChecked()) {
    if (!down) {
      row.touch->setDown(row.touched);  // a latched button changes on pressing only
      return;
    }
    row.touched = !row.touched;
  } else {
    row.touched = down;
  }
  ApplySensor(index, row.touched ? 1 : 0);
}

void FrmSimBrick::ShowSensor(int index, const station::SensorShown& sensor) {
  SensorRow& row = sensors_[static_cast<size_t>(index)];
  row.reading->setText(Q(sensor.text));
  // A program that clears the angle: the spin box follows unless the user is at it.
  if (sensor.type == row.type && row.control == SensorControl::kRotation &&
      sensor.mode == "angle" && !row.rotation->hasFocus() &&
      row.rotation->value() != sensor.value) {
    const QSignalBlocker blocker(row.rotation);
    row.rotation->setValue(sensor.value);
  }
  // type starts at -1, so the first look always sets up the control.
  if (sensor.type == row.type) return;
  // A program (or a reset) changed the type: the control that fits it, at the present reading.
  row.type = sensor.type;
  row.control = sensor.control;
  row.controls->setCurrentIndex(PageOf(sensor.control));
  // Raw, light and temperature all get the value converted from the raw reading. Rotation gets the
  // sensor's own value, or 0 when it is not a rotation sensor.
  const int value = station::ControlValueOf(sensor.control, sensor.raw);
  const QSignalBlocker b1(row.raw), b2(row.light), b3(row.temperature), b4(row.rotation);
  row.raw->setValue(value);
  row.light->setValue(value);
  row.temperature->setValue(value);
  row.rotation->setValue(sensor.control == SensorControl::kRotation ? sensor.value : 0);
  // A non-zero value counts as pressed, so a touch sensor that reads as pressed shows its button
  // down.
  row.touched = value != 0;
  row.touch->setDown(sensor.control == SensorControl::kTouch && row.touched);
}

void FrmSimBrick::Refresh() {
  builtIn_.Sync();
  shown_ = station::ShowBrick(Brick());
  const int64_t now = clock_.elapsed();
  // Time since the last look drives the wheels. showEvent resets lastMs_, so time spent hidden is
  // not spun through.
  const int64_t elapsed = now - lastMs_;
  lastMs_ = now;
  lblKind_->setText(Q(shown_.kind));
  lblSlot_->setText(Q(shown_.slot));
  lblTasks_->setText(Q(shown_.tasks));
  lblDisplay_->setText(Q(shown_.display));
  lblBattery_->setText(Q(simtext::kBatteryLabel) + Q(shown_.battery));
  lblFirmware_->setText(Q(shown_.firmware));
  for (size_t m = 0; m < 3; ++m) {
    wheels_[m]->Show(shown_.motors[m], elapsed);
    motorLabels_[m]->setText(Q(shown_.motors[m].text));
  }
  for (int s = 0; s < 3; ++s) ShowSensor(s, shown_.sensors[static_cast<size_t>(s)]);
  flash_.Update(shown_.variables, now);
  for (int v = 0; v < 32; ++v) {
    QLabel* label = variables_[static_cast<size_t>(v)];
    label->setText(QStringLiteral("%1: %2").arg(v).arg(shown_.variables[static_cast<size_t>(v)]));
    const bool flashing = flash_.Flashing(v, now);
    // The style sheet is only replaced when the flash state flips, with the property remembering
    // the last state, so 32 labels are not restyled every 40 ms.
    if (label->property("flashing").toBool() != flashing) {
      label->setProperty("flashing", flashing);
      label->setStyleSheet(flashing ? QStringLiteral("background-color: #ffe060;") : QString());
    }
  }
  for (int t = 0; t < 4; ++t) {
    timers_[static_cast<size_t>(t)]->setText(
        Q(simtext::kTimerLabel) +
        QStringLiteral("%1: %2").arg(t).arg(shown_.timers[static_cast<size_t>(t)]));
  }
  lblMessage_->setText(Q(simtext::kMessageLabel) + QString::number(shown_.message));
  // A capacity of 0 would give a 0..0 range, which QProgressBar shows as a busy indicator, so the
  // maximum is at least 1.
  pbrDatalog_->setRange(0, qMax(shown_.datalogCapacity, 1));
  pbrDatalog_->setValue(shown_.datalogUsed);
  // The snapshot's text replaces the "%v / %m" format set in the constructor.
  pbrDatalog_->setFormat(Q(shown_.datalog));
  for (const station::ToneStep& step : sounds_.Take(Brick().State())) {
    // What is queued beyond a few seconds is dropped: the window keeps up with the brick.
    if (soundQueue_.size() < station::SoundFollower::kMostSteps) {
      soundQueue_.push_back({step.hz, step.ms});
    }
  }
  // If the player is busy, its Finished signal plays the queue later.
  if (!player_.Playing()) PlaySounds();
}

void FrmSimBrick::PlaySounds() {
  if (soundQueue_.empty()) return;
  // The whole queue goes out as one sequence and is then emptied.
  player_.PlaySequence(std::vector<sound::Tone>(soundQueue_.begin(), soundQueue_.end()));
  soundQueue_.clear();
}

void FrmSimBrick::OnSpeed(int index) {
  // Syncs first, so the time up to now runs at the old speed. Index 2 is the maximum factor, 1 is
  // 10 times and 0 is real time.
  builtIn_.Sync();
  if (index == 2) {
    builtIn_.SetSpeed({sim::Speed::kMaxFactor, true});
  } else {
    builtIn_.SetSpeed({index == 1 ? 10 : 1, false});
  }
}

void FrmSimBrick::OnReset() {
  if (dialogs_.Message(this, simtext::kResetTitle, simtext::kResetQuestion,
                       MessageIcon::Exclamation, MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  Brick().Reset();
  // Refreshes at once, so the reset state shows without waiting for the timer.
  Refresh();
}

void FrmSimBrick::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // lastMs_ is reset before the first look, so the wheels do not jump by the time spent hidden.
  lastMs_ = clock_.elapsed();
  refresh_.start();
  Refresh();
}

void FrmSimBrick::hideEvent(QHideEvent* event) {
  refresh_.stop();
  player_.Stop();
  // Dropping the queue keeps tones from the last visit from playing when the window reopens.
  soundQueue_.clear();
  QWidget::hideEvent(event);
}

}  // namespace tolle
