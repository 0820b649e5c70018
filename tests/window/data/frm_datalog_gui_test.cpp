// The DataLog button and the datalog window, driven as a user would: the button pressed, the
// window's list, plot and CSV export read back, the boxes answered through the scripted
// dialogs; the language's UploadDatalog shows the same window.
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "station/datalog_retrieval.h"
#include "support/fake_brick.h"
#include "window/data/frm_datalog.h"
#include "window/find_widget.h"
#include "window/frm_main.h"
#include "window/frm_send_progress.h"
#include "window/qt_screen.h"
#include "window/scripted_dialogs.h"

namespace tolle {
namespace {

using testing::FakeBrick;
using testing::ScriptedDialogs;

// The RCX and CyberMaster lines differ only in the second field. The active line differs from the
// RCX line only in the third field, which the live-check test needs to find tmrActiveConnection
// running.
constexpr const char* kRcxConfig = "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
constexpr const char* kActiveConfig = "0,1,1,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
constexpr const char* kCyberConfig = "0,0,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// The whole file is read as raw bytes; a missing file fails to open and gives an empty string.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testing::Find;

// A datalog of `count` entries as the brick keeps it: entry 0 holds the count.
std::vector<DatalogEntry> Log(int count) {
  // Entry i of 1 upward gets type 9 when i is odd and 0 when even, number i % 3 and value 7i -
  // 100. Entry 5 is type 9, number 2, value -65.
  std::vector<DatalogEntry> log = {{255, 0, static_cast<int16_t>(count)}};
  for (int i = 1; i < count; ++i) {
    log.push_back({static_cast<int16_t>(i % 2 == 0 ? 0 : 9), static_cast<int16_t>(i % 3),
                   static_cast<int16_t>(i * 7 - 100)});
  }
  return log;
}

// A station in a temporary folder over a fake brick.
struct Station {
  explicit Station(const char* config = kRcxConfig, bool withLink = false) {
    std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
        << config;
    window = std::make_unique<FrmMain>(Paths(folder.path().toStdString()), dialogs,
                                       withLink ? nullptr : &brick);
    window->show();
  }
  void Click(QWidget& parent, const char* name) {
    QTest::mouseClick(Find<QPushButton>(parent, name), Qt::LeftButton);
  }
  // Lookup is by object name; the result is null until the first retrieval creates the window.
  FrmDatalog* Datalog() { return window->findChild<FrmDatalog*>(QStringLiteral("frmDatalog")); }
  QString File(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  FakeBrick brick;
  std::unique_ptr<FrmMain> window;
};

class FrmDatalogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void buttonShowsTheWholeLogInListAndPlot() {
    Station station;
    // With 51 entries, the size is read first with UploadDatalog(0,1), then pieces of at most 50
    // are read: (0,50) and then (50,1).
    station.brick.datalog = Log(51);
    auto* button = Find<QPushButton>(*station.window, "cmdDatalog");
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("DataLog"));
    QCOMPARE(button->toolTip(), QStringLiteral("Get the current RCX datalog"));
    // What the progress window says, and whether the button can be pressed, at each upload.
    QStringList seen;
    // The hook runs at each brick call. It records the progress label at that moment and whether
    // the button was enabled, which it never was during the upload.
    station.brick.onCall = [&](const std::string& call) {
      if (!call.starts_with("UploadDatalog")) return;
      FrmSendProgress* progress = station.window->Screen().Progress();
      seen << QString::fromStdString(call) + QStringLiteral(" ") +
                  (progress ? Find<QLabel>(*progress, "lblSend")->text() : QStringLiteral("-")) +
                  (button->isEnabled() ? QStringLiteral(" enabled") : QString());
    };
    station.Click(*station.window, "cmdDatalog");
    QCOMPARE(seen, QStringList({QStringLiteral("UploadDatalog(0,1) Checking Datalog Size..."),
                                QStringLiteral("UploadDatalog(0,50) Retrieving Datalog..."),
                                QStringLiteral("UploadDatalog(50,1) Retrieving Datalog...")}));
    // The hook is removed so later calls are no longer recorded into `seen`.
    station.brick.onCall = nullptr;

