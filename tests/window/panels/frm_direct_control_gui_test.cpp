// Direct control with real key events: the key sequences of the window's edge cases with the
// simulated brick's outputs after each step, Start with no motor used, Stop leaving motors
// running, focus loss releasing keys, F1 starting its task once, and a gamepad fed through
// its seam.
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "panel_fixture.h"
#include "support/fake_brick.h"
#include "window/panels/frm_direct_control.h"

namespace tolle {

using testing::Find;
using testing::SimulatedRcx;

namespace {

// Reads a World owned by the Panel, so a test can plug the gamepad in or change its state while
// the window runs. Read gives nullopt while the gamepad is absent.
class FakeGamepad : public panels::Gamepad {
 public:
  struct World {
    bool present = false;
    station::GamepadState state;
  };
  explicit FakeGamepad(World& world) : world_(world) {}
  bool Present() override { return world_.present; }
  std::optional<station::GamepadState> Read() override {
    if (!world_.present) return std::nullopt;
    return world_.state;
  }

 private:
  World& world_;
};

StationSettings RcxSettings() {
  StationSettings settings;
  settings.giBrickType = 1;
  return settings;
}

// pad and settings are declared before window, so they are already built when the window's
// constructor takes references to them; moving window above them would hand it unconstructed
// members.
struct Panel {
  explicit Panel(BrickControl& brick)
      : window(brick, settings, std::make_unique<FakeGamepad>(pad)) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
  }
  template <typename T>
  T* Get(const QString& name) {
    return Find<T>(window, name);
  }
  // Motor letter's role 0..4 and direction 0 "->" / 1 "<-".
  void Role(char motor, int role, int direction = 0) {
    const QString m(QLatin1Char{motor});
    Get<QRadioButton>(QStringLiteral("optMotor%1_%2").arg(m).arg(role))->setChecked(true);
    const QString dir = motor == 'C' ? QStringLiteral("optDir") : QStringLiteral("optDir") + m;
    Get<QRadioButton>(QStringLiteral("%1_%2").arg(dir).arg(direction))->setChecked(true);
  }
  // A Drive "->", B Drive "<-", C Left/Right "->".
  void Vehicle() {
    Role('A', 0, 0);
    Role('B', 0, 1);
    Role('C', 4, 0);
  }
  void Start() { QTest::mouseClick(Get<QPushButton>(QStringLiteral("cmdStart")), Qt::LeftButton); }
  // The lit indicators: "^" up, "v" down, "<" left, ">" right, "1".."4" the function keys.
  QString Lit() {
    QString lit;
    const auto red = [this](const QString& name) {
      return Get<QFrame>(name)->palette().color(QPalette::Window) == QColor(255, 0, 0);
    };
    const std::array<std::pair<const char*, char>, 4> arrows{
        {{"lnArrowUp", '^'}, {"lnArrowDown", 'v'}, {"lnArrowLeft", '<'}, {"lnArrowRight", '>'}}};
    for (const auto& [name, mark] : arrows) {
      bool all = true;
      for (int i = 0; i < 3; ++i)
        all &= red(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
      if (all) lit += QLatin1Char(mark);
    }
    for (int b = 1; b <= 4; ++b) {
      if (red(QStringLiteral("lnButton%1").arg(b))) lit += QString::number(b);
    }
    return lit;
  }

  FakeGamepad::World pad;
  StationSettings settings = RcxSettings();
  FrmDirectControl window;
};

// Any character other than an arrow mark is taken as a digit and offset from F1, so '3' gives
// Qt::Key_F3.
Qt::Key KeyOf(QChar c) {
  switch (c.toLatin1()) {
    case '^':
      return Qt::Key_Up;
    case 'v':
      return Qt::Key_Down;
    case '<':
      return Qt::Key_Left;
    case '>':
      return Qt::Key_Right;
    default:
      return static_cast<Qt::Key>(Qt::Key_F1 + (c.toLatin1() - '1'));
  }
}

}  // namespace

class FrmDirectControlTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each step applies its space-separated presses and releases, then compares the lit indicators
  // and the brick's outputs for A, B and C. In the first case, Up drives A forward and B backward
  // because B was set to "<-". A second axis key pressed while the first is held only takes over
  // once the first is released.
  void keySequencesDriveTheBrick() {
    struct Step {
      const char* keys;  // "+^" presses Up, "-^" releases it
      const char* lit;
      const char* outputs;
    };
    struct Case {
      const char* name;
      std::vector<Step> steps;
    } cases[] = {
        {"up then down: up keeps the axis, down takes over once up is released",
         {{"+^", "^", "on> on< flt"},
          {"+v", "^", "on> on< flt"},
          {"-^", "v", "on< on> flt"},
          {"-v", "", "off off flt"}}},
        {"left then right: the left/right motor turns its way, then the other way",
         {{"+<", "<", "flt flt on>"},
          {"+>", "<", "flt flt on>"},
          {"-<", ">", "flt flt on<"},
          {"-> +^", "^", "on> on< off"}}},
    };
    for (const Case& c : cases) {
      SimulatedRcx rcx;
      Panel p(rcx.link);
      p.Vehicle();
      p.Start();
      QVERIFY(p.window.Running());
      int n = 0;
      for (const Step& step : c.steps) {
        ++n;
        const QString keys = QString::fromLatin1(step.keys);
        for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
          if (k[0] == QLatin1Char('+')) QTest::keyPress(&p.window, KeyOf(k[1]));
          if (k[0] == QLatin1Char('-')) QTest::keyRelease(&p.window, KeyOf(k[1]));
        }
        // Gives the sampling timer a few periods to act on the keys before the comparisons, which
        // QTRY_COMPARE then retries until they match or time out.
        QTest::qWait(3 * FrmDirectControl::kSampleMs);
        QTRY_COMPARE(p.Lit(), QString::fromLatin1(step.lit));
        // On failure, names the case, the step number and the outputs actually seen.
        QVERIFY2(rcx.Out() == QString::fromLatin1(step.outputs),
                 qPrintable(QStringLiteral("%1, step %2: %3")
                                .arg(QLatin1String(c.name))
                                .arg(n)
                                .arg(rcx.Out())));
      }
    }
  }

  // Calls made while the window is built are discarded first. With no motor given a role, Up
  // lights its indicator but sends no motor command, so only the link setup calls remain.
  void startWithNoMotorUsedSendsOnlyTheSetUp() {
    testing::FakeBrick brick;
    Panel p(brick);
    brick.TakeCalls();
    p.Start();
    QTest::keyPress(&p.window, Qt::Key_Up);
    QTRY_COMPARE(p.Lit(), QStringLiteral("^"));
    QTest::keyRelease(&p.window, Qt::Key_Up);
    QTRY_COMPARE(p.Lit(), QString());
    QCOMPARE(brick.TakeCalls(), (std::vector<std::string>{"BrickComPort(1)", "BrickKind(1)",
                                                          "BrickLinkType(0)", "OpenLink()"}));
  }

  void stopLeavesMotorsRunningAndFreesTheControls() {
    SimulatedRcx rcx;
    Panel p(rcx.link);
    p.Vehicle();
    // With combo index 2, motor A runs at power 3, while B at its default reaches 7.
    p.Get<QComboBox>(QStringLiteral("cmbMotorA"))->setCurrentIndex(2);
    p.Start();
    QCOMPARE(p.Get<QPushButton>(QStringLiteral("cmdStart"))->text(), QStringLiteral("Stop"));
    QVERIFY(!p.Get<QComboBox>(QStringLiteral("cmbMotorA"))->isEnabled());
    QVERIFY(!p.Get<QRadioButton>(QStringLiteral("optMotorB_1"))->isEnabled());
    QTest::keyPress(&p.window, Qt::Key_Up);
    QTRY_COMPARE(rcx.Out(), QStringLiteral("on> on< flt"));
    QCOMPARE(rcx.sim.Brick().State().motors[0].power, 3);
    QCOMPARE(rcx.sim.Brick().State().motors[1].power, 7);  // "8": the brick's top power
    // A second click acts as Stop: the button reads Start again and the controls are enabled.
    // Releasing Up afterwards sends nothing, so the motors keep their last state.
    p.Start();                                             // Stop
    QCOMPARE(p.Get<QPushButton>(QStringLiteral("cmdStart"))->text(), QStringLiteral("Start"));
    QVERIFY(p.Get<QComboBox>(QStringLiteral("cmbMotorA"))->isEnabled());
    QTest::keyRelease(&p.window, Qt::Key_Up);
    QTest::qWait(5 * FrmDirectControl::kSampleMs);
    QCOMPARE(rcx.Out(), QStringLiteral("on> on< flt"));
  }

  void heldFunctionKeyStartsItsTaskOnceAndFocusLossReleasesKeys() {
    testing::FakeBrick brick;
    Panel p(brick);
    p.Vehicle();
    p.Start();
    brick.TakeCalls();
    QTest::keyPress(&p.window, Qt::Key_F1);
    // The final true marks this release as auto-repeat, so F1 must stay held.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&p.window, &repeat);  // an auto-repeat release is no release
    QTRY_COMPARE(p.Lit(), QStringLiteral("1"));
    // F2 pressed while F1 is held neither lights nor starts task 1. F1 starts task 0 once,
    // although it stays held over several samples.
    QTest::keyPress(&p.window, Qt::Key_F2);
    QTest::keyPress(&p.window, Qt::Key_Up);
    QTRY_COMPARE(p.Lit(), QStringLiteral("^1"));
    QTest::qWait(5 * FrmDirectControl::kSampleMs);
    const std::vector<std::string> calls = brick.TakeCalls();
    QCOMPARE(std::count(calls.begin(), calls.end(), std::string("StartTask(0)")), 1);
    QCOMPARE(std::count(calls.begin(), calls.end(), std::string("StartTask(1)")), 0);
    // Another window takes the focus: every held key counts as released.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QTRY_VERIFY(!p.window.isActiveWindow());
    QTRY_COMPARE(p.Lit(), QString());
    // Losing focus must also stop the forward drive, not just clear the indicators.
    QVERIFY(!p.window.Control().ForwardRunning());
  }

  void gamepadDrivesWhenPresent() {
    testing::FakeBrick brick;
    Panel p(brick);
    QRadioButton* joystick = p.Get<QRadioButton>(QStringLiteral("optControl_1"));
    QVERIFY(!joystick->isEnabled());
    QCOMPARE(joystick->toolTip(), QStringLiteral("No gamepad is connected to this computer."));
    p.pad.present = true;  // plugged in while the window is open
    // The window only looks for a gamepad every kGamepadLookMs, so enabling can take up to that
    // long; three periods leave room.
    QTRY_VERIFY_WITH_TIMEOUT(joystick->isEnabled(), 3 * FrmDirectControl::kGamepadLookMs);
    QVERIFY(joystick->toolTip().isEmpty());
    p.Vehicle();
    joystick->click();
    QVERIFY(p.Get<QLabel>(QStringLiteral("lblInstructions"))
                ->text()
                .startsWith(QStringLiteral("Instructions for joystick use: ")));
    p.Start();
    brick.TakeCalls();
    // In joystick mode the Left press lights nothing. A negative leftY lights Up, and buttons[3]
    // lights "4" and starts task 3.
    QTest::keyPress(&p.window, Qt::Key_Left);  // the keyboard is not read now
    p.pad.state.leftY = -30000;
    p.pad.state.buttons[3] = true;
    QTRY_COMPARE(p.Lit(), QStringLiteral("^4"));
    // Resetting the state releases every axis and button, so the drive motors are switched off.
    // The expected calls show A set forward and B reversed, both when turning on and when turning
    // off.
    p.pad.state = {};
    QTRY_COMPARE(p.Lit(), QString());
    QCOMPARE(brick.TakeCalls(),
             (std::vector<std::string>{"SetFwd(\"0\")", "On(\"0\")", "SetRwd(\"1\")", "On(\"1\")",
                                       "StartTask(3)", "SetFwd(\"0\")", "Off(\"0\")",
                                       "SetRwd(\"1\")", "Off(\"1\")"}));
  }
};

}  // namespace tolle

// QTEST_MAIN creates the application and runs each private slot as a test. The .moc include is
// needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tolle::FrmDirectControlTest)
#include "frm_direct_control_gui_test.moc"
