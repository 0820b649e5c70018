/*
 * Builds a window that drives the brick's three motors from the arrow and F1 to F4 keys or from a
 * gamepad. Start applies the link setup from the settings, opens the link and sends the start
 * calls built from Motors(); while running, a precise sample timer passes the held keys, or the
 * gamepad state, to control_, sends the calls it returns and repaints the arrow and F-key
 * indicators from its state. running_ and sending_ keep a sample from sending while another send
 * is under way, and keep the timer from starting after a Stop during Start's send. A second timer,
 * active only while the window is shown, tracks whether a gamepad is present.
 */
#include "window/panels/frm_direct_control.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shared/link_setup.h"
#include "window/panels/panel_texts.h"
#include "window/panels/panel_widgets.h"

namespace tolle {

namespace t = text::panels;
using panels::Indexed;
using panels::Named;

namespace {

// Index m in these arrays is motor m in motors_ and in the DirectMotors that Motors() returns.
constexpr std::array<const char*, 3> kMotorLetters{"A", "B", "C"};
// The direction groups' names: motor C's is optDir.
constexpr std::array<const char*, 3> kDirNames{"optDirA", "optDirB", "optDir"};
// Indicator colours: red for a held arrow or F key, black otherwise.
const QColor kLit(255, 0, 0);
const QColor kDark(0, 0, 0);
const QColor kRunningBack(255, 0, 0);  // Start while running: red
const QColor kIdleBack(0, 255, 0);     // ... and green once stopped

// Each value also indexes arrows_, and ShowIndicators pairs the indexes with up, down, left and
// right in this order.
enum Arrow : uint8_t { kUp, kDown, kLeft, kRight };

}  // namespace

// A null gamepad argument is replaced by the one panels::MakeSdlGamepad() makes.
FrmDirectControl::FrmDirectControl(BrickControl& brick, const StationSettings& settings,
                                   std::unique_ptr<panels::Gamepad> gamepad, QWidget* parent)
    : QWidget(parent, Qt::Window),
      brick_(brick),
      settings_(settings),
      gamepad_(gamepad ? std::move(gamepad) : panels::MakeSdlGamepad()) {
  setObjectName(QStringLiteral("frmDirectControl"));
  setWindowTitle(ToQString(t::kDirectCaption));
  BuildControls();
  sampleTimer_.setInterval(kSampleMs);
  sampleTimer_.setTimerType(Qt::PreciseTimer);
  connect(&sampleTimer_, &QTimer::timeout, this, &FrmDirectControl::OnSample);
  gamepadTimer_.setInterval(kGamepadLookMs);
  connect(&gamepadTimer_, &QTimer::timeout, this, &FrmDirectControl::LookForGamepad);
  // Every control passes its keys here first, so the arrows drive instead of moving the focus.
  installEventFilter(this);
  // The children exist only once BuildControls has run, so the filter is installed after it; a
  // control added later would not pass its keys here.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Paints the indicators from control_'s state before any sample has run.
  ShowIndicators();
}

FrmDirectControl::~FrmDirectControl() = default;

// Builds a 36-pixel square holding three QFrames named by Indexed(name, i), whose backgrounds
// ShowIndicators paints, and stores them in arrows_[rotation]; rotation must be one of the four
// Arrow values.
QWidget* FrmDirectControl::Arrow(const char* name, int rotation) {
  constexpr int kBox = 36;
  auto* box = new QWidget(this);
  box->setFixedSize(kBox, kBox);
  // An arrow pointing up, as three strokes: the wide and the narrow part of its head, the shaft.
  const std::array<QRect, 3> up{QRect(8, 4, 20, 4), QRect(13, 8, 10, 4), QRect(16, 12, 4, 20)};
  auto& lines = arrows_[static_cast<size_t>(rotation)];
  for (int i = 0; i < 3; ++i) {
    QRect r = up[static_cast<size_t>(i)];
    // Down mirrors vertically (shaft y 36-12-20 = 4); Left swaps x and y, turning the shaft into
    // QRect(12,16,20,4); Right swaps and mirrors horizontally, giving x = 36-12-20 = 4.
    if (rotation == kDown) r = QRect(r.x(), kBox - r.y() - r.height(), r.width(), r.height());
    if (rotation == kLeft) r = QRect(r.y(), r.x(), r.height(), r.width());
    if (rotation == kRight) r = QRect(kBox - r.y() - r.height(), r.x(), r.height(), r.width());
    auto* line = Named(new QFrame(box), Indexed(name, i));
    line->setGeometry(r);
    lines[static_cast<size_t>(i)] = line;
  }
  return box;
}

void FrmDirectControl::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  auto* motorRow = new QHBoxLayout;
  for (size_t m = 0; m < motors_.size(); ++m) {
    MotorControls& mc = motors_[m];
    const QString letter = QString::fromLatin1(kMotorLetters[m]);
    auto* frame = new QGroupBox(QStringLiteral("Motor ") + letter, this);
    auto* column = new QVBoxLayout(frame);
    mc.roleGroup = new QButtonGroup(frame);
    // The role options get ids 0..4 in roleGroup, which Motors() casts straight to
    // station::MotorRole, so their order must follow that enum's values.
    for (int r = 0; r < 5; ++r) {
      auto* role =
          Named(new QRadioButton(ToQString(t::kRoles[static_cast<size_t>(r)]), frame),
                QStringLiteral("optMotor") + letter + QLatin1Char('_') + QString::number(r));
      mc.roleGroup->addButton(role, r);
      mc.roles[static_cast<size_t>(r)] = role;
      column->addWidget(role);
    }
    mc.roles[static_cast<size_t>(station::MotorRole::kNotUsed)]->setChecked(true);
    auto* dirRow = new QHBoxLayout;
    auto* dirGroup = new QButtonGroup(frame);
    // Direction ids are 0 forward and 1 reverse; Motors() reads only directions[0].
    for (int d = 0; d < 2; ++d) {
      const text::ControlText& dir = d == 0 ? t::kDirFwd : t::kDirRwd;
      auto* option = Named(new QRadioButton(ToQString(dir.caption), frame),
                           Indexed(kDirNames[m], d), dir.tooltip);
      dirGroup->addButton(option, d);
      mc.directions[static_cast<size_t>(d)] = option;
      dirRow->addWidget(option);
    }
    mc.directions[0]->setChecked(true);
    column->addLayout(dirRow);
    mc.power = Named(new QComboBox(frame), QStringLiteral("cmbMotor") + letter);
    // Powers 1..8 sit at indices 0..7, so index 7 selects 8 and Motors() adds 1 to the index.
    for (int p = 1; p <= 8; ++p) mc.power->addItem(QString::number(p));
    mc.power->setCurrentIndex(7);
    column->addWidget(mc.power);
    motorRow->addWidget(frame);
  }
  outer->addLayout(motorRow);

