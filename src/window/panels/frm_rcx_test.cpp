/*
 * Runs live motor and sensor tests on the brick from three motor frames (active, power 1..8,
 * direction, time) and three input frames (sensor type, unit). A test or press test checks the
 * brick, sends the motor parameters, starts one run-time timer per active motor and then switches
 * the motors on; each tick counts the run time through station::RunTimeTick and, when the time is
 * reached, marks the motor offDue for SwitchOffDueMotors. Input reading starts per-input timers
 * that poll the brick's values. The talking_ flag marks a brick call under way: ticks that come
 * while it is set, during link waits or processEvents, only leave offDue or pollDue behind, and
 * that work is done once the call ends. Closing the window only hides it and calls onBack.
 */
#include "window/panels/frm_rcx_test.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "shared/link_setup.h"
#include "window/dialog_service.h"
#include "window/panels/panel_texts.h"
#include "window/panels/panel_widgets.h"

namespace tolle {

namespace t = text::panels;
using panels::Indexed;
using panels::Named;

namespace {

// A set time reached while the link was busy is tried again on the next ticks, this often.
constexpr int kOffAttempts = 5;

}  // namespace

FrmRCXTest::FrmRCXTest(BrickControl& brick, const StationSettings& settings, DialogService& dialogs,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), brick_(brick), settings_(settings), dialogs_(dialogs) {
  setObjectName(QStringLiteral("frmRCXTest"));
  setWindowTitle(ToQString(t::kTestCaption));
  BuildControls();
  // Called once after building so the power, direction, time and unit controls start out in step
  // with their unchecked boxes.
  UpdateEnabling();
  ApplyLinkSetup(brick_, LinkSetupFor(settings_.giComPort, settings_.giBrickType));
  brick_.OpenLink();
}

void FrmRCXTest::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  auto* live = new QLabel(ToQString(t::kLiveWarning), this);
  live->setWordWrap(true);
  outer->addWidget(live);

