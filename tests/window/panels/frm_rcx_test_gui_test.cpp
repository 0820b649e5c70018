// The test panel against the simulated brick, running in real time: motors on and off at
// their times, the press test, Stop, the sensor set-up as a table, the missing-time and
// absent-brick boxes, and Back.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "panel_fixture.h"
#include "support/fake_brick.h"
#include "window/panels/frm_rcx_test.h"
#include "window/scripted_dialogs.h"

namespace tolle {

using testing::Find;
using testing::ScriptedDialogs;
using testing::SimulatedRcx;

namespace {

// For example, Name("txtTime", 1) gives "txtTime_1", the naming that each per-motor and per-input
// widget follows.
QString Name(const char* name, int index) {
  return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// Brick type 1 is the value SimulatedRcx also gives its link through BrickKind.
StationSettings RcxSettings() {
  StationSettings settings;
  settings.giBrickType = 1;
  return settings;
}

// The count a run-time display shows ("{12}1/10s" is 12).
int RunTime(const QLabel* label) {
  const QString text = label->text();
  return text.mid(1, text.indexOf(QLatin1Char('}')) - 1).toInt();
}

// settings and dialogs are declared before window, so both exist when the window is built with
// them.
struct Panel {
  explicit Panel(BrickControl& brick) : window(brick, settings, dialogs) { window.show(); }
  template <typename T>
  T* Get(const char* name, int index) {
    return Find<T>(window, Name(name, index));
  }
  template <typename T>
  T* Get(const char* name) {
    return Find<T>(window, QString::fromLatin1(name));
  }
  // Selects motor i with the time box text given.
  void Motor(int i, const QString& time) {
    Get<QCheckBox>("chkActive", i)->setChecked(true);
    Get<QLineEdit>("txtTime", i)->setText(time);
  }
  // A real mouse click through QTest, which goes through the widget's press and release handling.
  void Click(const char* name) { QTest::mouseClick(Get<QPushButton>(name), Qt::LeftButton); }

  StationSettings settings = RcxSettings();
  ScriptedDialogs dialogs;
  FrmRCXTest window;
};

}  // namespace

class FrmRCXTestTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // At the start, Test is disabled and each time box is off until its motor is ticked. Ticking an
  // input enables its type list, while the Celsius choice waits until that type is Temp (index 1).
  void controlsStartAsDesignedAndFollowTheChecks() {
    testing::FakeBrick brick;
    Panel p(brick);
    QCOMPARE(p.window.windowTitle(), QStringLiteral("RCX Test Module"));
    QCOMPARE(p.Get<QComboBox>("cmbSpeed", 2)->currentText(), QStringLiteral("1"));
    QCOMPARE(p.Get<QComboBox>("cmbInputType", 0)->currentText(), QStringLiteral("Touch"));
    QVERIFY(p.Get<QRadioButton>("optFar", 1)->isChecked());
    QVERIFY(!p.Get<QPushButton>("cmdTest")->isEnabled());
    QVERIFY(!p.Get<QLineEdit>("txtTime", 1)->isEnabled());
    p.Get<QCheckBox>("chkActive", 1)->setChecked(true);
    QVERIFY(p.Get<QPushButton>("cmdTest")->isEnabled());
    QVERIFY(p.Get<QPushButton>("cmdTestPress")->isEnabled());
    QVERIFY(p.Get<QLineEdit>("txtTime", 1)->isEnabled());
    p.Get<QCheckBox>("chkInput", 2)->setChecked(true);
    QVERIFY(p.Get<QComboBox>("cmbInputType", 2)->isEnabled());
    QVERIFY(!p.Get<QRadioButton>("optCelsius", 2)->isEnabled());
    p.Get<QComboBox>("cmbInputType", 2)->setCurrentIndex(1);  // Temp
    QVERIFY(p.Get<QRadioButton>("optCelsius", 2)->isEnabled());
    // The time box takes digits and Backspace only.
    QLineEdit* time = p.Get<QLineEdit>("txtTime", 1);
    // Letters, the minus sign and the blank are all refused, which leaves "123".
    QTest::keyClicks(time, QStringLiteral("1a2-3 "));
    QCOMPARE(time->text(), QStringLiteral("123"));
    QTest::keyClick(time, Qt::Key_Backspace);
    QCOMPARE(time->text(), QStringLiteral("12"));
  }