  auto* controlRow = new QHBoxLayout;
  auto* controlGroup = new QButtonGroup(this);
  for (int c = 0; c < 2; ++c) {
    optControl_[static_cast<size_t>(c)] =
        Named(new QRadioButton(ToQString(t::kControls[static_cast<size_t>(c)]), this),
              Indexed("optControl", c));
    controlGroup->addButton(optControl_[static_cast<size_t>(c)], c);
    controlRow->addWidget(optControl_[static_cast<size_t>(c)]);
  }
  optControl_[0]->setChecked(true);
  // The gamepad option stays disabled until LookForGamepad, first run on show, finds a pad.
  optControl_[1]->setEnabled(false);
  optControl_[1]->setToolTip(ToQString(t::kNoGamepadTip));
  connect(controlGroup, &QButtonGroup::idClicked, this, &FrmDirectControl::OnControl);
  cmdStart_ = Named(new QPushButton(ToQString(t::kDirectStart), this), QStringLiteral("cmdStart"));
  controlRow->addWidget(cmdStart_);
  connect(cmdStart_, &QPushButton::clicked, this, &FrmDirectControl::OnStart);
  outer->addLayout(controlRow);

  auto* indicators = new QHBoxLayout;
  auto* pad = new QGridLayout;
  pad->addWidget(Arrow("lnArrowUp", kUp), 0, 1);
  pad->addWidget(Arrow("lnArrowLeft", kLeft), 1, 0);
  pad->addWidget(Arrow("lnArrowRight", kRight), 1, 2);
  pad->addWidget(Arrow("lnArrowDown", kDown), 2, 1);
  indicators->addLayout(pad);
  auto* fkeys = new QGridLayout;
  for (int b = 0; b < 4; ++b) {
    auto* line = Named(new QFrame(this), QStringLiteral("lnButton") + QString::number(b + 1));
    line->setFixedSize(28, 6);
    buttons_[static_cast<size_t>(b)] = line;
    fkeys->addWidget(new QLabel(QStringLiteral("F") + QString::number(b + 1), this), 0, b,
                     Qt::AlignHCenter);
    fkeys->addWidget(line, 1, b, Qt::AlignHCenter);
  }
  indicators->addLayout(fkeys);
  outer->addLayout(indicators);