  auto* motorRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    MotorControls& m = motors_[static_cast<size_t>(i)];
    auto* frame = new QGroupBox(ToQString(t::kMotorFrames[static_cast<size_t>(i)]), this);
    auto* grid = new QGridLayout(frame);
    m.chkActive = Named(new QCheckBox(frame), Indexed("chkActive", i));
    m.cmbSpeed = Named(new QComboBox(frame), Indexed("cmbSpeed", i));
    // Power options "1".."8" sit at indexes 0..7; Motors() adds 1 to the index.
    for (int p = 1; p <= 8; ++p) m.cmbSpeed->addItem(QString::number(p));
    m.cmbSpeed->setCurrentIndex(0);
    m.option1 = Named(new QRadioButton(ToQString(t::kFwd), frame), Indexed("Option1", i));
    m.option2 = Named(new QRadioButton(ToQString(t::kRvs), frame), Indexed("Option2", i));
    auto* direction = new QButtonGroup(frame);
    direction->addButton(m.option1);
    direction->addButton(m.option2);
    m.option1->setChecked(true);
    m.txtTime = Named(new QLineEdit(frame), Indexed("txtTime", i));
    m.txtTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m.txtTime));
    m.txtTime->installEventFilter(this);
    m.lblMotorRunTime = Named(new QLabel(frame), Indexed("lblMotorRunTime", i));
    grid->addWidget(m.chkActive, 0, 0);
    grid->addWidget(new QLabel(ToQString(t::kPowerLabel), frame), 0, 1);
    grid->addWidget(m.cmbSpeed, 0, 2);
    grid->addWidget(m.option1, 1, 0);
    grid->addWidget(m.option2, 1, 1, 1, 2);
    grid->addWidget(new QLabel(ToQString(t::kTimeLabel), frame), 2, 0);
    grid->addWidget(m.txtTime, 2, 1, 1, 2);
    grid->addWidget(m.lblMotorRunTime, 3, 0, 1, 3);
    motorRow->addWidget(frame);
    m.tmrRunTime.setInterval(station::kRunTimeTickMs);
    // A precise timer, since a motor's run time is counted in these ticks.
    m.tmrRunTime.setTimerType(Qt::PreciseTimer);
    // Each timer's lambda captures the motor index so one slot serves all three frames.
    connect(&m.tmrRunTime, &QTimer::timeout, this, [this, i] { OnRunTimeTick(i); });
    connect(m.chkActive, &QCheckBox::toggled, this, &FrmRCXTest::UpdateEnabling);
  }
  outer->addLayout(motorRow);

  auto* buttons = new QHBoxLayout;
  cmdTest_ = panels::MakeButton(t::kTest, this);
  cmdTestPress_ = panels::MakeButton(t::kTestPress, this);
  cmdStop_ = panels::MakeButton(t::kStop, this);
  cmdBack_ = panels::MakeButton(t::kBack, this);
  // Stop stays disabled until StartMotors first runs.
  cmdStop_->setEnabled(false);
  for (QPushButton* b : {cmdTest_, cmdTestPress_, cmdStop_, cmdBack_}) buttons->addWidget(b);
  outer->addLayout(buttons);
  auto* both = new QLabel(ToQString(t::kBothTestsWarning), this);
  both->setWordWrap(true);
  outer->addWidget(both);
  lblStatus_ = Named(new QLabel(ToQString(t::kStatusDesign), this), QStringLiteral("lblStatus"));
  outer->addWidget(lblStatus_);

  auto* inputRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    InputControls& in = inputs_[static_cast<size_t>(i)];
    auto* frame = new QGroupBox(ToQString(t::kInputFrames[static_cast<size_t>(i)]), this);
    auto* grid = new QGridLayout(frame);
    in.chkInput = Named(new QCheckBox(frame), Indexed("chkInput", i), t::kInputTip);
    in.cmbInputType = Named(new QComboBox(frame), Indexed("cmbInputType", i));
    for (std::string_view type : t::kInputTypes) in.cmbInputType->addItem(ToQString(type));
    in.cmbInputType->setCurrentIndex(0);
    in.optCelsius =
        Named(new QRadioButton(ToQString(t::kCelsius), frame), Indexed("optCelsius", i));
    in.optFar = Named(new QRadioButton(ToQString(t::kFar), frame), Indexed("optFar", i));
    auto* unit = new QButtonGroup(frame);
    unit->addButton(in.optCelsius);
    unit->addButton(in.optFar);
    in.optFar->setChecked(true);
    in.lblInputResults = Named(new QLabel(frame), Indexed("lblInputResults", i));
    in.lblInputResults->setMinimumWidth(60);
    in.lblInputResults->setFrameShape(QFrame::Panel);
    in.lblInputResults->setFrameShadow(QFrame::Sunken);
    grid->addWidget(in.chkInput, 0, 0);
    grid->addWidget(in.cmbInputType, 0, 1);
    grid->addWidget(in.optCelsius, 1, 0);
    grid->addWidget(in.optFar, 1, 1);
    grid->addWidget(in.lblInputResults, 2, 0, 1, 2);
    inputRow->addWidget(frame);
    in.tmrInputCheck.setInterval(station::kInputCheckMs);
    connect(&in.tmrInputCheck, &QTimer::timeout, this, [this, i] { OnInputTick(i); });
    connect(in.chkInput, &QCheckBox::toggled, this, &FrmRCXTest::UpdateEnabling);
    connect(in.cmbInputType, &QComboBox::currentIndexChanged, this, &FrmRCXTest::UpdateEnabling);
  }
  cmdStart_ = panels::MakeButton(t::kStartInputs, this);
  inputRow->addWidget(cmdStart_);
  outer->addLayout(inputRow);

  connect(cmdTest_, &QPushButton::clicked, this, &FrmRCXTest::OnTest);
  // The press test uses pressed/released rather than clicked, so the motors run only while the
  // button is held.
  connect(cmdTestPress_, &QPushButton::pressed, this, &FrmRCXTest::OnPressDown);
  connect(cmdTestPress_, &QPushButton::released, this, &FrmRCXTest::OnPressUp);
  connect(cmdStop_, &QPushButton::clicked, this, &FrmRCXTest::OnStop);
  connect(cmdBack_, &QPushButton::clicked, this, &FrmRCXTest::OnBack);
  connect(cmdStart_, &QPushButton::clicked, this, &FrmRCXTest::OnStartInputs);
}

void FrmRCXTest::UpdateEnabling() {
  bool anyActive = false;
  for (MotorControls& m : motors_) {
    const bool on = m.chkActive->isChecked();
    anyActive |= on;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m.cmbSpeed, m.option1, m.option2, m.txtTime}) {
      w->setEnabled(on);
    }
  }
  cmdTest_->setEnabled(anyActive);
  cmdTestPress_->setEnabled(anyActive);
  for (InputControls& in : inputs_) {
    in.cmbInputType->setEnabled(in.chkInput->isChecked());
    const bool temp =
        in.cmbInputType->currentIndex() == static_cast<int>(station::TestSensor::kTemp);
    in.optCelsius->setEnabled(temp);
    in.optFar->setEnabled(temp);
  }
}

station::TestMotors FrmRCXTest::Motors() const {
  station::TestMotors out;
  for (size_t i = 0; i < out.size(); ++i) {
    const MotorControls& m = motors_[i];
    out[i].active = m.chkActive->isChecked();
    // Index 0 gives power 1, index 7 power 8.
    out[i].power = station::BrickPower(m.cmbSpeed->currentIndex() + 1);
    out[i].forward = m.option1->isChecked();
    // The time is passed as raw text, possibly empty; OnTest checks it with TimeMissing.
    out[i].time = m.txtTime->text().toStdString();
  }
  return out;
}

