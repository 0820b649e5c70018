// The "Simulated Brick" window over the station's own link to the built-in brick: a program
// downloaded from the editor reads a touch sensor and runs a motor; the window's touch button
// reaches the program, and the window shows the motor turning.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <fstream>
#include <memory>

#include "brick/link/pbbrick.h"
#include "window/find_widget.h"
#include "window/frm_main.h"
#include "window/scripted_dialogs.h"
#include "window/simbrick/frm_sim_brick.h"
#include "window/sound/tone_player.h"

namespace tolle {
namespace {

using testing::ScriptedDialogs;

using testing::Find;

// Motor A runs while the touch sensor on input 1 is pressed.
constexpr const char* kTouchDrives =
    "BeginOfTask(0)\n"
    "SetSensorType(0,1)\n"
    "While(2,1,2,2,1)\n"
    "If(9,0,2,2,1)\n"
    "On(0)\n"
    "Else()\n"
    "Off(0)\n"
    "EndIf()\n"
    "EndWhile()\n"
    "EndOfTask()\n";

struct Station {
  // COM1 (the built-in brick), an RCX.
  Station() {
    std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
        << "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    window = std::make_unique<FrmMain>(Paths(folder.path().toStdString()), dialogs);
    window->show();
  }
  FrmSimBrick* OpenView() {
    QPushButton* open = Find<QPushButton>(*window, "cmdSimBrick");
    if (!open->isEnabled()) return nullptr;
    QTest::mouseClick(open, Qt::LeftButton);
    return window->findChild<FrmSimBrick*>(QStringLiteral("frmSimBrick"));
  }
  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  std::unique_ptr<FrmMain> window;
};

// Records the byte count of each PCM the window plays.
class RecordingOutput : public sound::ToneOutput {
 public:
  explicit RecordingOutput(std::vector<qsizetype>& played) : played_(played) {}
  void Play(const QByteArray& pcm) override { played_.push_back(pcm.size()); }
  void Stop() override {}

 private:
  std::vector<qsizetype>& played_;
};

class SimBrickGuiTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theTouchButtonTurnsTheMotorOn() {
    Station station;
    Find<QTextEdit>(*station.window, "txtProgram")->setPlainText(QString::fromLatin1(kTouchDrives));
    QTest::mouseClick(Find<QPushButton>(*station.window, "cmdDownloadProgram"), Qt::LeftButton);
    QVERIFY2(station.dialogs.asked.empty(),
             station.dialogs.asked.empty() ? "" : station.dialogs.asked[0].text.c_str());
    QVERIFY(station.window->StationBrick()->Spirit1().StartTask(0));

    FrmSimBrick* view = station.OpenView();
    QVERIFY(view != nullptr);
    QVERIFY(view->isVisible());
    // The program set the input's type: the view offers the touch button.
    QTRY_COMPARE(Find<QLabel>(*view, "lblSimTasks")->text(), QStringLiteral("Tasks running: 0"));
    auto* stack = Find<QStackedWidget>(*view, "stkSensor1");
    QTRY_COMPARE(stack->currentIndex(), static_cast<int>(station::SensorControl::kTouch));
    QTRY_COMPARE(Find<QLabel>(*view, "lblMotorA")->text(), QStringLiteral("off, forward, power 7"));
    auto* wheel = Find<MotorWheel>(*view, "whlMotorA");
    const double still = wheel->Degrees();

    QPushButton* touch = Find<QPushButton>(*view, "cmdTouch1");
    QTest::mousePress(touch, Qt::LeftButton);
    QTRY_COMPARE(Find<QLabel>(*view, "lblMotorA")->text(), QStringLiteral("on, forward, power 7"));
    QTRY_VERIFY(wheel->Degrees() != still);  // drawn turning
    QCOMPARE(Find<QLabel>(*view, "lblSensor1")->text(),
             QStringLiteral("Touch, boolean: 1 (raw 50)"));
    QTest::mouseRelease(touch, Qt::LeftButton);
    QTRY_COMPARE(Find<QLabel>(*view, "lblMotorA")->text(), QStringLiteral("off, forward, power 7"));

    // Latched, a click presses it for good, the next lets go.
    auto* latch = Find<QCheckBox>(*view, "chkLatch1");
    QTest::mouseClick(latch, Qt::LeftButton, {}, QPoint(6, latch->height() / 2));
    QVERIFY(latch->isChecked());
    QTest::mouseClick(touch, Qt::LeftButton);
    QTRY_COMPARE(Find<QLabel>(*view, "lblMotorA")->text(), QStringLiteral("on, forward, power 7"));
    QVERIFY(touch->isDown());
    QTest::mouseClick(touch, Qt::LeftButton);
    QTRY_COMPARE(Find<QLabel>(*view, "lblMotorA")->text(), QStringLiteral("off, forward, power 7"));
    QVERIFY(!touch->isDown());
  }