  // Times count tenths of a second: motor A at 3 must be off no sooner than 300 ms, and C at 6 no
  // sooner than 600 ms. A motor whose time ends goes to "off", not float. The status already reads
  // "Test completed." right after the click, while the motors are still running.
  void setTimeTestSwitchesEachMotorOffAtItsTime() {
    SimulatedRcx rcx(link::SimTransport::Mode::kRealTime);
    Panel p(rcx.link);
    p.Motor(0, QStringLiteral("3"));
    p.Motor(2, QStringLiteral("6"));
    p.Get<QRadioButton>("Option2", 2)->setChecked(true);  // C runs in reverse
    p.Get<QComboBox>("cmbSpeed", 0)->setCurrentIndex(4);
    QElapsedTimer clock;
    clock.start();
    p.Click("cmdTest");
    QCOMPARE(rcx.Out(), QStringLiteral("on> flt on<"));
    QCOMPARE(p.Get<QLabel>("lblStatus")->text(), QStringLiteral("Test completed."));
    QVERIFY(p.Get<QPushButton>("cmdStop")->isEnabled());
    QTRY_COMPARE(rcx.Out(), QStringLiteral("off flt on<"));
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(rcx.Out(), QStringLiteral("off flt off"));
    QVERIFY2(clock.elapsed() >= 600, qPrintable(QString::number(clock.elapsed())));
    // A's run time is shown as the label text, but C's is checked through its tool tip. Motor B
    // was never ticked, so its label stays empty.
    QCOMPARE(p.Get<QLabel>("lblMotorRunTime", 0)->text(), QStringLiteral("{3}1/10s"));
    QCOMPARE(p.Get<QLabel>("lblMotorRunTime", 2)->toolTip(), QStringLiteral("{6}1/10s"));
    QCOMPARE(p.Get<QLabel>("lblMotorRunTime", 1)->text(), QString());
  }

  void busyLinkStillSwitchesMotorsOffAndKeepsReadingSensors() {
    // Every exchange takes tower time, so the timers fire while the link waits for replies.
    SimulatedRcx rcx(link::SimTransport::Mode::kRealTime, true);
    Panel p(rcx.link);
    p.Get<QCheckBox>("chkInput", 0)->setChecked(true);
    p.Get<QCheckBox>("chkInput", 2)->setChecked(true);
    // Start begins polling inputs 1 and 3 before the motor test, so the reads and the motor timer
    // share the busy link.
    p.Click("cmdStart");
    p.Motor(1, QStringLiteral("3"));
    QElapsedTimer clock;
    clock.start();
    p.Click("cmdTest");
    QCOMPARE(rcx.Out(), QStringLiteral("flt on> flt"));
    QTRY_COMPARE(rcx.Out(), QStringLiteral("flt off flt"));
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    rcx.sim.Brick().SetSensorRaw(2, 100);
    // Input 3 is a touch sensor by default, so a raw 100 shows as 1, while input 1 stays 0.
    QTRY_COMPARE(p.Get<QLabel>("lblInputResults", 2)->text(), QStringLiteral("1"));
    QCOMPARE(p.Get<QLabel>("lblInputResults", 0)->text(), QStringLiteral("0"));
    // The delays from the busy link raise no error box.
    QVERIFY(p.dialogs.asked.empty());
  }