station::TestInputs FrmRCXTest::Inputs() const {
  station::TestInputs out;
  for (size_t i = 0; i < out.size(); ++i) {
    const InputControls& in = inputs_[i];
    out[i].active = in.chkInput->isChecked();
    out[i].type =
        static_cast<station::TestSensor>(std::clamp(in.cmbInputType->currentIndex(), 0, 3));
    out[i].fahrenheit = in.optFar->isChecked();
  }
  return out;
}

void FrmRCXTest::SetStatus(std::string_view text) {
  lblStatus_->setText(ToQString(text));
}

bool FrmRCXTest::BrickAnswers() {
  ApplyLinkSetup(brick_, LinkSetupFor(settings_.giComPort, settings_.giBrickType));
  // Held across opening and the alive check so that timer ticks fired while the link waits do not
  // start a call of their own.
  talking_ = true;
  brick_.OpenLink();
  const bool alive = brick_.IsBrickAlive();
  talking_ = false;
  if (!alive) {
    dialogs_.Message(this, t::kCommErrorTitle, t::kCommError, MessageIcon::Exclamation,
                     MessageButtons::Ok);
  }
  return alive;
}

void FrmRCXTest::Send(const std::vector<station::PanelCall>& calls) {
  // The earlier flag is restored rather than cleared, so a Send made while another call is marked
  // busy keeps it marked.
  const bool wasTalking = talking_;
  talking_ = true;
  station::Send(brick_, calls);
  talking_ = wasTalking;
  // Motors whose time ran out while this call held the link are switched off as soon as the
  // outermost call ends.
  if (!talking_) SwitchOffDueMotors();
}

void FrmRCXTest::OnTest() {
  if (station::TimeMissing(Motors())) {
    dialogs_.Message(this, t::kNoTimeTitle, t::kNoTime, MessageIcon::Exclamation,
                     MessageButtons::Ok);
    return;
  }
  // Completion is reported once the motors are on; each one then stops through its own timer.
  if (StartMotors(station::TestKind::kSetTime)) SetStatus(t::kTestCompleted);
}

bool FrmRCXTest::StartMotors(station::TestKind kind) {
  cmdStop_->setEnabled(true);
  // Stored for RunTimeTick, which counts differently for a timed test and a press test.
  testKind_ = kind;
  SetStatus(t::kVerifying);
  // Lets the "verifying" status paint before the link blocks.
  QCoreApplication::processEvents();
  if (!BrickAnswers()) return false;
  const station::TestMotors motors = Motors();
  SetStatus(t::kSettingMotors);
  Send(station::MotorParameterCalls(motors));
  for (MotorControls& m : motors_) {
    // Counters and pending offs from a previous run are cleared so they cannot switch off or
    // mislabel the new one.
    m.runTime = 0;
    m.offDue = false;
    m.lblMotorRunTime->clear();
    m.lblMotorRunTime->setToolTip(QString());
  }
  for (size_t i = 0; i < motors.size(); ++i) {
    // Only active motors get a timer; their ticks during the following Send are deferred by
    // talking_.
    if (motors[i].active) motors_[i].tmrRunTime.start();
  }
  Send(station::MotorOnCalls(motors));
  return true;
}

void FrmRCXTest::OnPressDown() {
  pressStarting_ = true;
  releasedEarly_ = false;
  const bool started = StartMotors(station::TestKind::kPress);
  pressStarting_ = false;
  if (started) SetStatus(t::kVerifying);
  // Released while the motors were being started: the release is answered now, so no motor is
  // left running after the button has come up.
  if (releasedEarly_ || (started && !cmdTestPress_->isDown())) OnPressUp();
}

void FrmRCXTest::OnPressUp() {
  if (pressStarting_) {
    // A release that comes through processEvents while StartMotors is still running is only noted
    // here; OnPressDown answers it afterwards.
    releasedEarly_ = true;
    return;
  }
  // Timers stop before the all-off call so no tick counts on or tries a single-motor off
  // meanwhile.
  for (MotorControls& m : motors_) m.tmrRunTime.stop();
  Send(station::AllOffCalls());
  SetStatus(t::kPressCompleted);
}

void FrmRCXTest::OnStop() {
  for (MotorControls& m : motors_) {
    m.tmrRunTime.stop();
    // Pending offs are dropped because the all-off call covers every motor.
    m.offDue = false;
  }
  Send(station::AllOffCalls());
}

