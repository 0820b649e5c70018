// The debug console, the memory map, the statistics and the poll result windows, driven from
// the main window as a user would: widgets found by their names, real clicks and keys, boxes
// answered through the scripted dialog service, a fake brick behind the link.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <numeric>

#include "support/fake_brick.h"
#include "window/data/frm_data_results.h"
#include "window/data/frm_mem_map.h"
#include "window/data/frm_rcx_debug.h"
#include "window/data/frm_trans_statistics.h"
#include "window/find_widget.h"
#include "window/frm_main.h"
#include "window/qt_screen.h"
#include "window/scripted_dialogs.h"

namespace tolle {
namespace {

using testing::FakeBrick;
using testing::ScriptedDialogs;

using testing::Find;

// RCX.CFG with the brick type (0 CyberMaster, 1 RCX) and everything else at its first value.
std::string Config(int brickType) {
  return "0," + std::to_string(brickType) + ",0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
}

// A station in a temporary folder over the fake brick or (withLink) its own link, whose COM1 is
// the built-in simulated brick.
struct Station {
  // The configuration file is written before the window is built, so it is already in the folder
  // when FrmMain is given the folder's paths.
  explicit Station(int brickType = 1, bool withLink = false) {
    // The temporary ofstream is flushed and closed at the end of this full expression, so the
    // whole line is on disk before the next statement runs.
    std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
        << Config(brickType);
    // A null brick makes FrmMain use its own link; otherwise every call goes to the fake brick and
    // is recorded in brick.calls.
    window = std::make_unique<FrmMain>(Paths(folder.path().toStdString()), dialogs,
                                       withLink ? nullptr : &brick);
    // The window is shown so that isVisible checks on it and on the windows it opens can hold, and
    // clicks reach visible widgets.
    window->show();
  }
  // The button is looked up under `in`, so a button on a child window such as the console is
  // reached by passing that window.
  void Click(QWidget& in, const char* name) {
    QTest::mouseClick(Find<QPushButton>(in, name), Qt::LeftButton);
  }
  void Click(const char* name) { Click(*window, name); }
  FrmRCXDebug& Console() { return *Find<FrmRCXDebug>(*window, "frmRCXDebug"); }
  QComboBox* Command() { return Find<QComboBox>(Console(), "cmbCommand"); }
  // Types a line into the console and presses Send.
  void Send(const QString& line) {
    // The edit is cleared first; otherwise keyClicks would append to whatever is still in the
    // combo's text, such as a history entry picked earlier.
    Command()->lineEdit()->clear();
    QTest::keyClicks(Command()->lineEdit(), line);
    Click(Console(), "cmdSend");
  }
  // This is an exact match against each recorded call, so "SetVar(1,2,3)" does not match a call
  // sent with leading spaces or a result mark.
  bool Has(const std::string& call) {
    return std::find(brick.calls.begin(), brick.calls.end(), call) != brick.calls.end();
  }

  // Members are built in this order and destroyed in reverse, so the window goes first, before the
  // brick and dialog service it was handed.
  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  FakeBrick brick;
  std::unique_ptr<FrmMain> window;
};

// This gives 95 values counting up from `first`, with three fixed entries. For FullRcxMap(10),
// entries 1 to 8 are 11 to 18 and entry 91 is 101, which the map window shows on lblSub1 and
// lblLog.
std::vector<int16_t> FullRcxMap(int16_t first) {
  std::vector<int16_t> map(95);
  // iota writes first, first+1 and so on; the three assignments below then overwrite positions 0,
  // 93 and 94.
  std::iota(map.begin(), map.end(), first);
  map[0] = 1;
  map[93] = 300;   // MemUsed
  map[94] = 1200;  // MemTop
  return map;
}

// Each private slot is a separate test with its own Station, so no state carries from one test to
// the next.
class DataToolsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void debugConsoleSendsMarksAndRemembers() {
    Station station;
    QPushButton* cmdDebug = Find<QPushButton>(*station.window, "cmdDebug");
    QVERIFY(cmdDebug->isEnabled());
    QCOMPARE(cmdDebug->toolTip(),
             QStringLiteral("Open Debug Module for live RCX testing of immediate commands"));
    station.Click("cmdDebug");
    FrmRCXDebug& console = station.Console();
    QVERIFY(console.isVisible());
    QCOMPARE(console.windowTitle(), QStringLiteral("Brick Debug Module"));
    Globals& g = station.window->State();
    // Opening the console sets all three flags; the checks after Back and close show that both
    // clear them again.
    QVERIFY(g.gbDebugMode && g.gbSendToBrick && g.gbDebugConsole);

