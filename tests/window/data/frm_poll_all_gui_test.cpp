// The brick poller, driven as a user would: opened from the main window, values polled from the
// simulated brick, a brick that is gone, a pass asked for while one runs, the history exported.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <memory>

#include "brick/link/fault_transport.h"
#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "support/fake_brick.h"
#include "window/data/frm_poll_all.h"
#include "window/data/poll_plot.h"
#include "window/frm_main.h"
#include "window/scripted_dialogs.h"

namespace tolle {
namespace {

using testing::FakeBrick;
using testing::ScriptedDialogs;

// The two link setups handed to the poller. Under kCyberMasterLink, CyberMasterHasNoMessage
// expects slot 42 (Message) to be disabled and left out by Check All.
constexpr LinkSetup kRcxLink{1, 1, 0};
constexpr LinkSetup kCyberMasterLink{1, 0, 2};

// Looks a child up by objectName. qFatal ends the whole run when it is absent, so a renamed
// control is reported by its name instead of failing later on a null pointer.
template <typename T>
T* Find(QWidget& window, const QString& name) {
  T* child = window.findChild<T*>(name);
  if (child == nullptr) qFatal("no widget named %s", qPrintable(name));
  return child;
}
// Enable box of value slot i. Slots run from 0 to 42, and ControlsAsDesigned pins their captions:
// 0 is Var 0, 32 is Sensor 1, 35 is Motor A, 42 is Message.
QCheckBox* Box(QWidget& w, int i) {
  return Find<QCheckBox>(w, QStringLiteral("chkEnable_%1").arg(i));
}
// Read-only field that shows the value last polled for slot i. It stays empty until a pass reads
// that slot.
QLineEdit* Value(QWidget& w, int i) {
  return Find<QLineEdit>(w, QStringLiteral("txtPoll_%1").arg(i));
}
QPushButton* Button(QWidget& w, const char* name) {
  return Find<QPushButton>(w, QString::fromLatin1(name));
}
// Sends a real left click to the centre of the named push button, so a disabled button ignores it
// just as it would ignore a user.
void Click(QWidget& w, const char* name) {
  QTest::mouseClick(Button(w, name), Qt::LeftButton);
}
QString Status(QWidget& w) {
  return Find<QLabel>(w, QStringLiteral("lblPollStatus"))->text();
}

// Reads the whole file as raw bytes; binary mode keeps CRLF endings as they are. A missing file
// gives an empty string.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A poller over its own brick.
struct Poller {
  // dialogs is declared before window, so it is already constructed when its reference is handed
  // to FrmPollAll here.
  explicit Poller(BrickControl& brick, LinkSetup setup = kRcxLink)
      : window(new FrmPollAll(brick, setup, dialogs)) {
    window->show();
  }
  // window is a QPointer. If the poller has already closed and destroyed itself, data() is null
  // and the delete does nothing.
  ~Poller() { delete window.data(); }
  ScriptedDialogs dialogs;
  // Guarded pointer that turns null when the window is destroyed elsewhere, for example by its own
  // close.
  QPointer<FrmPollAll> window;
};

}  // namespace

class FrmPollAllTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void OpensOnceFromTheMainWindow();
  void ControlsAsDesigned();
  void CyberMasterHasNoMessage();
  void PollRegularTogglesTheButtons();
  void PollNowReadsTheSimulatedBrick();
  void AnAbsentBrickEndsThePassQuietly();
  void APassAskedForDuringAPassIsRefused();
  void ClosingDuringAPassStopsIt();
  void ExportWritesTheHistoryAsCsv();
};

// The main window runs over the fake brick, so the fake's call log is the only view of how the
// poller sets the link up.
void FrmPollAllTest::OpensOnceFromTheMainWindow() {
  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  FakeBrick brick;
  FrmMain main(Paths(folder.path().toStdString()), dialogs, &brick);
  main.show();
  QPushButton* cmdPoller = Button(main, "cmdPoller");
  QVERIFY(cmdPoller->isEnabled());
  QCOMPARE(cmdPoller->text(), QStringLiteral("Poller"));
  QCOMPARE(cmdPoller->toolTip(), QStringLiteral("Poll any/all variables at once with this option"));
  // Drops the calls the main window made while starting, so the comparison below sees only the
  // calls from loading the poller.
  brick.TakeCalls();
  QTest::mouseClick(cmdPoller, Qt::LeftButton);
  auto pollers = main.findChildren<FrmPollAll*>();
  QCOMPARE(pollers.size(), 1);
  QVERIFY(pollers.front()->isVisible());
  QCOMPARE(pollers.front()->windowTitle(), QStringLiteral("Brick Poller"));
  // Loading sets the link up (the settings' RCX on COM1) and opens it.
  QCOMPARE(brick.TakeCalls(), (std::vector<std::string>{"BrickComPort(1)", "BrickKind(0)",
                                                        "BrickLinkType(2)", "OpenLink()"}));
  // A second press while a poller is open must not add another poller: the count stays at 1.
  QTest::mouseClick(cmdPoller, Qt::LeftButton);
  QCOMPARE(main.findChildren<FrmPollAll*>().size(), 1);

  // A closed poller goes; the button opens a new one.
  QPointer<FrmPollAll> first = pollers.front();
  first->close();
  // Keeps running events until the closed poller has been destroyed. A poller that only hid itself
  // would keep the pointer set and fail here.
  QTRY_VERIFY(first.isNull());
  QTest::mouseClick(cmdPoller, Qt::LeftButton);
  // The count is 1 again: the old poller is gone and the button has made a new one.
  QCOMPARE(main.findChildren<FrmPollAll*>().size(), 1);
}