  void resetLosesTheFirmwareAndTheBrickIsKeptAcrossPortSwitches() {
    Station station;
    link::RcxLink& link = station.window->StationBrick()->Spirit1();
    QVERIFY(link.SetVar(5, 2, 99));
    FrmSimBrick* view = station.OpenView();
    QVERIFY(view != nullptr);
    QTRY_COMPARE(Find<QLabel>(*view, "lblVar5")->text(), QStringLiteral("5: 99"));
    // COM2 is a serial port: the button is off; back on COM1 the brick is as it was.
    auto* ports = Find<QComboBox>(*station.window, "cmbComPort");
    ports->setCurrentIndex(1);
    QVERIFY(!Find<QPushButton>(*station.window, "cmdSimBrick")->isEnabled());
    ports->setCurrentIndex(0);
    QVERIFY(Find<QPushButton>(*station.window, "cmdSimBrick")->isEnabled());
    QCOMPARE(link.Poll(0, 5).value_or(-1), int16_t{99});

    station.dialogs.answers.push_back(MessageAnswer::Yes);
    QTest::mouseClick(Find<QPushButton>(*view, "cmdSimReset"), Qt::LeftButton);
    QCOMPARE(Find<QLabel>(*view, "lblSimFirmware")->text(), QStringLiteral("No firmware"));
    QCOMPARE(Find<QLabel>(*view, "lblVar5")->text(), QStringLiteral("5: 0"));
  }

  // A tone the program plays is played on the computer for as long; muted, nothing is heard.
  void theBricksTonesArePlayedUnlessMuted() {
    station::BuiltInBrick builtIn;
    sim::SimBrick& brick = builtIn.Brick(protocol::BrickKind::kRcx);
    // PlayTone(440, 10/100 s), then the same again when variable 0 is set to 1 from outside.
    brick.LoadBody(0, sim::BodyKind::kTask, 0, std::vector<uint8_t>{0x23, 0xB8, 0x01, 0x0A});
    brick.LoadBody(0, sim::BodyKind::kTask, 1, std::vector<uint8_t>{0x23, 0xB8, 0x01, 0x0A});
    std::vector<qsizetype> played;
    ScriptedDialogs dialogs;
    FrmSimBrick view(
        builtIn, [] { return protocol::BrickKind::kRcx; }, dialogs, nullptr,
        std::make_unique<RecordingOutput>(played));
    view.show();
    brick.StartTask(0);
    QTRY_COMPARE(played.size(), size_t{1});
    QCOMPARE(played[0], qsizetype{sound::kSampleRate * 2 / 10});  // 0.1 s of 16-bit mono

    QTest::mouseClick(Find<QCheckBox>(view, "chkSimMute"), Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(Find<QCheckBox>(view, "chkSimMute")->isChecked());
    brick.StartTask(1);
    QTest::qWait(300);
    QCOMPARE(played.size(), size_t{1});
  }

  // The memory is written when the station exits and is there at the next start.
  void theBricksMemoryOutlivesTheStation() {
    QTemporaryDir folder;
    const std::string config = "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
        << config;
    ScriptedDialogs dialogs;
    {
      FrmMain window(Paths(folder.path().toStdString()), dialogs);
      QVERIFY(window.StationBrick()->Spirit1().SetVar(9, 2, 321));
      QTest::mouseClick(Find<QPushButton>(window, "cmdExit"), Qt::LeftButton);
    }
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("SIMBRICK.STATE"))));
    FrmMain again(Paths(folder.path().toStdString()), dialogs);
    QCOMPARE(again.StationBrick()->Spirit1().Poll(0, 9).value_or(-1), int16_t{321});
    QVERIFY(dialogs.asked.empty());

    // A damaged file: the station says so once, and starts with an empty brick.
    std::ofstream(folder.filePath(QStringLiteral("SIMBRICK.STATE")).toStdString()) << "junk\n";
    FrmMain damaged(Paths(folder.path().toStdString()), dialogs);
    QCOMPARE(dialogs.asked.size(), size_t{1});
    QVERIFY(dialogs.asked[0].text.find("set aside as") != std::string::npos);
    QCOMPARE(damaged.StationBrick()->Spirit1().Poll(0, 9).value_or(-1), int16_t{0});
  }
};

}  // namespace
}  // namespace tolle

QTEST_MAIN(tolle::SimBrickGuiTest)
#include "sim_brick_gui_test.moc"