  // Only a ticked motor needs a time: motor B's empty box is ignored. A's empty box stops the test
  // before anything is sent, not even the alive check.
  void missingTimeBlocksOnlyForActiveMotors() {
    testing::FakeBrick brick;
    Panel p(brick);
    brick.TakeCalls();
    p.Motor(0, QString());
    p.Get<QLineEdit>("txtTime", 1)->clear();  // inactive: no matter
    p.Click("cmdTest");
    QCOMPARE(p.dialogs.Titles(), std::vector<std::string>{"No Time Entered!"});
    QCOMPARE(p.dialogs.asked[0].text,
             std::string(
                 "No time has been entered\r\nfor a selected motor.  Recheck\r\nand try again."));
    QVERIFY(brick.TakeCalls().empty());
    p.Get<QLineEdit>("txtTime", 0)->setText(QStringLiteral("20"));
    p.Click("cmdTest");
    // Once A has a time the test goes ahead without any second box.
    QCOMPARE(p.dialogs.asked.size(), std::size_t{1});
    const std::vector<std::string> sent{"IsBrickAlive()", "SetFwd(\"0\")", "SetPower(\"0\",2,1)",
                                        "On(\"0\")"};
    std::vector<std::string> calls = brick.TakeCalls();
    // Only the alive check, the Set calls and On are kept, so that any other calls the panel makes
    // do not affect the comparison.
    std::erase_if(calls, [](const std::string& c) {
      return !c.starts_with("IsBrickAlive") && !c.starts_with("Set") && !c.starts_with("On");
    });
    QCOMPARE(calls, sent);
    p.Click("cmdStop");
    // Stop sends exactly these two Off calls.
    QCOMPARE(brick.TakeCalls(), (std::vector<std::string>{"Off(\"0\")", "Off(\"12\")"}));
  }

  // The press test runs B for as long as the button is held, so the time of 2 is ignored: the
  // count passes 4 and the outputs are still unchanged. Releasing switches all three outputs off
  // and sets a status with a capital C, unlike the timed test's status.
  void pressTestRunsUntilReleaseAndCountsOn() {
    SimulatedRcx rcx(link::SimTransport::Mode::kRealTime);
    Panel p(rcx.link);
    p.Motor(1, QStringLiteral("2"));  // a press test ignores the set time
    QPushButton* press = p.Get<QPushButton>("cmdTestPress");
    QTest::mousePress(press, Qt::LeftButton);
    QCOMPARE(rcx.Out(), QStringLiteral("flt on> flt"));
    QCOMPARE(p.Get<QLabel>("lblStatus")->text(),
             QStringLiteral("Verifying RCX brick and sending command..."));
    QTRY_VERIFY(RunTime(p.Get<QLabel>("lblMotorRunTime", 1)) >= 4);
    QCOMPARE(rcx.Out(), QStringLiteral("flt on> flt"));
    QTest::mouseRelease(press, Qt::LeftButton);
    QCOMPARE(rcx.Out(), QStringLiteral("off off off"));
    QCOMPARE(p.Get<QLabel>("lblStatus")->text(), QStringLiteral("Test Completed"));
    const QString shown = p.Get<QLabel>("lblMotorRunTime", 1)->text();
    // If the counters still ran, a 250 ms wait would change the shown text.
    QTest::qWait(250);  // the run-time timers have stopped
    QCOMPARE(p.Get<QLabel>("lblMotorRunTime", 1)->text(), shown);
  }