void FrmPollAllTest::ControlsAsDesigned() {
  FakeBrick brick;
  Poller p(brick);
  FrmPollAll& w = *p.window;
  // captions[k] belongs to indexes[k]. The two arrays are read in step and must stay the same
  // length.
  const char* captions[] = {"Var 0",   "Var 31",  "Sensor 1", "Sensor 3", "Motor A",
                            "Motor C", "Timer 0", "Timer 3",  "Message"};
  const int indexes[] = {0, 31, 32, 34, 35, 37, 38, 41, 42};
  for (size_t k = 0; k < std::size(indexes); ++k) {
    QCOMPARE(Box(w, indexes[k])->text(), QString::fromLatin1(captions[k]));
    QVERIFY(Box(w, indexes[k])->isEnabled());
    QVERIFY(Value(w, indexes[k])->isReadOnly());
  }
  for (auto [name, caption] :
       {std::pair{"cmdCheckAll", "Check All"}, std::pair{"cmdCheckNone", "Check None"},
        std::pair{"cmdPollNow", "Poll Now"}, std::pair{"cmdPollRegular", "Poll Regular"}}) {
    QCOMPARE(Button(w, name)->text(), QString::fromLatin1(caption));
    QVERIFY(Button(w, name)->isEnabled());
  }
  // Export starts disabled because there is no history yet.
  QVERIFY(!Button(w, "cmdExportCsv")->isEnabled());
  auto* list = Find<QComboBox>(w, QStringLiteral("cmbPollTime"));
  // There are 23 interval choices, the last being 60 seconds. The default of 10 seconds is also
  // the timer interval that PollRegularTogglesTheButtons checks before any choice.
  QCOMPARE(list->count(), 23);
  QCOMPARE(list->currentText(), QStringLiteral("10 seconds"));
  QCOMPARE(list->itemText(22), QStringLiteral("60 seconds"));

  Click(w, "cmdCheckAll");
  // 43 slots in all, indexes 0 to 42.
  for (int i = 0; i < 43; ++i) QVERIFY(Box(w, i)->isChecked());
  Click(w, "cmdCheckNone");
  for (int i = 0; i < 43; ++i) QVERIFY(!Box(w, i)->isChecked());
  // Nothing ticked: a pass sends nothing.
  brick.TakeCalls();
  // With nothing ticked, a pass makes no link call at all and says so in the status line.
  Click(w, "cmdPollNow");
  QVERIFY(brick.calls.empty());
  QCOMPARE(Status(w), QStringLiteral("No value is ticked: nothing was polled."));
}

void FrmPollAllTest::CyberMasterHasNoMessage() {
  FakeBrick brick;
  Poller p(brick, kCyberMasterLink);
  // Under the CyberMaster setup, slot 42 is disabled. Check All skips it while still ticking slot
  // 41.
  QVERIFY(!Box(*p.window, 42)->isEnabled());
  Click(*p.window, "cmdCheckAll");
  QVERIFY(Box(*p.window, 41)->isChecked());
  QVERIFY(!Box(*p.window, 42)->isChecked());
}