void FrmRCXTest::OnRunTimeTick(int motor) {
  MotorControls& m = motors_[static_cast<size_t>(motor)];
  // A motor unchecked during a run is no longer counted or shown.
  if (!m.chkActive->isChecked()) return;
  if (m.offDue) {
    // An off that could not be sent yet is retried on this tick, and the run time is not counted
    // on.
    SwitchOffDueMotors();
    return;
  }
  // RunTimeTick advances runTime and is true once the set time is reached.
  if (station::RunTimeTick(m.runTime, testKind_, m.txtTime->text().toStdString())) {
    m.offDue = true;
    SwitchOffDueMotors();
  }
  const QString shown = ToQString(station::RunTimeText(m.runTime));
  m.lblMotorRunTime->setText(shown);
  m.lblMotorRunTime->setToolTip(shown);
}

void FrmRCXTest::SwitchOffDueMotors() {
  // Skipped while a call holds the link; Send and OnInputTick call this again once the call has
  // ended.
  if (talking_) return;  // done once the call under way has ended
  for (size_t i = 0; i < motors_.size(); ++i) {
    MotorControls& m = motors_[i];
    if (!m.offDue) continue;
    talking_ = true;
    // The motor is named by its index digit, "0" to "2".
    const bool off = brick_.Off(std::string(1, static_cast<char>('0' + i)));
    talking_ = false;
    // A refusal because another window holds the link is tried again on the next ticks.
    if (off || m.runTime - station::TimeValue(m.txtTime->text().toStdString()) >= kOffAttempts) {
      m.offDue = false;
      m.tmrRunTime.stop();
    }
  }
}

void FrmRCXTest::OnStartInputs() {
  // The same button starts and stops reading.
  if (inputsOn_) {
    StopInputs();
    return;
  }
  inputsOn_ = true;
  // The button turns into Stop before the brick check, so a failed check goes through StopInputs,
  // which restores the caption.
  cmdStart_->setText(ToQString(t::kStopInputs.caption));
  cmdStart_->setToolTip(ToQString(t::kStopInputs.tooltip));
  SetStatus(t::kVerifying);
  if (!BrickAnswers()) {
    StopInputs();
    return;
  }
  const station::TestInputs inputs = Inputs();
  SetStatus(t::kSettingSensors);
  Send(station::SensorCalls(inputs));
  for (size_t i = 0; i < inputs_.size(); ++i) {
    InputControls& in = inputs_[i];
    // Inputs left unchecked keep source 0 and get no timer, and their result labels stay cleared.
    in.pollSource = 0;
    in.lblInputResults->clear();
    if (inputs[i].active) {
      in.pollSource = 9;  // the sensor's value
      in.tmrInputCheck.start();
    }
  }
}

void FrmRCXTest::StopInputs() {
  inputsOn_ = false;
  SetStatus(t::kTestCompleted);
  cmdStart_->setText(ToQString(t::kStartInputs.caption));
  cmdStart_->setToolTip(ToQString(t::kStartInputs.tooltip));
  for (InputControls& in : inputs_) {
    in.tmrInputCheck.stop();
    // Reads still waiting from a busy link are dropped along with the timers.
    in.pollDue = false;
  }
}

void FrmRCXTest::OnInputTick(int input) {
  if (talking_) {
    // Never over a read or a command still under way: this input is read right after it.
    inputs_[static_cast<size_t>(input)].pollDue = true;
    return;
  }
  // This input, then each one whose tick came while the link was busy, so that over a slow
  // link (a read longer than the timer's interval) no input is starved by another.
  for (size_t k = 0; k < inputs_.size(); ++k) {
    // Starts at the ticking input and wraps around, e.g. input 2 goes 2, 0, 1, with 0 and 1 read
    // only if they are waiting.
    const size_t i = (static_cast<size_t>(input) + k) % inputs_.size();
    InputControls& in = inputs_[i];
    if (k > 0 && !in.pollDue) continue;
    in.pollDue = false;
    if (!in.tmrInputCheck.isActive()) continue;  // stopped meanwhile
    talking_ = true;
    const std::optional<int16_t> value = brick_.Poll(in.pollSource, static_cast<int16_t>(i));
    talking_ = false;
    // A poll that gets no value leaves the last shown reading in place.
    if (value) in.lblInputResults->setText(QString::number(*value));
  }
  // Motor offs that fell due during these reads are sent now that the link is free.
  SwitchOffDueMotors();
}

void FrmRCXTest::OnBack() {
  hide();
  // The window is only hidden, so its state and timers outlive the Back click.
  if (onBack) onBack();
}

void FrmRCXTest::closeEvent(QCloseEvent* event) {
  // Ignoring the close keeps the window alive; it is hidden and handled like Back instead.
  event->ignore();
  OnBack();
}

bool FrmRCXTest::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool allowed = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Backspace ||
                         key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Returning true swallows the key, so only digits, Backspace and Tab moves reach the time
    // fields; Delete and the arrow keys are dropped too.
    if (!allowed) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tolle