  void sensorTypesAndModesSentAndValuesShown() {
    // Each case gives the input, the list index picked, whether Celsius is chosen, and the sensor
    // type and mode that the brick should then hold.
    struct Case {
      int input;
      int type;  // list index
      bool celsius;
      int sentType;
      sim::SensorMode sentMode;
    } cases[] = {
        {0, 0, false, 1, sim::SensorMode::kBoolean},    {1, 1, true, 2, sim::SensorMode::kCelsius},
        {1, 1, false, 2, sim::SensorMode::kFahrenheit}, {2, 2, false, 3, sim::SensorMode::kPercent},
        {0, 3, false, 4, sim::SensorMode::kAngle},
    };
    for (const Case& c : cases) {
      // A fresh simulated brick for each case, so the check that the other inputs keep type 0 sees
      // only this case's Start.
      SimulatedRcx rcx;
      Panel p(rcx.link);
      p.Get<QCheckBox>("chkInput", c.input)->setChecked(true);
      p.Get<QComboBox>("cmbInputType", c.input)->setCurrentIndex(c.type);
      if (c.celsius) p.Get<QRadioButton>("optCelsius", c.input)->setChecked(true);
      p.Click("cmdStart");
      const sim::Sensor& sensor = rcx.sim.Brick().State().sensors[static_cast<size_t>(c.input)];
      QCOMPARE(sensor.Type(), c.sentType);
      QCOMPARE(sensor.Mode(), c.sentMode);
      QCOMPARE(p.Get<QPushButton>("cmdStart")->text(), QStringLiteral("Stop"));
      QCOMPARE(p.Get<QPushButton>("cmdStart")->toolTip(), QStringLiteral("Stop checking inputs"));
      for (int other = 0; other < 3; ++other) {
        if (other == c.input) continue;
        QCOMPARE(rcx.sim.Brick().State().sensors[static_cast<size_t>(other)].Type(), 0);
      }
    }
    // A touch sensor pressed on the brick shows 1 on the panel; Stop ends the reading.
    SimulatedRcx rcx;
    Panel p(rcx.link);
    p.Get<QCheckBox>("chkInput", 1)->setChecked(true);
    p.Click("cmdStart");
    QTRY_COMPARE(p.Get<QLabel>("lblInputResults", 1)->text(), QStringLiteral("0"));
    rcx.sim.Brick().SetSensorRaw(1, 100);
    QTRY_COMPARE(p.Get<QLabel>("lblInputResults", 1)->text(), QStringLiteral("1"));
    // The second Start click is the Stop: the label keeps its last value, so a raw of 1023 set
    // afterwards never shows.
    p.Click("cmdStart");
    QCOMPARE(p.Get<QPushButton>("cmdStart")->text(), QStringLiteral("Start"));
    QCOMPARE(p.Get<QLabel>("lblStatus")->text(), QStringLiteral("Test completed."));
    rcx.sim.Brick().SetSensorRaw(1, 1023);
    QTest::qWait(150);  // several polling periods: nothing is read any more
    QCOMPARE(p.Get<QLabel>("lblInputResults", 1)->text(), QStringLiteral("1"));
  }

  // Test and Start each raise their own Exclamation box. Start keeps its label, and the brick gets
  // no On or SetSensor call.
  void absentBrickGivesTheCommunicationErrorBox() {
    testing::FakeBrick brick;
    brick.alive = false;
    Panel p(brick);
    p.Motor(0, QStringLiteral("5"));
    p.Click("cmdTest");
    p.Click("cmdStart");
    QCOMPARE(p.dialogs.Titles(),
             (std::vector<std::string>{"Communication Error", "Communication Error"}));
    QCOMPARE(p.dialogs.asked[0].text,
             std::string("The RCX cannot be located.\r\nMake sure it is on and within\r\nrange "
                         "of the IR tower and that your COM\r\nPort is correctly configured.\r\n"
                         "Operation aborted."));
    QCOMPARE(p.dialogs.asked[0].icon, MessageIcon::Exclamation);
    QCOMPARE(p.Get<QPushButton>("cmdStart")->text(), QStringLiteral("Start"));
    for (const std::string& call : brick.TakeCalls()) {
      QVERIFY2(!call.starts_with("On") && !call.starts_with("SetSensor"), call.c_str());
    }
  }

  // Back and a close from the window manager both hide the panel and call onBack, so the count
  // ends at 2.
  void backAndCloseHideThePanelAndCallBack() {
    testing::FakeBrick brick;
    Panel p(brick);
    int backs = 0;
    p.window.onBack = [&backs] { ++backs; };
    p.Click("cmdBack");
    QVERIFY(!p.window.isVisible());
    p.window.show();
    p.window.close();
    QVERIFY(!p.window.isVisible());
    QCOMPARE(backs, 2);
  }
};

}  // namespace tolle

// QTEST_MAIN makes the QApplication that the widgets and timers need.
QTEST_MAIN(tolle::FrmRCXTestTest)
#include "frm_rcx_test_gui_test.moc"