  lblInstructions_ = Named(new QLabel(ToQString(t::kKeyboardInstructions), this),
                           QStringLiteral("lblInstructions"));
  lblInstructions_->setWordWrap(true);
  outer->addWidget(lblInstructions_);
  auto* warning = new QLabel(ToQString(t::kTasksWarning), this);
  warning->setWordWrap(true);
  outer->addWidget(warning);
}

// Read on every sample as well as at Start; the direction options are never disabled, so a
// direction changed while running reaches control_ on the next tick.
station::DirectMotors FrmDirectControl::Motors() const {
  station::DirectMotors out;
  for (size_t m = 0; m < out.size(); ++m) {
    const MotorControls& mc = motors_[m];
    // checkedId() is -1 when no option in the group is checked.
    const int role = mc.roleGroup->checkedId();
    // No option set keeps the motor out of every motion.
    out[m].role = role < 0 ? station::MotorRole::kNotUsed : static_cast<station::MotorRole>(role);
    out[m].forward = mc.directions[0]->isChecked();
    out[m].power = station::BrickPower(mc.power->currentIndex() + 1);
  }
  return out;
}

// Directions are left out, so they stay usable while running; the gamepad option also needs a pad
// present.
void FrmDirectControl::SetSetupEnabled(bool enabled) {
  for (MotorControls& mc : motors_) {
    mc.power->setEnabled(enabled);
    for (QRadioButton* role : mc.roles) role->setEnabled(enabled);
  }
  optControl_[0]->setEnabled(enabled);
  optControl_[1]->setEnabled(enabled && gamepadPresent_);
}

// Works as a toggle: pressing it while running only stops sampling.
void FrmDirectControl::OnStart() {
  if (running_) {
    StopRunning();
    return;
  }
  cmdStart_->setText(ToQString(t::kDirectStop));
  panels::PaintBack(cmdStart_, kRunningBack);
  SetSetupEnabled(false);
  running_ = true;
  // The port and brick type come from the stored settings, not from any control of this window.
  ApplyLinkSetup(brick_, LinkSetupFor(settings_.giComPort, settings_.giBrickType));
  // Set around the start calls so a timer tick or a key press cannot begin a second send
  // meanwhile.
  sending_ = true;
  brick_.OpenLink();
  station::Send(brick_, station::StartCalls(Motors()));
  sending_ = false;
  // Stopped (or closed) while the powers were being sent.
  if (running_) sampleTimer_.start();
}

void FrmDirectControl::StopRunning() {
  // Nothing is sent: motors that run keep running.
  cmdStart_->setText(ToQString(t::kDirectStart));
  panels::PaintBack(cmdStart_, kIdleBack);
  running_ = false;
  sampleTimer_.stop();
  SetSetupEnabled(true);
}

// inputSuspended_ true means the gamepad is read in place of keys_; any index but 0 or 1 changes
// nothing.
void FrmDirectControl::OnControl(int index) {
  if (index == 0) {
    inputSuspended_ = false;
    lblInstructions_->setText(ToQString(t::kKeyboardInstructions));
  } else if (index == 1) {
    inputSuspended_ = true;
    lblInstructions_->setText(ToQString(t::kJoystickInstructions));
  }
}