void FrmPollAllTest::PollRegularTogglesTheButtons() {
  FakeBrick brick;
  Poller p(brick);
  FrmPollAll& w = *p.window;
  // The poll timer is found by objectName. A null here means the timer was renamed, not that
  // polling is off.
  auto* timer = w.findChild<QTimer*>(QStringLiteral("tmrPoll"));
  QVERIFY(timer != nullptr);
  // One ticked slot, so each timed pass sends exactly one call, Poll(0,3), as checked below.
  QTest::mouseClick(Box(w, 3), Qt::LeftButton);
  Click(w, "cmdPollRegular");
  QCOMPARE(Button(w, "cmdPollRegular")->text(), QStringLiteral("Stop Poll"));
  QVERIFY(timer->isActive());
  QCOMPARE(timer->interval(), 10000);  // before any choice, as the list shows
  for (const char* name : {"cmdPollNow", "cmdCheckAll", "cmdCheckNone"}) {
    QVERIFY(!Button(w, name)->isEnabled());
  }
  auto* list = Find<QComboBox>(w, QStringLiteral("cmbPollTime"));
  list->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, the signal a user's pick sends, so it is emitted by
  // hand. Index 0 gives a 1000 ms interval.
  Q_EMIT list->activated(0);
  QCOMPARE(timer->interval(), 1000);
  brick.TakeCalls();
  // Clears the log, then waits up to 5 s for the 1 s timer to run a pass.
  QTRY_VERIFY_WITH_TIMEOUT(!brick.calls.empty(), 5000);
  QCOMPARE(brick.calls.front(), std::string("Poll(0,3)"));
  Click(w, "cmdPollRegular");
  QCOMPARE(Button(w, "cmdPollRegular")->text(), QStringLiteral("Poll Regular"));
  QVERIFY(!timer->isActive());
  for (const char* name : {"cmdPollNow", "cmdCheckAll", "cmdCheckNone"}) {
    QVERIFY(Button(w, name)->isEnabled());
  }
}

// A real RcxLink over the simulated transport, not the fake, so the values travel through the
// whole protocol.
void FrmPollAllTest::PollNowReadsTheSimulatedBrick() {
  link::SimTransport sim;
  link::RcxLink brick(nullptr, sim);
  QVERIFY(brick.OpenLink());
  // Values are stored through the link before the window opens. Slots 3 and 4 must read them back,
  // the negative one included.
  QVERIFY(brick.SetVar(3, 2, 1234));
  QVERIFY(brick.SetVar(4, 2, -5));
  // Turns on one motor, so slot 35 (Motor A) reads ON while slot 36 reads OFF. The rest of those
  // texts come from the simulated brick's state.
  QVERIFY(brick.On("0"));
  Poller p(brick);
  FrmPollAll& w = *p.window;
  for (int i : {3, 4, 35, 36}) QTest::mouseClick(Box(w, i), Qt::LeftButton);
  Click(w, "cmdPollNow");
  QCOMPARE(Value(w, 3)->text(), QStringLiteral("1234"));
  QCOMPARE(Value(w, 4)->text(), QStringLiteral("-5"));
  QCOMPARE(Value(w, 35)->text(), QStringLiteral("ON Float CCW Power: 7"));
  QCOMPARE(Value(w, 36)->text(), QStringLiteral("OFF Float CCW Power: 7"));
  QVERIFY(Value(w, 0)->text().isEmpty());
  // The status counts the four ticked values that were read.
  QCOMPARE(Status(w), QStringLiteral("Last pass: 4 values read."));
  QVERIFY(Button(w, "cmdExportCsv")->isEnabled());
  // The plot has a line per value read, and none for the others.
  QCOMPARE(w.Plot().Line(3)->count(), 1);
  QCOMPARE(w.Plot().Line(3)->at(0).y(), 1234.0);
  // No line is made for a slot that was never polled, so Line(0) is null.
  QVERIFY(w.Plot().Line(0) == nullptr);
  Click(w, "cmdPollNow");
  // The second pass adds a point to each line (2 in all) and a second entry to the history.
  QCOMPARE(w.Plot().Line(35)->count(), 2);
  QCOMPARE(w.History().Passes().size(), size_t{2});
}

void FrmPollAllTest::AnAbsentBrickEndsThePassQuietly() {
  link::SimTransport sim;
  link::FaultPlan plan;
  plan.vanishAfterBytes = 1;  // the brick is gone from the start
  link::FaultTransport line(sim, plan);
  link::RcxLink brick(nullptr, line);
  Poller p(brick);
  FrmPollAll& w = *p.window;
  Click(w, "cmdCheckAll");
  // The simulated transport keeps its own clock in microseconds. Time spent waiting for answers
  // shows up there and not in wall time.
  const int64_t before = sim.NowMicros();
  Click(w, "cmdPollNow");
  // One value's attempts, not 43 timeouts.
  QVERIFY2(sim.NowMicros() - before < 3'000'000, "the pass went on after the brick was silent");
  // The status names the first value of the pass, where the silence began.
  QCOMPARE(Status(w),
           QStringLiteral("The brick did not answer at Var 0; the rest of the pass was skipped."));
  for (int i = 0; i < 43; ++i) QVERIFY(Value(w, i)->text().isEmpty());
  // A silent brick raises no message box; the status line is the only report.
  QVERIFY(p.dialogs.asked.empty());
  // A pass that read nothing gives nothing to export, so Export stays disabled.
  QVERIFY(!Button(w, "cmdExportCsv")->isEnabled());
}

