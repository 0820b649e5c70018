// The event control panel on the station with its own link (COM1: the built-in simulated
// brick, running in real time): opened from the main window, driven by its controls, and fired
// by a change of variable 0 that the test makes on the brick.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>

#include "brick/link/pbbrick.h"
#include "window/events/frm_event_control.h"
#include "window/find_widget.h"
#include "window/frm_main.h"
#include "window/scripted_dialogs.h"

namespace tolle {
namespace {

using testing::ScriptedDialogs;

using testing::Find;

// Whole file as raw bytes with line endings kept; empty when the file is missing.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An RCX station on COM1 in a temporary folder, its event panel open.
struct Station {
  // RCX.CFG is written before the main window is built, because the window reads it while
  // starting. No brick is handed in, so the window opens its own link on COM1.
  Station() {
    std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
        << "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    window = std::make_unique<FrmMain>(Paths(folder.path().toStdString()), dialogs, nullptr);
    window->show();
    QTest::mouseClick(Find<QPushButton>(*window, "cmdEvent"), Qt::LeftButton);
    // The panel is found by objectName among the main window's children. qFatal stops the run if
    // the click opened none.
    panel = window->findChild<FrmEventControl*>(QStringLiteral("frmEventControl"));
    if (panel == nullptr) qFatal("the event panel did not open");
  }
  ~Station() {
    // QPointer: a panel already closed and destroyed by the test is not closed a second time.
    if (panel) panel->close();
  }
  template <typename T>
  T* Get(const char* name) {
    return Find<T>(*panel, name);
  }
  // Clicks a button where its box or caption starts (a check box or option button may be wider
  // than what it draws).
  void Click(const char* name) {
    auto* button = Get<QAbstractButton>(name);
    QVERIFY2(button->isVisible(), name);
    // Push buttons are clicked at their centre. Check boxes and option buttons are clicked 6
    // pixels in, on their box, half-way down.
    const QPoint at = qobject_cast<QPushButton*>(button) != nullptr
                          ? button->rect().center()
                          : QPoint(6, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
  }
  // Writes variable 0 straight through the station's own link to the simulated brick, which is the
  // change the event watch is meant to notice.
  void SetVar0(int16_t value) { QVERIFY(window->StationBrick()->Spirit1().SetVar(0, 2, value)); }
  QString File(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  std::unique_ptr<FrmMain> window;
  // Guarded, since closing the panel destroys it.
  QPointer<FrmEventControl> panel;
};

class FrmEventControlTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each test builds its own Station, so every panel starts from the state the main window gives
  // it.
  void opensWithItsDesignState() {
    Station s;
    QCOMPARE(s.panel->windowTitle(), QStringLiteral("Brick Event Control"));
    QCOMPARE(s.Get<QLineEdit>("txtEventTime")->text(), QStringLiteral("1000"));
    QCOMPARE(s.Get<QPushButton>("cmdStart")->text(), QStringLiteral("Start"));
    QCOMPARE(s.Get<QPushButton>("cmdStart")->property("backColor").toString(),
             QStringLiteral("#00ff00"));
    QVERIFY(s.Get<QRadioButton>("optPollView_0")->isChecked());
    QVERIFY(s.Get<QRadioButton>("optPollFile_2")->isChecked());
    QVERIFY(s.Get<QRadioButton>("optDatalogFileOpt_0")->isChecked());
    QVERIFY(s.Get<QRadioButton>("optWhen_0")->isChecked());
    QCOMPARE(s.Get<QRadioButton>("optWhen_1")->text(), QStringLiteral("Every          times"));
    for (const char* name : {"txtSource", "optPollView_1", "optFile_0", "cmdMax", "txtSize",
                             "Frame8", "cmdExe", "txtWhen"}) {
      QVERIFY2(!s.Get<QWidget>(name)->isEnabled(), name);
    }
    for (const char* name : {"chkPoll", "chkDatalog", "cmdPollHelp", "txtEventTime"}) {
      QVERIFY2(s.Get<QWidget>(name)->isEnabled(), name);
    }
    QCOMPARE(s.Get<QCheckBox>("chkPoll")->toolTip(), QStringLiteral("Activate Poll event"));
  }

  void eventFireBoxesEnableTheirGroupsAndBoxesTakeDigitsOnly() {
    Station s;
    s.Click("chkDatalog");
    for (const char* name :
         {"txtSize", "cmdMax", "Frame8", "optDatalogFileOpt_1", "optDatalogFile_3"}) {
      QVERIFY2(s.Get<QWidget>(name)->isEnabled(), name);
    }
    QLineEdit* size = s.Get<QLineEdit>("txtSize");
    // Letters and the minus sign are dropped and the field holds at most five characters, so
    // typing 1a2-b34567 leaves 12345.
    QTest::keyClicks(size, QStringLiteral("1a2-b34567"));
    QCOMPARE(size->text(), QStringLiteral("12345"));
    QTest::keyClick(size, Qt::Key_Backspace);
    QCOMPARE(size->text(), QStringLiteral("1234"));
    // Unticking datalog disables its group again.
    s.Click("chkDatalog");
    QVERIFY(!s.Get<QWidget>("txtSize")->isEnabled());
  }

  void helpAndCancelledFileDialog() {
    Station s;
    s.Click("cmdMemMapHelp");
    QCOMPARE(s.dialogs.asked.size(), size_t{1});
    QCOMPARE(s.dialogs.asked.back().title, std::string("MemMap Event Help"));
    s.Click("chkPoll");
    s.dialogs.files.push_back(s.File("P.DAT"));
    // Choosing the file view opens the file dialog, which is answered with the scripted P.DAT; the
    // label then ends with that name.
    s.Click("optPollView_1");
    QCOMPARE(s.dialogs.fileTitles.back(), std::string("Poll File"));
    QVERIFY(s.Get<QLabel>("lblPollFile")->text().endsWith(QStringLiteral("P.DAT")));
    s.Click("optPollView_0");
    s.Click("optPollView_1");  // cancelled: the earlier choice stays
    // The setting still holds P.DAT after the second, cancelled dialog.
    QCOMPARE(s.window->Events().Settings().gsPollFile, s.File("P.DAT").toStdString());
  }

  void startLocksFiresOnAChangeAndStopUnlocks() {
    Station s;
    s.SetVar0(0);
    QLineEdit* time = s.Get<QLineEdit>("txtEventTime");
    // The interval is typed afresh as 100, so the watch looks often enough for the 5 s wait below.
    time->clear();
    QTest::keyClicks(time, QStringLiteral("100"));
    s.Click("chkPoll");
    QTest::keyClicks(s.Get<QLineEdit>("txtSource"), QStringLiteral("0"));
    QTest::keyClicks(s.Get<QLineEdit>("txtNumber"), QStringLiteral("0"));
    s.dialogs.files.push_back(s.File("P.DAT"));
    s.Click("optPollView_1");
    s.Click("optPollFile_1");
    s.Click("cmdStart");
    QPushButton* start = s.Get<QPushButton>("cmdStart");
    QCOMPARE(start->text(), QStringLiteral("Stop"));
    QCOMPARE(start->property("backColor").toString(), QStringLiteral("#ff0000"));
    QVERIFY(start->isEnabled());
    for (const char* name : {"chkPoll", "txtEventTime", "txtSource", "cmdPollHelp", "Frame1",
                             "cmdMax", "cmdExe", "chkDatalog"}) {
      QVERIFY2(!s.Get<QWidget>(name)->isEnabled(), name);
    }
    // The change from 0 to 7 fires the event once and writes the new value to the poll file.
    s.SetVar0(7);
    QTRY_COMPARE_WITH_TIMEOUT(s.window->Events().Settings().glEventCount, 1, 5000);
    // The file written is P001.DAT rather than the chosen P.DAT. It holds the value 7 with spaces
    // around it and a CRLF.
    QCOMPARE(ReadFile(s.File("P001.DAT")), std::string(" 7 \r\n"));
    QTRY_VERIFY(s.Get<QLabel>("lblEventStatus")->text().contains(QStringLiteral("Fires: 1")));
    s.Click("cmdStart");
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QVERIFY(!s.Get<QCheckBox>("chkPoll")->isChecked());
    QVERIFY(!s.Get<QWidget>("txtSource")->isEnabled());
    QVERIFY(s.Get<QWidget>("chkPoll")->isEnabled());
    QVERIFY(s.Get<QWidget>("txtEventTime")->isEnabled());
    QVERIFY(!s.window->Events().Running());
    // After Stop, a further change must not fire: the count stays at 1 through 300 ms of events.
    s.SetVar0(8);
    QTest::qWait(300);
    QCOMPARE(s.window->Events().Settings().glEventCount, 1);
    QVERIFY(s.dialogs.asked.empty());
  }

  void startRefusesBadInputAndClosingDisarms() {
    Station s;
    s.Click("chkPoll");
    QTest::keyClicks(s.Get<QLineEdit>("txtSource"), QStringLiteral("2"));
    QTest::keyClicks(s.Get<QLineEdit>("txtNumber"), QStringLiteral("0"));
    // Source 2 with number 0 is refused with an error box and the panel stays unlocked. Source 1
    // is then accepted.
    s.Click("cmdStart");
    QCOMPARE(s.dialogs.asked.back().title, std::string("Poll Source/Number Error"));
    QCOMPARE(s.Get<QPushButton>("cmdStart")->text(), QStringLiteral("Start"));
    QVERIFY(s.Get<QWidget>("txtSource")->isEnabled());
    s.Get<QLineEdit>("txtSource")->setText(QStringLiteral("1"));
    s.Click("cmdStart");
    QVERIFY(s.window->Events().Running());
    // Closing a running panel stops the watch and leaves no event armed.
    s.panel->close();
    QTRY_VERIFY(s.panel.isNull());
    QVERIFY(!s.window->Events().Running());
    QVERIFY(!station::AnyArmed(s.window->Events().Settings()));
  }
};

}  // namespace
}  // namespace tolle

// Builds a main that creates the QApplication and runs each private slot as a test.
QTEST_MAIN(tolle::FrmEventControlTest)
#include "frm_event_control_gui_test.moc"