    // The tip follows the typing.
    QLabel* tip = Find<QLabel>(console, "lblCommandTip");
    // Lower-case "setva" still brings up the SetVar tip, while "xyz" matches no command and hides
    // it.
    QTest::keyClicks(station.Command()->lineEdit(), QStringLiteral("setva"));
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), QStringLiteral("SetVar(VarNo,Source,Number)"));
    station.Command()->lineEdit()->clear();
    QTest::keyClicks(station.Command()->lineEdit(), QStringLiteral("xyz"));
    QVERIFY(!tip->isVisible());

    // The calls recorded so far are dropped, so Has below sees only what this Send caused.
    station.brick.TakeCalls();
    // The leading spaces are trimmed: the brick gets "SetVar(1,2,3)", and the history keeps that
    // text with the result mark appended.
    station.Send(QStringLiteral("  SetVar(1,2,3)"));
    QVERIFY(station.Has("SetVar(1,2,3)"));
    QCOMPARE(Find<QLabel>(console, "lblResult")->text(), QStringLiteral("Success"));
    QCOMPARE(station.Command()->itemText(0), QStringLiteral("SetVar(1,2,3) <--Success>"));
    QCOMPARE(station.Command()->currentText(), QString());
    QVERIFY(!tip->isVisible());

    // An entry from the list is sent again without its mark; the newest stands first.
    station.brick.failing.insert("SetVar");
    // Picking item 0 puts "SetVar(1,2,3) <--Success>" in the edit; the brick is still expected to
    // receive the command without the mark.
    station.Command()->setCurrentIndex(0);
    station.Click(console, "cmdSend");
    QCOMPARE(Find<QLabel>(console, "lblResult")->text(), QStringLiteral("Failure"));
    QCOMPARE(station.Command()->itemText(0), QStringLiteral("SetVar(1,2,3) <--Failure>"));
    QCOMPARE(station.Command()->itemText(1), QStringLiteral("SetVar(1,2,3) <--Success>"));
    QCOMPARE(station.dialogs.Titles().back(), std::string("Program Flow Error"));

    // Typing the start of a sent line is not filled in from the list.
    station.Command()->lineEdit()->clear();
    QTest::keyClicks(station.Command()->lineEdit(), QStringLiteral("SetV"));
    QCOMPARE(station.Command()->currentText(), QStringLiteral("SetV"));