    QTRY_VERIFY(station.Datalog() != nullptr && station.Datalog()->isVisible());
    FrmDatalog& window = *station.Datalog();
    QCOMPARE(window.windowTitle(), QStringLiteral("RCX Datalog"));
    auto* list = Find<QListWidget>(window, "lstDatalog");
    QCOMPARE(list->count(), 51);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Item: 0  Type: 255  No. 0  Value: 51"));
    QCOMPARE(list->item(5)->text(), QStringLiteral("Item: 5  Type: 9  No. 2  Value: -65"));
    // Sources (0,0) (0,1) (0,2) (9,0) (9,1) (9,2); the size entry is not plotted.
    QCOMPARE(Find<QChartView>(window, "chtDatalog")->chart()->series().size(), 6);
    QVERIFY(station.window->Screen().Progress() == nullptr);
    QVERIFY(button->isEnabled());
    QVERIFY(station.dialogs.asked.empty());
    // The last index of a 51-entry log is 50.
    QCOMPARE(station.window->State().giDatalogLast, 50);

    // A second retrieval replaces the list in the same window.
    station.brick.datalog = Log(3);
    station.Click(*station.window, "cmdDatalog");
    QCOMPARE(station.Datalog(), &window);
    QCOMPARE(list->count(), 3);
    QCOMPARE(Find<QChartView>(window, "chtDatalog")->chart()->series().size(), 2);

    // Leaving the station closes it with the other data windows.
    station.window->Screen().CloseAll();
    QVERIFY(!window.isVisible());
  }

  // The live connection check comes due while the pieces are read: it waits for a later tick
  // rather than ask a link that is busy with the retrieval.
  void liveCheckWaitsForTheRetrieval() {
    Station station(kActiveConfig);
    auto* timer = station.window->findChild<QTimer*>(QStringLiteral("tmrActiveConnection"));
    QVERIFY(timer != nullptr && timer->isActive());
    // A 5 ms interval makes the timer come due many times while the pieces are read.
    timer->setInterval(5);
    station.brick.datalog = Log(120);
    station.brick.TakeCalls();
    station.brick.onCall = [](const std::string& call) {
      // qWait runs the event loop while it waits, so the timer does fire in the middle of the
      // (50,50) piece.
      if (call == "UploadDatalog(50,50)") QTest::qWait(50);
    };
    station.Click(*station.window, "cmdDatalog");
    station.brick.onCall = nullptr;
    const std::vector<std::string> calls = station.brick.TakeCalls();
    const auto first = std::find(calls.begin(), calls.end(), "UploadDatalog(0,1)");
    QVERIFY(first != calls.end());
    // Not one IsBrickAlive call follows the start of the retrieval, up to the point where the
    // calls were taken.
    QVERIFY(std::find(first, calls.end(), "IsBrickAlive()") == calls.end());
    QCOMPARE(Find<QListWidget>(*station.Datalog(), "lstDatalog")->count(), 120);
    QTRY_VERIFY(!station.brick.calls.empty());  // and the check goes on afterwards
  }