void FrmDirectControl::OnSample() {
  if (!running_ || sending_) return;  // the sample before this one is still talking
  // With no reading from the pad, the sample treats every key as released.
  station::DirectKeys keys = keys_;
  if (inputSuspended_) {
    const std::optional<station::GamepadState> pad = gamepad_->Read();
    keys = pad ? station::KeysFromGamepad(*pad) : station::DirectKeys{};
  }
  const std::vector<station::PanelCall> calls = control_.Process(keys, Motors());
  // Indicators are repainted on every tick, even when no calls result.
  ShowIndicators();
  if (calls.empty()) return;
  sending_ = true;
  station::Send(brick_, calls);
  sending_ = false;
}

// Runs on show and then every kGamepadLookMs while the window is shown.
void FrmDirectControl::LookForGamepad() {
  gamepadPresent_ = gamepad_->Present();
  // Kept disabled while running, matching SetSetupEnabled.
  optControl_[1]->setEnabled(gamepadPresent_ && !running_);
  optControl_[1]->setToolTip(gamepadPresent_ ? QString() : ToQString(t::kNoGamepadTip));
  // A gamepad pulled out while chosen: back to the keyboard once the window is idle.
  if (!gamepadPresent_ && optControl_[1]->isChecked() && !running_) {
    optControl_[0]->setChecked(true);
    OnControl(0);
  }
}

void FrmDirectControl::ShowIndicators() {
  const station::DirectIndicators& lit = control_.Indicators();
  const std::array<bool, 4> arrowLit{lit.up, lit.down, lit.left, lit.right};
  for (size_t a = 0; a < arrows_.size(); ++a) {
    for (QFrame* line : arrows_[a]) panels::PaintBack(line, arrowLit[a] ? kLit : kDark);
  }
  for (size_t b = 0; b < buttons_.size(); ++b) {
    panels::PaintBack(buttons_[b], lit.function[b] ? kLit : kDark);
  }
}

// Records a driving key's state in keys_ and returns whether the key is one of the eight; any
// other key leaves keys_ unchanged.
bool FrmDirectControl::Key(int key, bool down) {
  switch (key) {
    case Qt::Key_Left:
      keys_.left = down;
      return true;
    case Qt::Key_Right:
      keys_.right = down;
      return true;
    case Qt::Key_Up:
      keys_.up = down;
      return true;
    case Qt::Key_Down:
      keys_.down = down;
      return true;
    case Qt::Key_F1:
      keys_.function[0] = down;
      return true;
    case Qt::Key_F2:
      keys_.function[1] = down;
      return true;
    case Qt::Key_F3:
      keys_.function[2] = down;
      return true;
    case Qt::Key_F4:
      keys_.function[3] = down;
      return true;
    default:
      return false;
  }
}

bool FrmDirectControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    if (key->isAutoRepeat()) {
      // A repeat neither presses nor releases; a driving key's repeats are taken while running.
      station::DirectKeys held = keys_;
      const bool driving = Key(key->key(), down);
      keys_ = held;
      return running_ && driving;
    }
    // Keys are followed even while idle, so one held at Start counts; they are taken from the
    // controls only while the window runs.
    if (Key(key->key(), down) && running_) {
      // The change is acted on at once; the timer's samples catch whatever this one misses
      // (a change that arrives while a sample is still talking to the brick).
      if (!inputSuspended_) OnSample();
      // In gamepad mode the key is still taken from the controls, though OnSample reads the pad
      // and not keys_.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FrmDirectControl::changeEvent(QEvent* event) {
  // Losing activation drops every held key, since their releases would go to another window and
  // keys_ would stay pressed.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keys_ = {};
  QWidget::changeEvent(event);
}

void FrmDirectControl::closeEvent(QCloseEvent* event) {
  if (running_) StopRunning();
  // Cleared so that a later Start does not begin with keys held before the close.
  keys_ = {};
  QWidget::closeEvent(event);
}

void FrmDirectControl::showEvent(QShowEvent* event) {
  LookForGamepad();
  // The gamepad poll runs only while the window is shown; hideEvent stops it.
  gamepadTimer_.start();
  QWidget::showEvent(event);
}

void FrmDirectControl::hideEvent(QHideEvent* event) {
  gamepadTimer_.stop();
  QWidget::hideEvent(event);
}

}  // namespace tolle