    // Back clears the modes; opening again sets them again and keeps the list.
    station.Click(console, "cmdExit");
    QVERIFY(!console.isVisible());
    QVERIFY(!g.gbDebugMode && !g.gbSendToBrick && !g.gbDebugConsole);
    station.Click("cmdDebug");
    QVERIFY(g.gbDebugMode && g.gbSendToBrick && g.gbDebugConsole);
    // The two history entries survive Back and reopening.
    QCOMPARE(station.Command()->count(), 2);
    // Closing the window by its frame clears the flags just as the Back button does.
    console.close();
    QVERIFY(!g.gbDebugMode && !g.gbSendToBrick && !g.gbDebugConsole);
  }

  void debugConsoleWithTheBrickAbsent() {
    Station station;
    station.brick.alive = false;
    station.Click("cmdDebug");
    station.Send(QStringLiteral("SetVar(1,2,3)"));
    // With the brick absent, only the communication box appears; the command is not sent, gets no
    // result and is not added to the history.
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Brick Communication Error"});
    QVERIFY(!station.Has("SetVar(1,2,3)"));
    QCOMPARE(Find<QLabel>(station.Console(), "lblResult")->text(), QString());
    QCOMPARE(station.Command()->count(), 0);
    // Nothing typed: its own box, nothing asked of the brick.
    station.brick.TakeCalls();
    // A line of spaces counts as nothing typed.
    station.Send(QStringLiteral("   "));
    QCOMPARE(station.dialogs.asked.back().text, std::string("No command entered!"));
    QCOMPARE(station.dialogs.asked.back().title, std::string("Brick Debug Error!"));
    QVERIFY(station.brick.calls.empty());
  }

  void pollFromTheConsoleShowsTheResultWindow() {
    Station station;
    station.brick.pollValue = -42;
    station.Click("cmdDebug");
    station.Send(QStringLiteral("Poll(0,1)"));
    // The result window is kept by the screen; the second Poll reuses it and overwrites the label.
    FrmDataResults* results = station.window->Screen().DataResults();
    QVERIFY(results != nullptr);
    QVERIFY(results->isVisible());
    QVERIFY(Find<QFrame>(*results, "fraPoll")->isVisible());
    QCOMPARE(Find<QLabel>(*results, "lblPollResult")->text(), QStringLiteral("-42"));
    station.brick.pollValue = 7;
    station.Send(QStringLiteral("Poll(0,1)"));
    QCOMPARE(Find<QLabel>(*results, "lblPollResult")->text(), QStringLiteral("7"));
  }

  void statisticsShowAndRefreshFromTheLinksCounters() {
    Station station;
    // The first index picks the row of labels and the second the position: [0][0] shows on
    // lblDim1_0 and [1][11] on lblDim2_11.
    station.brick.shortTermStats[0][0] = 5;
    station.brick.shortTermStats[1][11] = 3;
    station.brick.longTermStats[0][0] = 50;
    station.Click("cmdDebug");
    station.Send(QStringLiteral("GetShortTermRetransStatistics()"));
    FrmTransStatistics* stats = station.window->Screen().Statistics();
    QVERIFY(stats != nullptr && stats->isVisible());
    QCOMPARE(stats->windowTitle(), QStringLiteral("ShortTermRetrans Results"));
    QCOMPARE(Find<QLabel>(*stats, "lblDim1_0")->text(), QStringLiteral("5"));
    QCOMPARE(Find<QLabel>(*stats, "lblDim2_11")->text(), QStringLiteral("3"));

    // Refreshing reads the counters again and nothing else.
    station.brick.TakeCalls();
    station.brick.shortTermStats[0][0] = 9;
    // Ticking chkRefresh starts repeated reads; QTRY_COMPARE keeps processing events until the
    // label shows the new 9.
    Find<QCheckBox>(*stats, "chkRefresh")->setChecked(true);
    QTRY_COMPARE(Find<QLabel>(*stats, "lblDim1_0")->text(), QStringLiteral("9"));
    for (const std::string& call : station.brick.TakeCalls()) {
      QCOMPARE(call, std::string("GetShortTermRetransStatistics()"));
    }
    // The counters read are also stored in the globals.
    QCOMPARE(station.window->State().gvShortTermStats[0][0], 9);
    station.Click(*stats, "cmdClose");
    // Close also unticks Refresh, so no reads go on while the window is hidden.
    QVERIFY(!Find<QCheckBox>(*stats, "chkRefresh")->isChecked());

    // The long-term counters reuse the same window under a new title and leave the short-term
    // globals at 9.
    station.Send(QStringLiteral("GetLongTermRetransmitStatistics()"));
    QCOMPARE(stats->windowTitle(), QStringLiteral("LongTermRetrans Results"));
    QCOMPARE(Find<QLabel>(*stats, "lblDim1_0")->text(), QStringLiteral("50"));
    QCOMPARE(station.window->State().gvShortTermStats[0][0], 9);
  }

  void memMapButtonForEachBrickKind() {
    Station station(1);
    QPushButton* cmdMemMap = Find<QPushButton>(*station.window, "cmdMemMap");
    QCOMPARE(cmdMemMap->text(), QStringLiteral("&MemMap"));
    QCOMPARE(cmdMemMap->toolTip(), QStringLiteral("Get the current RCX memory map"));
    station.brick.memMap = FullRcxMap(10);
    station.Click("cmdMemMap");
    FrmMemMap* map = station.window->Screen().MemMap();
    QVERIFY(map != nullptr && map->isVisible());
    QCOMPARE(map->windowTitle(), QStringLiteral("Brick MemMap"));
    QVERIFY(Find<QTabWidget>(*map, "ssRCXTab")->isVisible());
    QVERIFY(!Find<QTabWidget>(*map, "ssCyberTab")->isVisible());
    QCOMPARE(Find<QLabel>(*map, "Label1")->text(), QStringLiteral("1"));
    QCOMPARE(Find<QLabel>(*map, "lblSub1")->text().section(QLatin1Char('\n'), 0, 0).simplified(),
             QStringLiteral("11 12 13 14 15 16 17 18"));
    QCOMPARE(Find<QLabel>(*map, "lblLog")->text(), QStringLiteral("101"));
    QCOMPARE(Find<QLabel>(*map, "lblMemUsed")->text(), QStringLiteral("300"));
    QCOMPARE(Find<QLabel>(*map, "lblMemTop")->text(), QStringLiteral("1200"));
    QProgressBar* bar = Find<QProgressBar>(*map, "pbrMemory");
    QCOMPARE(bar->value(), 300);
    QCOMPARE(bar->maximum(), 1200);
    // The bar's percentage is 300 of 1200, which is 25%.
    QCOMPARE(bar->text(), QStringLiteral("MemUsed 300 of MemTop 1200 (25%)"));
    QVERIFY(cmdMemMap->isEnabled());
    // Unlike the console, the map button leaves the send and debug flags cleared.
    QVERIFY(!station.window->State().gbSendToBrick && !station.window->State().gbDebugMode);

    // Close hides it; the next map replaces every figure.
    station.Click(*map, "cmdExit");
    QVERIFY(!map->isVisible());
    // With first 2000, entries 1 to 8 become 2001 to 2008 and entry 91 becomes 2091.
    station.brick.memMap = FullRcxMap(2000);
    station.Click("cmdMemMap");
    QVERIFY(map->isVisible());
    QCOMPARE(Find<QLabel>(*map, "lblSub1")->text().section(QLatin1Char('\n'), 0, 0).simplified(),
             QStringLiteral("2001 2002 2003 2004 2005 2006 2007 2008"));
    QCOMPARE(Find<QLabel>(*map, "lblLog")->text(), QStringLiteral("2091"));

    // The CyberMaster's map on its own tab.
    Find<QComboBox>(*station.window, "cmbBrickType")->setCurrentIndex(0);
    // In this 13-value map, entries 1 to 4 go to lblSub2, entries 5 to 9 to lblJob2, and entries
    // 11 and 12 (400 and 800) to the used and top labels; lblSub1 from the RCX map is emptied.
    station.brick.memMap = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 400, 800};
    station.Click("cmdMemMap");
    QVERIFY(Find<QTabWidget>(*map, "ssCyberTab")->isVisible());
    QVERIFY(!Find<QTabWidget>(*map, "ssRCXTab")->isVisible());
    QCOMPARE(Find<QLabel>(*map, "lblSub2")->text().simplified(), QStringLiteral("1 2 3 4"));
    QCOMPARE(Find<QLabel>(*map, "lblJob2")->text().simplified(), QStringLiteral("5 6 7 8 9"));
    QCOMPARE(Find<QLabel>(*map, "CyberUsed")->text(), QStringLiteral("400"));
    QCOMPARE(Find<QLabel>(*map, "CyberTop")->text(), QStringLiteral("800"));
    QCOMPARE(Find<QLabel>(*map, "lblSub1")->text(), QString());
    QVERIFY(station.dialogs.asked.empty());
  }

  void memMapButtonWithTheBrickAbsent() {
    Station station(1);
    station.brick.alive = false;
    station.Click("cmdMemMap");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Brick Communication Error"});
    // The communication box uses the exclamation icon; no map window is created and the button
    // stays enabled.
    QCOMPARE(station.dialogs.asked[0].icon, MessageIcon::Exclamation);
    QVERIFY(station.window->Screen().MemMap() == nullptr);
    QVERIFY(!station.Has("MemMap()"));
    QVERIFY(Find<QPushButton>(*station.window, "cmdMemMap")->isEnabled());
    QVERIFY(!station.window->State().gbSendToBrick && !station.window->State().gbDebugMode);
  }

  // The whole road over the station's own link to the simulated RCX: a value set and polled
  // from the console, the map of a brick, the link's counters; then the brick switched off.
  void simulatedBrickThroughTheLink() {
    // Without a fake brick the station talks over its own link to the simulated RCX on COM1.
    Station station(1, /*withLink=*/true);
    station.Click("cmdDebug");
    station.Send(QStringLiteral("SetVar(1,2,42)"));
    station.Send(QStringLiteral("Poll(0,1)"));
    // If a box did appear, its text becomes the failure message.
    QVERIFY2(station.dialogs.asked.empty(),
             station.dialogs.asked.empty() ? "" : station.dialogs.asked[0].text.c_str());
    QCOMPARE(Find<QLabel>(*station.window->Screen().DataResults(), "lblPollResult")->text(),
             QStringLiteral("42"));

    station.Click("cmdMemMap");
    FrmMemMap* map = station.window->Screen().MemMap();
    QVERIFY(map != nullptr && map->isVisible());
    QCOMPARE(Find<QLabel>(*map, "Label1")->text(), QStringLiteral("1"));
    QVERIFY(Find<QLabel>(*map, "lblMemTop")->text().toInt() > 0);
    QVERIFY(Find<QProgressBar>(*map, "pbrMemory")->maximum() > 1);

    station.Send(QStringLiteral("GetLongTermRetransmitStatistics()"));
    // Every exchange so far was answered at the first try.
    QVERIFY(Find<QLabel>(*station.window->Screen().Statistics(), "lblDim1_0")->text().toInt() >= 4);

    // Turning the brick off raises no box, but every later exchange fails with a communication
    // box.
    station.Send(QStringLiteral("PBTurnOff()"));
    QVERIFY(station.dialogs.asked.empty());
    station.Click("cmdMemMap");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Brick Communication Error"});
    station.Send(QStringLiteral("Poll(0,1)"));
    QCOMPARE(station.dialogs.Titles(),
             (std::vector<std::string>{"Brick Communication Error", "Brick Communication Error"}));
    // The failed Poll leaves the console's result label at the "Success" of the earlier SetVar.
    QCOMPARE(Find<QLabel>(station.Console(), "lblResult")->text(), QStringLiteral("Success"));
  }
};

}  // namespace
}  // namespace tolle

// QTEST_MAIN creates the application and runs each private slot; the moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tolle::DataToolsTest)
#include "data_tools_gui_test.moc"