  void failuresLeaveTheWindowAsItWas_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("alive");
    QTest::addColumn<QString>("title");
    // With the brick absent, the box is a communication error; with a live brick but a CyberMaster
    // configuration, it is "Wrong Brick".
    QTest::newRow("brick absent") << QString::fromLatin1(kRcxConfig) << false
                                  << QStringLiteral("Brick Communication Error");
    QTest::newRow("CyberMaster") << QString::fromLatin1(kCyberConfig) << true
                                 << QStringLiteral("Wrong Brick");
  }
  void failuresLeaveTheWindowAsItWas() {
    QFETCH(QString, config);
    QFETCH(bool, alive);
    QFETCH(QString, title);
    Station station(config.toLatin1().constData());
    station.brick.alive = alive;
    station.Click(*station.window, "cmdDatalog");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{title.toStdString()});
    QVERIFY(station.Datalog() == nullptr);
    QVERIFY(station.window->Screen().Progress() == nullptr);
    QVERIFY(Find<QPushButton>(*station.window, "cmdDatalog")->isEnabled());
  }

  void exportCsvWritesTheTable() {
    Station station;
    station.brick.datalog = {{255, 0, 3}, {0, 4, -300}, {14, 0, 930}};
    station.Click(*station.window, "cmdDatalog");
    QTRY_VERIFY(station.Datalog() != nullptr);
    FrmDatalog& window = *station.Datalog();
    auto* exportButton = Find<QPushButton>(window, "cmdExportCsv");
    QCOMPARE(exportButton->text(), QStringLiteral("Export CSV\u2026"));
    QVERIFY(exportButton->isEnabled());

    const QString file = station.File("log.csv");
    // Each entry in dialogs.files answers one save dialog in turn; the empty entry below stands
    // for Cancel.
    station.dialogs.files.push_back(file);
    station.Click(window, "cmdExportCsv");
    QCOMPARE(ReadFile(file),
             std::string("item,type,number,value\n0,255,0,3\n1,0,4,-300\n2,14,0,930\n"));
    QCOMPARE(station.dialogs.defaultNames.back(), QStringLiteral("datalog.csv"));

    // Cancelled: nothing written. Unwritable: a box says where and why.
    QFile::remove(file);
    station.dialogs.files.push_back(QString());
    station.Click(window, "cmdExportCsv");
    QVERIFY(!QFile::exists(file));
    // The "missing" folder does not exist, so the file cannot be written and the box names the
    // path.
    station.dialogs.files.push_back(station.File("missing/log.csv"));
    station.Click(window, "cmdExportCsv");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Export Error"});
    QVERIFY(QString::fromStdString(station.dialogs.asked.back().text).contains("missing/log.csv"));
  }

  void emptyLogShowsAnEmptyListAndNothingToExport() {
    Station station;
    // With a count of 0, only the size is asked for; no entry is listed, and export is disabled.
    station.brick.datalog = {{255, 0, 0}};
    station.Click(*station.window, "cmdDatalog");
    QTRY_VERIFY(station.Datalog() != nullptr);
    QCOMPARE(Find<QListWidget>(*station.Datalog(), "lstDatalog")->count(), 0);
    QVERIFY(!Find<QPushButton>(*station.Datalog(), "cmdExportCsv")->isEnabled());
    QCOMPARE(station.brick.calls.back(), std::string("UploadDatalog(0,1)"));
  }

  // The station's own link to the built-in simulated brick (COM1), whose log is empty: entry 0
  // alone, counting itself.
  void builtInBrickThroughTheStationsLink() {
    Station station(kRcxConfig, /*withLink=*/true);
    station.Click(*station.window, "cmdDatalog");
    QTRY_VERIFY(station.Datalog() != nullptr && station.Datalog()->isVisible());
    auto* list = Find<QListWidget>(*station.Datalog(), "lstDatalog");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Item: 0  Type: 255  No. 31  Value: 1"));
    QVERIFY(station.dialogs.asked.empty());
  }

  void languageUploadDatalogShowsTheWindow() {
    Station station;
    station.brick.datalog = Log(10);
    Globals& g = station.window->State();
    // The language is built over the station's globals and screen with the fake brick;
    // gbSendToBrick is set before the command runs.
    Language lang(g, station.window->Screen(), station.brick);
    g.gbSendToBrick = true;
    QVERIFY(lang.DoCommand("UploadDatalog(2,4)"));
    QTRY_VERIFY(station.Datalog() != nullptr && station.Datalog()->isVisible());
    auto* list = Find<QListWidget>(*station.Datalog(), "lstDatalog");
    QCOMPARE(list->count(), 4);
    // UploadDatalog(2,4) lists four entries from entry 2 on, numbered again from 0. Entry 2 of
    // Log(10) is type 0, number 2, value 14 - 100 = -86.
    QCOMPARE(list->item(0)->text(), QStringLiteral("Item: 0  Type: 0  No. 2  Value: -86"));
  }
};

}  // namespace
}  // namespace tolle

// As in the other suite, QTEST_MAIN runs each private slot, and the moc include serves the
// Q_OBJECT class.
QTEST_MAIN(tolle::FrmDatalogTest)
#include "frm_datalog_gui_test.moc"
