// The station window, driven as a user would: widgets found by their names, real key and mouse
// events, message boxes and file and colour dialogs answered through the scripted service.
#include "window/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <fstream>
#include <iterator>
#include <memory>

#include "brick/link/pbbrick.h"
#include "brick/link/sim_transport.h"
#include "scripted_dialogs.h"
#include "support/fake_brick.h"
#include "window/find_widget.h"
#include "window/frm_compile.h"
#include "window/frm_send_progress.h"
#include "window/frm_splash.h"
#include "window/program_editor.h"
#include "window/qt_screen.h"

namespace tolle {
namespace {

using testing::FakeBrick;
using testing::ScriptedDialogs;

// The RCX.CFG line written by Exit when there were no settings to keep. Tests compare whole files
// against it byte for byte, CRLF included.
constexpr const char* kSample = "0,0,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// Whole file as raw bytes, CRLF kept; empty when the file is missing.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes exactly as given in binary mode and replaces any earlier content.
void WriteFile(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// The child of that name; stops the test run loudly when it is missing.
using testing::Find;

// A station in a temporary folder, over a fake brick or (withLink) its own link.
struct Station {
  // Settings files are written before FrmMain is built, because the window reads them at start-up;
  // empty strings leave them absent, as on a first start. withLink hands in no brick, so the
  // window makes its own link instead of using the fake.
  explicit Station(const std::string& config = {}, bool withLink = false,
                   const std::string& ports = {}) {
    if (!config.empty()) WriteFile(File("RCX.CFG"), config);
    if (!ports.empty()) WriteFile(File("PORTS.CFG"), ports);
    window = std::make_unique<FrmMain>(Paths(folder.path().toStdString()), dialogs,
                                       withLink ? nullptr : &brick);
    window->show();
  }
  QString File(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  // One widget seen two ways: as the ProgramEditor for its edit menu, and as a QTextEdit for
  // typing and reading text.
  ProgramEditor* Editor() { return Find<ProgramEditor>(*window, "txtProgram"); }
  QTextEdit* EditorBox() { return Find<QTextEdit>(*window, "txtProgram"); }
  void Click(const char* name) {
    QTest::mouseClick(Find<QPushButton>(*window, name), Qt::LeftButton);
  }
  void Type(const QString& text) { QTest::keyClicks(EditorBox(), text); }
  // Plain text of the results pane where syntax checks report.
  QString Results() { return window->Screen().Results().Text(); }

  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  FakeBrick brick;
  // Declared last, so it is destroyed first, while the folder, dialogs and brick it refers to
  // still exist.
  std::unique_ptr<FrmMain> window;
};

// The colour the editor shows at a character.
QColor ColorAt(QTextEdit* editor, int position) {
  QTextCursor cursor(editor->document());
  cursor.setPosition(position + 1);
  return cursor.charFormat().foreground().color();
}

// Each _data slot feeds rows to the test of the same name, which reads them with QFETCH and runs
// once per row.
class FrmMainTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // ---- Start-up, settings, exit ----

  void startWithoutConfigThenExitWritesTheSampleLine() {
    // With no RCX.CFG the window starts on COM1 and Cyber. Exit then emits Exited once, writes
    // kSample and raises no dialog.
    Station station;
    QCOMPARE(station.window->windowTitle(), QStringLiteral("Tollemarcher Version 2.0 Module"));
    QCOMPARE(Find<QComboBox>(*station.window, "cmbComPort")->currentText(), QStringLiteral("COM1"));
    QCOMPARE(Find<QComboBox>(*station.window, "cmbBrickType")->currentText(),
             QStringLiteral("Cyber"));
    QSignalSpy exited(station.window.get(), &FrmMain::Exited);
    station.Click("cmdExit");
    QCOMPARE(exited.count(), 1);
    QCOMPARE(ReadFile(station.File("RCX.CFG")), std::string(kSample));
    QVERIFY(station.dialogs.asked.empty());
  }

  void settingsRoundTrip() {
    // Every field differs from the first-start line, so the file read back after Exit shows that
    // each one was kept.
    const std::string config =
        "3,1,0,1,1,1,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n";
    Station station(config);
    // The first field 3 selects list index 3, which reaches the link as BrickComPort(4). The port
    // number sent is one more than the index, as com3SetsTheLinkPortAtOnce also shows with index
    // 2.
    QCOMPARE(Find<QComboBox>(*station.window, "cmbComPort")->currentIndex(), 3);
    QCOMPARE(Find<QComboBox>(*station.window, "cmbBrickType")->currentText(),
             QStringLiteral("RCX"));
    QVERIFY(Find<QCheckBox>(*station.window, "chkAutoSave")->isChecked());
    QVERIFY(Find<QCheckBox>(*station.window, "chkColorComment")->isChecked());
    QVERIFY(station.window->LiveColor());
    // Start-up makes other link calls too, so these are searched for instead of being compared as
    // a list.
    const auto calls = station.brick.TakeCalls();
    QVERIFY(std::find(calls.begin(), calls.end(), "BrickComPort(4)") != calls.end());
    QVERIFY(std::find(calls.begin(), calls.end(), "BrickKind(1)") != calls.end());
    QVERIFY(std::find(calls.begin(), calls.end(), "BrickLinkType(0)") != calls.end());
    station.Click("cmdExit");
    QCOMPARE(ReadFile(station.File("RCX.CFG")), config);
  }

  void damagedConfigStartsWithInitialSettings() {
    // The length 13 keeps the NUL byte and what follows it, which a plain C string would cut off.
    Station station(std::string("\xff\x00\x01garbage,,,\"", 13));
    QCOMPARE(Find<QComboBox>(*station.window, "cmbComPort")->currentIndex(), 0);
    station.Click("cmdExit");
    QCOMPARE(ReadFile(station.File("RCX.CFG")), std::string(kSample));
  }

  void com3SetsTheLinkPortAtOnce() {
    Station station;
    station.brick.TakeCalls();
    // Picking a port sends it to the link at once, without waiting for Exit or a download.
    Find<QComboBox>(*station.window, "cmbComPort")->setCurrentIndex(2);
    QCOMPARE(station.brick.TakeCalls(), std::vector<std::string>{"BrickComPort(3)"});
    // The stored port is the list index (2), one less than the number sent to the link.
    QCOMPARE(station.window->State().giComPort, int16_t{2});
    QCOMPARE(Find<QComboBox>(*station.window, "cmbPortDevice")->currentText(),
             QStringLiteral("/dev/ttyUSB0"));
  }

  void portsViewSetsTheDeviceOfTheSelectedPort() {
    Station station;
    auto* device = Find<QComboBox>(*station.window, "cmbPortDevice");
    // With no PORTS.CFG, COM1 starts on the sim device.
    QCOMPARE(device->currentText(), QStringLiteral("sim"));
    Find<QComboBox>(*station.window, "cmbComPort")->setCurrentIndex(1);
    device->setCurrentText(QStringLiteral("/dev/ttyS4"));
    // setCurrentText does not emit textActivated, the signal a user's pick sends, so it is emitted
    // by hand.
    Q_EMIT device->textActivated(QStringLiteral("/dev/ttyS4"));
    // Index 1 is COM2, so the device is stored under port 2 and written as COM2= on Exit.
    QCOMPARE(station.window->Ports().Device(2), std::string("/dev/ttyS4"));
    station.Click("cmdExit");
    QVERIFY(ReadFile(station.File("PORTS.CFG")).find("COM2=/dev/ttyS4") != std::string::npos);
  }

  void damagedSettingsAreNamedAtStartUp() {
    // The second line uses a colon, so it is rejected and named with its line number. The first
    // line is kept, and COM1 stays on sim.
    Station station({}, false, "COM2=/dev/ttyS3\r\nCOM1:/dev/ttyS0\r\n");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Settings Error"});
    QVERIFY(QString::fromStdString(station.dialogs.asked[0].text)
                .endsWith(
                    QStringLiteral("PORTS.CFG:2: not a \"COMn=device\" line with n from 1 to 4")));
    QCOMPARE(station.window->Ports().Device(2), std::string("/dev/ttyS3"));
    QCOMPARE(station.window->Ports().Device(1), std::string("sim"));
  }

  // Settings files the user made read-only are left as they are; Exit says so for each.
  void exitLeavesReadOnlySettingsFilesAndSaysWhy() {
    const std::string settings = "1,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::string ports = "COM2=/dev/ttyS3\r\n";
    Station station(settings, false, ports);
    for (const char* name : {"RCX.CFG", "PORTS.CFG"}) {
      // Read-only for owner and group. Exit still finishes, with one Settings Error per file, and
      // both files keep their old bytes.
      QFile::setPermissions(station.File(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    Find<QComboBox>(*station.window, "cmbComPort")->setCurrentIndex(3);
    station.Click("cmdExit");
    QVERIFY(station.window->HasExited());
    QCOMPARE(station.dialogs.Titles(),
             (std::vector<std::string>{"Settings Error", "Settings Error"}));
    for (size_t i = 0; i < 2; ++i) {
      const QString file = station.File(i == 0 ? "RCX.CFG" : "PORTS.CFG");
      QCOMPARE(QString::fromStdString(station.dialogs.asked[i].text),
               QStringLiteral("The settings could not be written to %1: the file is read-only")
                   .arg(file));
    }
    QCOMPARE(ReadFile(station.File("RCX.CFG")), settings);
    QCOMPARE(ReadFile(station.File("PORTS.CFG")), ports);
  }

  void exitWithUnsavedTextAnsweredNoWritesNothing() {
    Station station;
    station.Type(QStringLiteral("On(0)"));
    QVERIFY(!station.window->Saved());
    // Answering No to Not Saved! cancels the exit: no settings are written and the window stays
    // open.
    station.dialogs.answers = {MessageAnswer::No};
    station.Click("cmdExit");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Not Saved!"});
    QVERIFY(!QFile::exists(station.File("RCX.CFG")));
    QVERIFY(station.window->isVisible());
    QVERIFY(!station.window->HasExited());
  }

  void windowManagerCloseIsAnsweredAsExit() {
    Station station;
    station.Type(QStringLiteral("On(0)"));
    station.dialogs.answers = {MessageAnswer::No};
    // close() returns false when the close is refused, here by the No answer. A Yes goes on to
    // exit and write the settings.
    QVERIFY(!station.window->close());
    QVERIFY(station.window->isVisible());
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Not Saved!"});
    station.dialogs.answers = {MessageAnswer::Yes};
    station.window->close();
    QVERIFY(station.window->HasExited());
    QVERIFY(QFile::exists(station.File("RCX.CFG")));
  }

  void activeConnectionWarnsAndShowsTheLamp() {
    Station station;
    auto* check = Find<QCheckBox>(*station.window, "chkActiveConnection");
    auto* lamp = Find<QPushButton>(*station.window, "cmdConnectionDisplay");
    auto* status = Find<QLabel>(*station.window, "lblConnectionStatus");
    // Two rounds show the warning comes each time the box is ticked, not only the first time.
    for (int round = 0; round < 2; ++round) {
      check->click();
      QCOMPARE(station.dialogs.Titles().size(), size_t(round + 1));
      QCOMPARE(station.dialogs.asked.back().title, std::string("WARNING"));
      auto* timer = Find<QTimer>(*station.window, "tmrActiveConnection");
      QVERIFY(timer->isActive());
      timer->setInterval(10);  // the next check comes at once
      QTRY_COMPARE(status->text(), QStringLiteral("Connected"));
      QCOMPARE(lamp->property("lampColor").toUInt(), 65280u);
      check->click();
      // Unticking shows Not Connected at once, without waiting for the timer.
      QCOMPARE(status->text(), QStringLiteral("Not Connected"));
      QCOMPARE(lamp->property("lampColor").toUInt(), 255u);
    }
  }

  void aPortThatCannotBeOpenedStopsTheLiveCheck() {
    Station station;
    // Every OpenLink on the fake now fails, so the first live check reports the error and turns
    // the check off.
    station.brick.failing = {"OpenLink"};
    auto* timer = Find<QTimer>(*station.window, "tmrActiveConnection");
    // Checks are 4000 ms apart by default; the interval is cut to 10 ms below so the test need not
    // wait.
    QCOMPARE(timer->interval(), 4000);
    Find<QCheckBox>(*station.window, "chkActiveConnection")->click();
    timer->setInterval(10);  // the next check comes at once
    // Two dialogs: the WARNING from ticking, then the error from the failed check.
    QTRY_COMPARE(station.dialogs.asked.size(), size_t(2));
    QCOMPARE(station.dialogs.asked[1].title, std::string("Active Connection Error"));
    QCOMPARE(station.dialogs.asked[1].icon, MessageIcon::Critical);
    QVERIFY(!Find<QCheckBox>(*station.window, "chkActiveConnection")->isChecked());
    QVERIFY(!timer->isActive());
    QCOMPARE(Find<QLabel>(*station.window, "lblConnectionStatus")->text(),
             QStringLiteral("Not Connected"));
  }

  // The live check that comes due while another exchange holds the link waits for a later tick
  // instead of taking the busy link for a broken line.
  void liveCheckWaitsWhileTheLinkIsBusy() {
    // This start-up line has the live check on, as liveCheckSavedOnWarnsAtEveryStartUp shows with
    // the same line.
    Station station("0,0,1,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    auto* timer = Find<QTimer>(*station.window, "tmrActiveConnection");
    timer->setInterval(5);
    size_t callsDuringBattery = 0;
    // During the battery call only, this waits 60 ms with events running, about twelve 5 ms timer
    // periods, and counts the link calls made meanwhile. The live check must make none.
    station.brick.onCall = [&](const std::string& call) {
      if (call != "PBBattery()") return;
      const size_t before = station.brick.calls.size();
      QTest::qWait(60);
      callsDuringBattery = station.brick.calls.size() - before;
    };
    station.Click("cmdCheckBatteryStatus");
    // Cleared so that later calls are not slowed by the wait.
    station.brick.onCall = nullptr;
    QCOMPARE(callsDuringBattery, size_t{0});
    QVERIFY(Find<QCheckBox>(*station.window, "chkActiveConnection")->isChecked());
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"WARNING"});
    const size_t after = station.brick.calls.size();
    QTRY_VERIFY(station.brick.calls.size() > after);  // and the check goes on afterwards
  }

  void liveCheckSavedOnWarnsAtEveryStartUp() {
    Station station("0,0,1,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"WARNING"});
    QVERIFY(Find<QTimer>(*station.window, "tmrActiveConnection")->isActive());
  }

  void pauseWaitsOnTmrPauseWhileEventsRun() {
    Station station;
    bool ran = false;
    // This single shot fires after 5 ms and can only run if Pause keeps the event loop going.
    QTimer::singleShot(5, [&ran] { ran = true; });
    QElapsedTimer timer;
    timer.start();
    station.window->Screen().Pause(60);
    QVERIFY(timer.elapsed() >= 55);
    QVERIFY(ran);
    // The pause timer is stopped once Pause returns.
    QVERIFY(!Find<QTimer>(*station.window, "tmrPause")->isActive());
  }

  void unlockTwiceReturnsToTheFirstState() {
    Station station;
    auto* unlock = Find<QPushButton>(*station.window, "cmdUnlock");
    auto* locked = Find<QLabel>(*station.window, "lblLocked");
    // The ampersand marks the shortcut letter; it is not shown text.
    QCOMPARE(unlock->text(), QStringLiteral("Loc&k"));
    QCOMPARE(locked->text(), QStringLiteral("Unlocked"));
    QVERIFY(!station.EditorBox()->isReadOnly());
    station.Click("cmdUnlock");
    // Locking makes the program box read-only, and the tooltip then offers to allow text entry
    // again.
    QVERIFY(station.EditorBox()->isReadOnly());
    QCOMPARE(unlock->toolTip(), QStringLiteral("Allow text entry in the program window"));
    station.Click("cmdUnlock");
    QVERIFY(!station.EditorBox()->isReadOnly());
    QCOMPARE(unlock->text(), QStringLiteral("Loc&k"));
  }

  void readMeMissingShowsTheErrorBox() {
    Station station;
    station.Click("cmdReadMe");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"README Error"});
    // The message text is compared exactly as the window shows it.
    QCOMPARE(station.dialogs.asked[0].text, std::string("Could not located the README file."));
  }

  // The README's tables line up only in a font whose characters are all of one width.
  void readMeShowsTheFileInTheFixedWidthFont() {
    Station station;
    // CRLF endings in the file show as plain line breaks in the box.
    WriteFile(station.File("README.txt"), "name    kind\r\nPoll    brick\r\n");
    station.Click("cmdReadMe");
    QVERIFY(station.dialogs.asked.empty());
    auto* box = Find<QTextEdit>(*station.window, "rchReadMe");
    QCOMPARE(box->toPlainText(), QStringLiteral("name    kind\nPoll    brick\n"));
    QCOMPARE(box->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QCOMPARE(box->lineWrapMode(), QTextEdit::NoWrap);
  }

  // ---- Program files ----

  void saveThenLoadAddsOneLineBreak() {
    // The typed text has no final line break. Saving adds a CRLF, loading shows it as a trailing
    // newline, and so a second save writes two.
    Station station;
    station.Type(QStringLiteral("On(0)"));
    const QString file = station.File("prog.rcp");
    station.dialogs.files = {file};
    station.Click("cmdSave");
    QCOMPARE(station.dialogs.fileTitles, std::vector<std::string>{"Save RCX Program File"});
    // The first Save has no file yet, so the dialog opens with no default name.
    QCOMPARE(station.dialogs.defaultNames.at(0), QString());
    QVERIFY(station.window->Saved());
    QCOMPARE(station.window->windowTitle(),
             QStringLiteral("Tollemarcher Version 2.0 Module  [prog.rcp]"));
    QCOMPARE(ReadFile(file), std::string("On(0)\r\n"));
    station.dialogs.files = {file};
    station.Click("cmdLoad");
    QCOMPARE(station.EditorBox()->toPlainText(), QStringLiteral("On(0)\n"));
    QVERIFY(station.window->Saved());
    station.Click("cmdSave");  // a second save writes to the same file without a dialog
    QCOMPARE(station.dialogs.fileTitles.size(), size_t(2));
    QCOMPARE(ReadFile(file), std::string("On(0)\r\n\r\n"));
  }

  // The dialogs open where the program is (not where the station was started), and a name
  // typed without an extension is saved as a program file the Load dialog shows.
  void fileDialogsOpenInTheProgramsFolderAndNamesGetTheExtension() {
    Station station;
    // A subfolder of the station folder, so the program's folder and the station's folder differ.
    QVERIFY(QDir(station.folder.path()).mkdir(QStringLiteral("robots")));
    const QString robots = station.File("robots");
    station.Type(QStringLiteral("On(0)"));
    // A name without an extension is saved as a.rcp, and no file named a appears.
    station.dialogs.files = {robots + QStringLiteral("/a")};
    station.Click("cmdSave");
    QCOMPARE(ReadFile(robots + QStringLiteral("/a.rcp")), std::string("On(0)\r\n"));
    QVERIFY(!QFile::exists(robots + QStringLiteral("/a")));
    QCOMPARE(station.window->windowTitle(),
             QStringLiteral("Tollemarcher Version 2.0 Module  [a.rcp]"));
    station.Click("cmdSaveAs");  // cancelled
    station.Click("cmdLoad");    // cancelled: the program has no file now
    station.Click("cmdSaveAs");
    // The first dialog gets no folder. Each later one opens in robots, where the program was
    // saved, even after the cancelled Load left the program without a file.
    QCOMPARE(station.dialogs.fileFolders,
             (std::vector<QString>{QString(), robots, robots, robots}));
    // Save As suggests the program's last name.
    QCOMPARE(station.dialogs.defaultNames.back(), QStringLiteral("a.rcp"));
  }

  void saveOfAnEmptyProgramIsAborted() {
    Station station;
    station.Click("cmdSave");
    station.Click("cmdSaveAs");
    // An empty editor is never saved: each attempt ends in Save aborted, and no file dialog opens.
    QCOMPARE(station.dialogs.Titles(), (std::vector<std::string>{"Save aborted", "Save aborted"}));
    QVERIFY(station.dialogs.fileTitles.empty());
  }

  void failedSaveIsReportedAndTheOldFileIsIntact() {
    Station station;
    const QString file = station.File("prog.rcp");
    WriteFile(file, "Old()\r\n");
    QDir(station.folder.path()).mkdir(QStringLiteral("prog.rcp.tmp"));  // blocks the write
    station.Type(QStringLiteral("New()"));
    // The write fails and the error is shown; Saved stays false and the old file keeps its bytes.
    station.dialogs.files = {file};
    station.Click("cmdSaveAs");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Save Error"});
    QVERIFY(!station.window->Saved());
    QCOMPARE(ReadFile(file), std::string("Old()\r\n"));
  }

  void newAsksOnlyForUnsavedText() {
    Station station;
    // With nothing typed, New asks nothing.
    station.Click("cmdNew");
    QVERIFY(station.dialogs.asked.empty());
    station.Type(QStringLiteral("On(0)"));
    station.dialogs.answers = {MessageAnswer::No};
    // No keeps the text; Yes below clears it and counts as saved.
    station.Click("cmdNew");
    QCOMPARE(station.EditorBox()->toPlainText(), QStringLiteral("On(0)"));
    station.dialogs.answers = {MessageAnswer::Yes};
    station.Click("cmdNew");
    QVERIFY(station.EditorBox()->toPlainText().isEmpty());
    QVERIFY(station.window->Saved());
  }

  void unreadableProgramFilesGiveAClearMessage_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("size");
    // Two unreadable files: one holding a NUL and control bytes, and one of 50 MB made by growing
    // an empty file.
    QTest::newRow("binary") << QByteArray("On(0)\0\x01\x02", 8) << qint64(0);
    QTest::newRow("50 MB") << QByteArray() << qint64(50) * 1024 * 1024;
  }
  void unreadableProgramFilesGiveAClearMessage() {
    QFETCH(QByteArray, content);
    QFETCH(qint64, size);
    Station station;
    const QString file = station.File("odd.rcp");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    // resize grows the file to that size without writing any bytes through the program.
    if (size > 0) out.resize(size);
    out.close();
    station.Type(QStringLiteral("Keep()"));
    // Yes answers Not Saved!, so the load goes ahead and meets the bad file.
    station.dialogs.answers = {MessageAnswer::Yes};
    station.dialogs.files = {file};
    QElapsedTimer timer;
    timer.start();
    station.Click("cmdLoad");
    // The 50 MB row must also be refused within 2 seconds.
    QVERIFY(timer.elapsed() < 2000);
    QCOMPARE(station.dialogs.Titles(), (std::vector<std::string>{"Not Saved!", "Load Error"}));
    QVERIFY(QString::fromStdString(station.dialogs.asked[1].text).endsWith(file));
    QCOMPARE(station.EditorBox()->toPlainText(), QStringLiteral("Keep()"));
    QVERIFY2(station.window->ProgramPath().empty(), "a later Save must not overwrite it");
  }

  void latin1ProgramIsSavedBackInLatin1() {
    Station station;
    const QString file = station.File("old.rcp");
    // The literal is split so that the hex escape ends at df; written as one piece, \xdfe would be
    // read as a single escape.
    WriteFile(file,
              "<Gr\xfc\xdf"
              "e>\r\n");
    station.dialogs.files = {file};
    station.Click("cmdLoad");
    // The two high bytes are shown as Latin-1 characters, and Save writes those same bytes back,
    // plus the added CRLF.
    QCOMPARE(station.EditorBox()->toPlainText(), QStringLiteral("<Gr\u00fc\u00dfe>\n"));
    station.Click("cmdSave");
    QCOMPARE(ReadFile(file), std::string("<Gr\xfc\xdf"
                                         "e>\r\n\r\n"));
  }

  // ---- Check and download ----

  void syntaxCheckShowsTheOkLine() {
    Station station;
    station.Type(QStringLiteral("On(0)"));
    station.Click("cmdSyntax");
    // A clean check prints only this line and shows the results pane.
    QCOMPARE(station.Results(), QStringLiteral("<--------Syntax check OK-------->\n"));
    QVERIFY(station.window->Screen().Results().isVisible());
    // A check opens no progress window.
    QVERIFY(station.window->Screen().Progress() == nullptr);
    QVERIFY2(station.brick.TakeCalls().size() <= 3, "a check sends nothing");
  }

  void syntaxCheckShowsTheErrorsInOrder() {
    Station station;
    // Errors are listed in source order, Bogus1 before Bogus2, and the OK line is absent.
    station.EditorBox()->setPlainText(QStringLiteral("Bogus1\nOn(0)\nBogus2"));
    station.Click("cmdSyntax");
    const QString results = station.Results();
    QVERIFY(results.indexOf(QStringLiteral("Bogus1")) >= 0);
    QVERIFY(results.indexOf(QStringLiteral("Bogus1")) < results.indexOf(QStringLiteral("Bogus2")));
    QVERIFY(!results.contains(QStringLiteral("Syntax check OK")));
  }

  void downloadWithoutABrickShowsTheCommunicationError() {
    Station station;
    // A fake brick that does not answer.
    station.brick.alive = false;
    station.Type(QStringLiteral("On(0)"));
    station.Click("cmdDownloadProgram");
    QCOMPARE(station.dialogs.Titles(), std::vector<std::string>{"Brick Communication Error"});
    QVERIFY(station.window->Screen().Progress() == nullptr);
  }

  void autoSaveSavesBeforeTheDownload() {
    // With auto-save on in these settings, the program is saved through the scripted dialog before
    // the download is tried. The failed download does not undo the save.
    Station station("0,1,0,0,1,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    station.brick.alive = false;
    station.Type(QStringLiteral("On(0)"));
    const QString file = station.File("auto.rcp");
    station.dialogs.files = {file};
    station.Click("cmdDownloadProgram");
    QCOMPARE(ReadFile(file), std::string("On(0)\r\n"));
    QVERIFY(station.window->Saved());
  }

  // A first start has COM1 on the simulated brick, so a download works at once for either kind.
  void downloadPutsTheProgramOnTheSimulatedBrick_data() {
    QTest::addColumn<QString>("config");
    QTest::newRow("first start (CyberMaster)") << QString();
    QTest::newRow("RCX") << QStringLiteral("0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  }
  void downloadPutsTheProgramOnTheSimulatedBrick() {
    QFETCH(QString, config);
    // withLink: the window makes its own link, COM1 on the simulated brick, for both brick kinds.
    Station station(config.toStdString(), /*withLink=*/true);
    station.EditorBox()->setPlainText(
        QStringLiteral("BeginOfTask(0)\nSetVar(3,2,42)\nEndOfTask()\n"));
    station.Click("cmdDownloadProgram");
    QVERIFY2(station.dialogs.asked.empty(),
             station.dialogs.asked.empty() ? "" : station.dialogs.asked[0].title.c_str());
    QVERIFY(station.window->State().gbSendToBrick);
    link::RcxLink& brick = station.window->StationBrick()->Spirit1();
    // Starts task 0 on the simulated brick; variable 3 turning 42 shows the program arrived and
    // runs.
    QVERIFY(brick.StartTask(0));
    // A failed poll gives -1, which never equals 42, so the wait simply goes on.
    QTRY_COMPARE_WITH_TIMEOUT(brick.Poll(0, 3).value_or(-1), int16_t{42}, 5000);
  }

  // The progress window only flashes, so a download that went through says so in one line;
  // one that did not leaves no such line behind.
  void aDownloadThatWentThroughSaysSoInTheStatusBar() {
    Station station("0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n", /*withLink=*/true);
    station.EditorBox()->setPlainText(
        QStringLiteral("BeginOfSub(1)\nPlaySystemSound(1)\nEndOfSub()\n"));
    station.Click("cmdDownloadProgram");
    QVERIFY(station.dialogs.asked.empty());
    // The line names port, kind, a byte count and seconds with one decimal. The byte count must be
    // above zero.
    const QRegularExpression line(
        QStringLiteral("^Downloaded to COM1 \\(RCX\\): ([0-9]+) bytes in [0-9]+\\.[0-9] s$"));
    const QRegularExpressionMatch match = line.match(station.window->StatusPanel(1));
    QVERIFY2(match.hasMatch(), qPrintable(station.window->StatusPanel(1)));
    QVERIFY(match.captured(1).toInt() > 0);

    // A program that does not compile leaves status panel 1 empty, so the earlier success line is
    // gone.
    station.EditorBox()->setPlainText(QStringLiteral("Bogus()\n"));
    station.Click("cmdDownloadProgram");
    QCOMPARE(station.window->StatusPanel(1), QString());
  }

  void progressWindowShowsThePhaseAndTheTransfer() {
    Station station;
    QtScreen& screen = station.window->Screen();
    // The bar stays hidden until SetProgress is called; then 30 of 120 shows as 25, since 30 * 100
    // / 120 = 25.
    screen.ShowProgress("Downloading");
    FrmSendProgress* progress = screen.Progress();
    QVERIFY(progress != nullptr);
    QCOMPARE(progress->windowTitle(), QStringLiteral("Talking to RCX"));
    QCOMPARE(Find<QLabel>(*progress, "lblSend")->text(), QStringLiteral("Downloading"));
    auto* bar = Find<QProgressBar>(*progress, "pbrSend");
    QVERIFY(!bar->isVisible());
    screen.SetProgress(30, 120);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 25);
    screen.CloseProgress();
    // CloseProgress destroys the window, and Progress turns null again.
    QVERIFY(screen.Progress() == nullptr);
  }

  void splashGivesWayOnAKeyPress() {
    FrmSplash splash;
    QSignalSpy finished(&splash, &FrmSplash::Finished);
    splash.show();
    QVERIFY(Find<QTimer>(splash, "tmrHide")->isActive());
    // The splash would hide itself after 4000 ms. A key press ends it at once with a single
    // Finished.
    QCOMPARE(Find<QTimer>(splash, "tmrHide")->interval(), 4000);
    QTest::keyClick(&splash, Qt::Key_Space);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!splash.isVisible());
  }

  // ---- Colouring and hints ----

  // Empty colour entries (a first start) stand for the colours the Syntax Color window shows.
  void colourButtonColoursCommentsAndEachDirectiveLine_data() {
    QTest::addColumn<QString>("config");
    QTest::newRow("colours chosen") << QStringLiteral(
        "0,0,0,0,0,0,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n");
    QTest::newRow("first start") << QString();
  }
  void colourButtonColoursCommentsAndEachDirectiveLine() {
    QFETCH(QString, config);
    Station station(config.toStdString());
    QTextEdit* editor = station.EditorBox();
    // Offsets used below: 0 is in <c>, 3 is the O of On, 9 and 26 are the # of each #DEFINE line,
    // 22 is the first slash of //x, and 39 is the # of #include.
    editor->setPlainText(QStringLiteral("<c>On(0)\n#DEFINE(A,1)\n//x\n#DEFINE(A,1)\n#include(f)"));
    station.Click("cmdComment");
    const QColor green(0, 128, 0), blue(0, 0, 255), purple(128, 0, 128), black(0, 0, 0);
    // Both rows expect the same colours, so the chosen entries and the empty first-start entries
    // give green comments, blue defines, purple includes and black text.
    QCOMPARE(ColorAt(editor, 0), green);
    QCOMPARE(ColorAt(editor, 3), black);
    QCOMPARE(ColorAt(editor, 9), blue);
    QCOMPARE(ColorAt(editor, 22), green);
    QCOMPARE(ColorAt(editor, 26), blue);  // the second identical line has its own colour
    QCOMPARE(ColorAt(editor, 39), purple);
  }

  // What the Syntax Color window shows for empty entries is what they mean; RCX.CFG keeps them
  // empty until colours are chosen there.
  void emptyColourEntriesAreShownAndStayEmpty() {
    Station station;
    station.Click("cmdColorSettings");
    auto* window = Find<QWidget>(*station.window, "frmColorSyntax");
    for (const char* label : {"lblComment", "lblDefine", "lblInclude", "lblText"}) {
      QTest::mouseClick(Find<QLabel>(*window, label), Qt::LeftButton);  // each dialog cancelled
    }
    // The colours offered first are those the editor uses for empty entries: comment, define,
    // include, text.
    QCOMPARE(station.dialogs.colorInitials,
             (std::vector<QColor>{QColor(0, 128, 0), QColor(0, 0, 255), QColor(128, 0, 128),
                                  QColor(0, 0, 0)}));
    QTest::mouseClick(Find<QPushButton>(*window, "cmdCancel"), Qt::LeftButton);
    station.Click("cmdExit");
    // After Cancel, with no colour chosen, RCX.CFG keeps its entries empty and matches kSample.
    QCOMPARE(ReadFile(station.File("RCX.CFG")), std::string(kSample));
  }

  void enterRecoloursWhatChangedWithLiveColouring() {
    // Live colouring on, with colours chosen.
    Station station(
        "0,0,0,1,0,0,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n");
    station.Type(QStringLiteral("On(0) //x"));
    QTest::keyClick(station.EditorBox(), Qt::Key_Return);
    // After Enter, position 7 (in //x) is comment green and 0 (the O of On) stays black.
    QCOMPARE(ColorAt(station.EditorBox(), 7), QColor(0, 128, 0));
    QCOMPARE(ColorAt(station.EditorBox(), 0), QColor(0, 0, 0));
    QVERIFY2(!station.window->Saved(), "typing is a change");
    // A line coloured before and edited since is coloured afresh on the next Enter.
    QTest::keyClick(station.EditorBox(), Qt::Key_Up);
    QTest::keyClick(station.EditorBox(), Qt::Key_Home);
    station.Type(QStringLiteral("<a>"));
    QTest::keyClick(station.EditorBox(), Qt::Key_Return);
    QCOMPARE(ColorAt(station.EditorBox(), 1), QColor(0, 128, 0));
    QCOMPARE(ColorAt(station.EditorBox(), 3), QColor(0, 0, 0));
  }

  // Colouring is not an edit: every Ctrl+Z takes back typed text, none only a colour, and
  // redoing it all brings the coloured text back.
  void colouringMakesNoUndoSteps_data() {
    QTest::addColumn<bool>("colourButton");
    QTest::newRow("live colouring on Enter") << false;
    QTest::newRow("the Color button") << true;
  }
  void colouringMakesNoUndoSteps() {
    QFETCH(bool, colourButton);
    Station station(
        "0,0,0,1,0,0,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n");
    QTextEdit* editor = station.EditorBox();
    QVERIFY2(!editor->document()->isUndoAvailable(), "start-up colours are no edit");
    station.Type(QStringLiteral("On(0) //x"));
    QTest::keyClick(editor, Qt::Key_Return);
    station.Type(QStringLiteral("<c>Off(0)"));
    // In one row the button colours before Enter; in the other, live colouring on Enter alone does
    // it.
    if (colourButton) station.Click("cmdComment");
    QTest::keyClick(editor, Qt::Key_Return);
    const QString typed = editor->toPlainText();
    QCOMPARE(ColorAt(editor, 7), QColor(0, 128, 0));
    std::vector<QString> texts{typed};
    // Undoes until nothing is left, checking that each step changed the text; a step that changed
    // only colours fails. The cap of 20 ends a loop that never runs out.
    while (editor->document()->isUndoAvailable()) {
      QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
      QVERIFY2(editor->toPlainText() != texts.back(),
               qPrintable(QStringLiteral("undo %1 changed only colours").arg(texts.size())));
      texts.push_back(editor->toPlainText());
      QVERIFY(texts.size() < 20);
    }
    QCOMPARE(texts.back(), QString());
    // Redoes back through each recorded text in reverse, ending at the typed text with its colour.
    for (size_t step = texts.size() - 1; step > 0; --step) {
      QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(editor->toPlainText(), texts[step - 1]);
    }
    QVERIFY(!editor->document()->isRedoAvailable());
    QCOMPARE(ColorAt(editor, 7), QColor(0, 128, 0));
  }

  void contextMenuUndoPassesOverColouringToo() {
    Station station(
        "0,0,0,0,0,0,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n");
    station.Type(QStringLiteral("On(0) //x"));
    station.Click("cmdComment");
    auto trigger = [&station](const char* name) {
      // The unique_ptr deletes the menu after each trigger.
      std::unique_ptr<QMenu> menu(station.Editor()->EditMenu(QPoint(1, 1)));
      auto* action = menu->findChild<QAction*>(QString::fromLatin1(name));
      QVERIFY(action != nullptr && action->isEnabled());
      action->trigger();
    };
    // One undo empties the editor, so the button's colouring added no step of its own.
    trigger("edit-undo");
    QCOMPARE(station.EditorBox()->toPlainText(), QString());
    trigger("edit-redo");
    QCOMPARE(station.EditorBox()->toPlainText(), QStringLiteral("On(0) //x"));
    QCOMPARE(ColorAt(station.EditorBox(), 7), QColor(0, 128, 0));
  }

  void loadWithLiveColouringLeavesNothingToUndo() {
    Station station(
        "0,0,0,1,0,0,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n");
    const QString file = station.File("prog.rcp");
    WriteFile(file, "On(0) //x\r\n<c>Off(0)\r\n");
    station.dialogs.files = {file};
    station.Click("cmdLoad");
    QCOMPARE(ColorAt(station.EditorBox(), 7), QColor(0, 128, 0));
    // A loaded file is coloured yet leaves nothing to undo and counts as saved.
    QVERIFY(!station.EditorBox()->document()->isUndoAvailable());
    QVERIFY(station.window->Saved());
  }

  void statusBarShowsTheLineAndTheSyntaxTemplate() {
    Station station;
    station.Type(QStringLiteral("On(0)"));
    QTest::keyClick(station.EditorBox(), Qt::Key_Return);
    QCOMPARE(station.window->StatusPanel(5), QStringLiteral("Ln:2"));
    station.Type(QStringLiteral("SetVar(1,2,3)"));
    QTest::keyClick(station.EditorBox(), Qt::Key_Left);
    QCOMPARE(station.window->StatusPanel(1), QStringLiteral("Format: SetVar(VarNo,Source,Number)"));
    QTest::keyClick(station.EditorBox(), Qt::Key_Up);
    QCOMPARE(station.window->StatusPanel(1), QString());
    QCOMPARE(station.window->StatusPanel(5), QStringLiteral("Ln:1"));
  }

  void tabGoesIntoTheProgram() {
    Station station;
    station.EditorBox()->setFocus();
    QTest::keyClick(station.EditorBox(), Qt::Key_Tab);
    // Tab inserts a tab character instead of moving focus to the next control.
    QCOMPARE(station.EditorBox()->toPlainText(), QStringLiteral("\t"));
  }

  void colourSettingsOkStoresTheColoursCancelKeepsThem() {
    Station station;
    station.Click("cmdColorSettings");
    auto* window = Find<QWidget>(*station.window, "frmColorSyntax");
    QCOMPARE(window->windowTitle(), QStringLiteral("Syntax Color"));
    // The first colour dialog returns red; the second returns nullopt, a cancel.
    station.dialogs.colors = {QColor(255, 0, 0), std::nullopt};
    QTest::mouseClick(Find<QLabel>(*window, "lblComment"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>(*window, "lblError"), Qt::LeftButton);  // cancelled
    QTest::mouseClick(Find<QPushButton>(*window, "cmdOk"), Qt::LeftButton);
    QCOMPARE(station.window->Settings().gsColors[kColorComment], std::string("255"));
    QCOMPARE(station.window->Settings().gsColors[kColorError], std::string("255"));
    QCOMPARE(station.window->Settings().gsColors[kColorBackground], std::string("16777215"));
    const auto before = station.window->Settings();
    station.Click("cmdColorSettings");
    // A second Syntax Color window is a new child with the same name; last() takes the newest.
    auto* second = station.window->findChildren<QWidget*>(QStringLiteral("frmColorSyntax")).last();
    station.dialogs.colors = {QColor(1, 2, 3)};
    QTest::mouseClick(Find<QLabel>(*second, "lblText"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(*second, "cmdCancel"), Qt::LeftButton);
    // Cancel discards the colour picked in this window, so the settings equal the copy taken
    // before.
    QCOMPARE(station.window->Settings(), before);
  }
};

}  // namespace
}  // namespace tolle

// Builds a main that creates the QApplication and runs each private slot, once per data row where
// a _data slot exists.
QTEST_MAIN(tolle::FrmMainTest)
#include "frm_main_test.moc"