void FrmPollAllTest::APassAskedForDuringAPassIsRefused() {
  FakeBrick brick;
  Poller p(brick);
  FrmPollAll& w = *p.window;
  for (int i : {0, 1, 2}) QTest::mouseClick(Box(w, i), Qt::LeftButton);
  // The link runs the window's events while it waits: Poll Now is pressed again meanwhile.
  brick.onCall = [&w](const std::string&) {
    // This runs inside each link call while the pass is still going, so PassRunning is true and
    // the extra click lands mid-pass.
    QVERIFY(w.PassRunning());
    // This nested press must be refused. If it started a pass of its own, the log would hold more
    // than three polls.
    Click(w, "cmdPollNow");
  };
  brick.TakeCalls();
  Click(w, "cmdPollNow");
  // Exactly the three ticked slots, in slot order, each polled once.
  QCOMPARE(brick.calls, (std::vector<std::string>{"Poll(0,0)", "Poll(0,1)", "Poll(0,2)"}));
  QCOMPARE(w.History().Passes().size(), size_t{1});
  QVERIFY(!w.PassRunning());
}

void FrmPollAllTest::ClosingDuringAPassStopsIt() {
  FakeBrick brick;
  Poller p(brick);
  // A QPointer of its own, so the check at the end sees the window destroyed by its own close.
  QPointer<FrmPollAll> w = p.window;
  Click(*w, "cmdCheckAll");
  // The first link call closes the window. The pass must then send nothing more, leaving one call
  // in the log.
  brick.onCall = [&w](const std::string&) { w->close(); };
  brick.TakeCalls();
  Click(*w, "cmdPollNow");
  QCOMPARE(brick.calls.size(), size_t{1});
  QTRY_VERIFY(w.isNull());
}

void FrmPollAllTest::ExportWritesTheHistoryAsCsv() {
  QTemporaryDir folder;
  FakeBrick brick;
  Poller p(brick);
  FrmPollAll& w = *p.window;
  // Test clock in milliseconds. Export times count from the first pass, so 40000 prints as 0.000
  // and a pass 2345 ms later prints as 2.345.
  int64_t now = 40'000;
  w.UseClock([&now] { return now; });
  // Each link call raises the fake's reply by 7. Pass one reads Var 0 and Motor A as 7 and 14;
  // pass two reads Var 0 and Var 1 as 21 and 28.
  brick.onCall = [&brick](const std::string&) { brick.pollValue = int16_t(brick.pollValue + 7); };
  for (int i : {0, 35}) QTest::mouseClick(Box(w, i), Qt::LeftButton);
  Click(w, "cmdPollNow");
  now += 2'345;
  // Unticks Motor A and ticks Var 1. The CSV has an empty cell wherever a column was not read in
  // that pass.
  QTest::mouseClick(Box(w, 35), Qt::LeftButton);
  QTest::mouseClick(Box(w, 1), Qt::LeftButton);
  Click(w, "cmdPollNow");

  // Two scripted answers: the empty string is a cancelled dialog, and the path is taken by the
  // next export.
  p.dialogs.files = {QString(), folder.filePath(QStringLiteral("poll.csv"))};
  Click(w, "cmdExportCsv");  // cancelled: nothing written
  QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("poll.csv"))));
  Click(w, "cmdExportCsv");
  QCOMPARE(p.dialogs.fileTitles.back(), std::string("Export Poll History"));
  // Columns are every slot read in any pass, in slot order, after time. There is one row per pass,
  // as traced above.
  QCOMPARE(ReadFile(folder.filePath(QStringLiteral("poll.csv"))),
           std::string("time,Var 0,Var 1,Motor A\n0.000,7,,14\n2.345,21,28,\n"));

  // A folder that does not exist makes the write fail, which must end in a single Export Error
  // box.
  p.dialogs.files = {folder.filePath(QStringLiteral("missing/poll.csv"))};
  Click(w, "cmdExportCsv");
  QCOMPARE(p.dialogs.Titles(), (std::vector<std::string>{"Export Error"}));
}

}  // namespace tolle

// Builds a main that creates the QApplication the widgets need and runs each private slot as a
// test.
QTEST_MAIN(tolle::FrmPollAllTest)
#include "frm_poll_all_gui_test.moc"
