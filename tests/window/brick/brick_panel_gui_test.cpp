// The main window's brick panel and the brick settings window, driven as a user would against
// the in-process simulated brick: battery, version, firmware download (to 100%, then
// DownloadDone; cancelled part-way, then again), unlock and the settings window, each also with
// the brick absent. Boxes and the file dialog are answered through the scripted service.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "brick/link/fault_transport.h"
#include "brick/link/pbbrick.h"
#include "brick/link/sim_transport.h"
#include "window/brick/frm_brick_settings.h"
#include "window/find_widget.h"
#include "window/frm_main.h"
#include "window/frm_send_progress.h"
#include "window/qt_screen.h"
#include "window/scripted_dialogs.h"

namespace tolle {
namespace {

using testing::ScriptedDialogs;

using testing::Find;

// The brick link needs its screen before the window exists: this one hands everything on to
// the window's screen once it is there, and lets a test look at the progress reports.
class ForwardingScreen : public ScreenPort {
 public:
  // Every override below goes through this pointer without a check, so it has to be set (Bench
  // does it once the window exists) before the link makes its first screen call.
  ScreenPort* to = nullptr;
  // Called after the report has gone on to the window, so a test reading the progress form from
  // here sees the values just reported.
  std::function<void(int64_t, int64_t)> onProgress;

  void ClearResults() override { to->ClearResults(); }
  void AppendResults(std::string_view text, bool isError) override {
    to->AppendResults(text, isError);
  }
  bool ResultsEmpty() const override { return to->ResultsEmpty(); }
  MessageAnswer MessageBox(std::string_view title, std::string_view text, MessageIcon icon,
                           MessageButtons buttons) override {
    return to->MessageBox(title, text, icon, buttons);
  }
  void DoEvents() override { to->DoEvents(); }
  uint32_t TickCount() override { return to->TickCount(); }
  void Pause(uint32_t ms) override { to->Pause(ms); }
  void ShowProgress(std::string_view phase) override { to->ShowProgress(phase); }
  void SetProgress(int64_t done, int64_t total) override {
    to->SetProgress(done, total);
    // Forwarding comes first so the window's progress widgets already show `done` and `total` when
    // the test hook looks at them.
    if (onProgress) onProgress(done, total);
  }
  void CloseProgress() override { to->CloseProgress(); }
  void ShowPollResult(int16_t value) override { to->ShowPollResult(value); }
  void ShowDatalog(const std::vector<DatalogEntry>& entries) override { to->ShowDatalog(entries); }
  void ShowMemMap(const std::vector<int16_t>& map) override { to->ShowMemMap(map); }
  void ShowStatistics(const RetransmitStats& stats, bool shortTerm) override {
    to->ShowStatistics(stats, shortTerm);
  }
  bool StartProgram(const std::string& path) override { return to->StartProgram(path); }
};

// Contents written to RCX.CFG; the two strings differ only in their second field, and the firmware
// test below shows the station takes kCyber as the Cybermaster system and refuses RCX-only
// commands with it.
constexpr const char* kRcx = "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
constexpr const char* kCyber = "0,0,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// A firmware image of `size` bytes at 0x8000 as S-records.
std::string WriteFirmware(const QTemporaryDir& folder, size_t size) {
  // The file is closed when `out` goes out of scope at the return, so the caller can open the path
  // at once.
  const std::string path = folder.filePath(QStringLiteral("firmware.srec")).toStdString();
  std::ofstream out(path);
  // One S1 record per 16 data bytes, the last one shorter: 1000 bytes give 62 full records and one
  // of 8.
  for (size_t at = 0; at < size; at += 16) {
    const size_t n = std::min<size_t>(16, size - at);
    const unsigned address = 0x8000 + static_cast<unsigned>(at);
    // The count byte is n + 3 (two address bytes and the checksum byte), and the sum starts with
    // it and both address bytes; for a full record at 0x8000 that is 0x13 + 0x80 + 0x00 = 0x93
    // before the data.
    unsigned sum = static_cast<unsigned>(n + 3) + (address >> 8) + (address & 0xFF);
    char field[8];
    std::snprintf(field, sizeof field, "%02X%04X", static_cast<unsigned>(n + 3), address);
    out << "S1" << field;
    for (size_t i = 0; i < n; ++i) {
      // Each data byte is its offset times 13 plus 1, taken modulo 256, so the image is known,
      // varies and does not depend on the record length.
      const unsigned byte = static_cast<unsigned>((at + i) * 13 + 1) & 0xFF;
      sum += byte;
      std::snprintf(field, sizeof field, "%02X", byte);
      out << field;
    }
    // The checksum is the ones' complement of the low byte of the sum.
    std::snprintf(field, sizeof field, "%02X", ~sum & 0xFF);
    out << field << "\n";
  }
  // The end record with start address 0x8000: count 03 plus 80 and 00 sums to 0x83, whose
  // complement is the 7C written here.
  out << "S9038000"
      << "7C\n";
  return path;
}

// A station whose link runs over the simulated brick (instant mode, line timing on), or over
// a line on which the brick has gone (absent).
struct Bench {
  // Members are built in declaration order before this body runs, so folder, dialogs and sim
  // already exist here; the config file is written before the window is made from the same folder.
  explicit Bench(const char* config, bool absent = false, sim::SimOptions options = Realistic())
      : sim(options) {
    std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
        << config;
    // A line that vanishes after its first byte; the FaultTransport is always built but only used
    // when `absent` is true.
    link::FaultPlan gone;
    gone.vanishAfterBytes = 1;
    fault = std::make_unique<link::FaultTransport>(sim, gone);
    // The casts give both branches of the conditional the common type Transport&, so the link
    // holds whichever one was chosen.
    brick = std::make_unique<link::PBBRICK>(screen, absent ? static_cast<link::Transport&>(*fault)
                                                           : static_cast<link::Transport&>(sim));
    window =
        std::make_unique<FrmMain>(Paths(folder.path().toStdString()), dialogs, &brick->Spirit1());
    // The link has held `screen` since its construction; only from here do its calls reach a real
    // screen.
    screen.to = &window->Screen();
    window->show();
  }
  // With timing realism on, sim.NowMicros advances with the line time of each exchange, which the
  // absent-brick test measures.
  static sim::SimOptions Realistic() {
    sim::SimOptions options;
    options.timingRealism = true;
    return options;
  }
  void Click(const char* name) {
    QTest::mouseClick(Find<QPushButton>(*window, name), Qt::LeftButton);
  }
  QString FirmwareLabel() { return Find<QLabel>(*window, "lblFirmVers")->text(); }
  // Looked up by object name each time, so it returns null once the settings window has gone.
  FrmBrickSettings* Settings() { return window->findChild<FrmBrickSettings*>("frmBrickSettings"); }

  // Order matters: members are built top to bottom and destroyed in reverse, so the window goes
  // before the link, and the link before the screen and transports it uses.
  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  link::SimTransport sim;
  std::unique_ptr<link::FaultTransport> fault;
  ForwardingScreen screen;
  std::unique_ptr<link::PBBRICK> brick;
  std::unique_ptr<FrmMain> window;
};

// Line time the presence check may take before it gives up: its attempts, each the time of a
// ping and its reply on the line plus the reply margin.
int64_t PresenceCheckBudget() {
  // Default link options; each attempt (immediateRetries + 1 of them) may take the ping-and-reply
  // time plus the reply margin, e.g. with 2 retries and a 50 000 µs margin, 3 × 150 000 = 450 000
  // µs.
  const link::LinkOptions options;
  return (options.immediateRetries + 1) * (options.replyMarginMicros + 100'000);
}

// Each private slot is one test; every test makes its own Bench, so folders, simulated bricks and
// windows are never shared between tests.
class BrickPanelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The battery gauge and the shared state both take the simulated reading unchanged, and the
  // version label is built from what the simulated brick reports.
  void batteryAndVersionShowWhatTheBrickSays() {
    Bench bench(kRcx);
    auto* battery = Find<QPushButton>(*bench.window, "cmdCheckBatteryStatus");
    QVERIFY(battery->isEnabled());
    QCOMPARE(battery->toolTip(), QStringLiteral("Check the current battery level on the RCX"));
    QCOMPARE(Find<QPushButton>(*bench.window, "cmdCurVer")->text(), QStringLiteral("Current Ver."));
    bench.sim.Brick().SetBatteryMillivolts(8123);
    bench.Click("cmdCheckBatteryStatus");
    QCOMPARE(Find<QProgressBar>(*bench.window, "pbrBatteryLevel")->value(), 8123);
    QCOMPARE(bench.window->State().giBatteryLevel, int16_t{8123});
    bench.Click("cmdCurVer");
    QCOMPARE(bench.FirmwareLabel(), QStringLiteral("ROM 3.01 / firmware 3.09"));
    QVERIFY(bench.dialogs.asked.empty());

    // A reading of 0 is a failed check: the box, and the gauge keeps its value.
    bench.sim.Brick().SetBatteryMillivolts(0);
    bench.Click("cmdCheckBatteryStatus");
    QCOMPARE(bench.dialogs.Titles(), std::vector<std::string>{"Brick Error"});
    QCOMPARE(bench.dialogs.asked[0].text,
             std::string("Brick could not be communicated with to check battery status."));
    QCOMPARE(Find<QProgressBar>(*bench.window, "pbrBatteryLevel")->value(), 8123);
  }

  // Every action reports an absent brick with its own box after the one presence check, and
  // sends nothing else.
  void anAbsentBrickIsReportedByEachAction_data() {
    // Rows give a button's object name, the box title it should raise and the start of the box
    // text; the download and unlock rows name the RCX, the others the brick.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    const QString brick = QStringLiteral("Brick cannot be located!  Make sure");
    const QString rcx = QStringLiteral("RCX cannot be located!  Make sure");
    QTest::newRow("battery") << "cmdCheckBatteryStatus"
                             << "Brick Communication Error" << brick;
    QTest::newRow("version") << "cmdCurVer"
                             << "Brick Communication Error" << brick;
    QTest::newRow("download") << "cmdDownloadFirmware"
                              << "RCX Communication Error" << rcx;
    QTest::newRow("unlock") << "cmdFirmwareUnlock"
                            << "RCX Communication Error" << rcx;
    QTest::newRow("settings") << "cmdBrickSettings"
                              << "Brick Communication Error" << brick;
  }
  void anAbsentBrickIsReportedByEachAction() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    // The brick's line is gone after one byte, so the presence check gets no reply.
    Bench bench(kRcx, /*absent=*/true);
    // The download row first asks for a file, so one is queued to let it get as far as the brick.
    bench.dialogs.files = {QString::fromStdString(WriteFirmware(bench.folder, 64))};
    // Simulated line time, not the wall clock, so the budget holds however fast the test machine
    // is.
    const int64_t before = bench.sim.NowMicros();
    bench.Click(button.toLatin1().constData());
    const int64_t took = bench.sim.NowMicros() - before;
    // On failure the message shows the measured microseconds.
    QVERIFY2(took <= PresenceCheckBudget(), qPrintable(QString::number(took)));
    QCOMPARE(bench.dialogs.asked.size(), size_t{1});
    QCOMPARE(QString::fromStdString(bench.dialogs.asked[0].title), title);
    QVERIFY(QString::fromStdString(bench.dialogs.asked[0].text).startsWith(firstLine));
    QCOMPARE(bench.dialogs.asked[0].icon, MessageIcon::Exclamation);
    QVERIFY(bench.window->Screen().Progress() == nullptr);
    // For the settings row the box also says the settings are aborted, and QTRY_VERIFY keeps the
    // event loop running until the settings window is gone or the wait times out.
    if (button == QStringLiteral("cmdBrickSettings")) {
      QVERIFY(bench.dialogs.asked[0].text.ends_with("Brick Settings will be\r\naborted."));
      QTRY_VERIFY(bench.Settings() == nullptr);
    }
    // The failed action leaves its button usable again.
    QVERIFY(Find<QPushButton>(*bench.window, button.toLatin1().constData())->isEnabled());
  }

  void firmwareDownloadReachesAllBytesThenDownloadDone() {
    // The simulated brick starts with only its ROM, so FirmwareRunning afterwards shows the
    // download installed firmware.
    sim::SimOptions romOnly = Bench::Realistic();
    romOnly.firmwarePresent = false;
    Bench bench(kRcx, false, romOnly);
    const std::string file = WriteFirmware(bench.folder, 1000);
    bench.dialogs.files = {QString::fromStdString(file)};
    int lastPercent = -1;
    QString lastTransfer;
    bool cancelShown = false;
    // Runs on each progress report and keeps the last values shown, so the checks after the click
    // see the final state of the form.
    bench.screen.onProgress = [&](int64_t, int64_t) {
      FrmSendProgress* progress = bench.window->Screen().Progress();
      QVERIFY(progress != nullptr);
      QCOMPARE(Find<QLabel>(*progress, "lblSend")->text(), QStringLiteral("Download firmware..."));
      lastPercent = Find<QProgressBar>(*progress, "pbrSend")->value();
      lastTransfer = Find<QLabel>(*progress, "lblTransfer")->text();
      cancelShown = Find<QPushButton>(*progress, "cmdCancel")->isVisible();
    };
    // The click returns only when the whole download has ended, which the checks right after rely
    // on.
    bench.Click("cmdDownloadFirmware");
    QCOMPARE(bench.dialogs.fileTitles, std::vector<std::string>{"Get RCX Firmware File"});
    QCOMPARE(lastPercent, 100);
    QCOMPARE(lastTransfer, QStringLiteral("1000 of 1000 bytes sent"));
    QVERIFY(cancelShown);
    QVERIFY(bench.window->Screen().Progress() == nullptr);
    // DownloadDone(0): system sound 2 on the brick, nothing shown.
    QVERIFY(bench.dialogs.asked.empty());
    // The last sound the simulated brick played is system sound 2.
    QCOMPARE(int{bench.sim.Brick().State().sounds.back().sound}, 2);
    QVERIFY(bench.sim.Brick().FirmwareRunning());

    // With firmware now running, unlock answers with an information box rather than an error.
    bench.Click("cmdFirmwareUnlock");
    QCOMPARE(bench.dialogs.Titles(), std::vector<std::string>{"Firmware D/L Results"});
    QCOMPARE(bench.dialogs.asked[0].text, std::string("Just a bit off the block!"));
    QCOMPARE(bench.dialogs.asked[0].icon, MessageIcon::Information);
  }

  void firmwareDownloadTellsTheTimeLeftOnTheWay() {
    Bench bench(kRcx);
    // 2000 bytes give at least three progress reports, so a report after the first can carry a
    // time estimate.
    bench.dialogs.files = {QString::fromStdString(WriteFirmware(bench.folder, 2000))};
    QStringList texts;
    bench.screen.onProgress = [&](int64_t, int64_t) {
      // Each report comes while the progress form is open, which the previous test checks on every
      // report.
      texts << Find<QLabel>(*bench.window->Screen().Progress(), "lblTransfer")->text();
    };
    bench.Click("cmdDownloadFirmware");
    QVERIFY(texts.size() >= 3);
    QVERIFY2(texts[0].endsWith(QStringLiteral("of 2000 bytes sent")), qPrintable(texts[0]));
    // The real clock runs while the simulated line does not, so only the form is certain.
    QVERIFY2(texts[1].contains(QRegularExpression(
                 QStringLiteral("^\\d+ of 2000 bytes sent(, about \\d+:\\d\\d left)?$"))),
             qPrintable(texts[1]));
  }

  void cancelPartWayLeavesTheRomThenADownloadWorksAgain() {
    Bench bench(kRcx);
    const QString file = QString::fromStdString(WriteFirmware(bench.folder, 1500));
    // One file for each of the two downloads, since each takes a file from the queue.
    bench.dialogs.files = {file, file};
    int64_t stoppedAt = 0;
    bench.screen.onProgress = [&](int64_t done, int64_t) {
      // Only the first report at or past 400 bytes cancels; `stoppedAt` stops later reports from
      // clicking again.
      if (stoppedAt == 0 && done >= 400) {
        stoppedAt = done;
        // The panel is closed to other clicks while the link is taken, and the station knows
        // a download holds the link.
        QVERIFY(!Find<QPushButton>(*bench.window, "cmdCheckBatteryStatus")->isEnabled());
        QVERIFY(bench.window->Downloading());
        // Cancel is clicked from inside the progress report, that is in the middle of the
        // transfer.
        QTest::mouseClick(Find<QPushButton>(*bench.window->Screen().Progress(), "cmdCancel"),
                          Qt::LeftButton);
      }
    };
    bench.Click("cmdDownloadFirmware");
    // The transfer stopped after the cancel point and before the end of the image.
    QVERIFY(stoppedAt >= 400 && stoppedAt < 1500);
    QCOMPARE(bench.dialogs.Titles(), std::vector<std::string>{"Firmware Download Cancelled"});
    QVERIFY(bench.dialogs.asked[0].text.find("only its ROM") != std::string::npos);
    QVERIFY(bench.window->Screen().Progress() == nullptr);
    QVERIFY(!bench.sim.Brick().FirmwareRunning());
    // After the cancel the label shows the brick left with its ROM and no firmware.
    QCOMPARE(bench.FirmwareLabel(), QStringLiteral("ROM 3.01 / no firmware"));
    QVERIFY(Find<QPushButton>(*bench.window, "cmdDownloadFirmware")->isEnabled());
    QVERIFY(!bench.window->Downloading());

    // Without the old boxes and the cancelling hook, the second download runs to the end
    // unhindered.
    bench.dialogs.asked.clear();
    bench.screen.onProgress = nullptr;
    bench.Click("cmdDownloadFirmware");
    QVERIFY(bench.dialogs.asked.empty());
    QVERIFY(bench.sim.Brick().FirmwareRunning());
    QCOMPARE(int{bench.sim.Brick().State().sounds.back().sound}, 2);
  }

  // A transfer that breaks off: DownloadDone's "Error: " box with its digit, then the window's.
  void aTransferThatBreaksOffIsReportedTwice() {
    // This test builds its own link and window over a line that vanishes after 900 bytes; the
    // bench's own window stays alive alongside them.
    Bench bench(kRcx);
    link::FaultPlan plan;
    plan.vanishAfterBytes = 900;  // inside the image blocks
    link::FaultTransport vanishing(bench.sim, plan);
    link::PBBRICK brick(bench.screen, vanishing);
    FrmMain window(Paths(bench.folder.path().toStdString()), bench.dialogs, &brick.Spirit1());
    // The bench's screen now forwards to the local window, so boxes and progress from this link
    // land there.
    bench.screen.to = &window.Screen();
    bench.dialogs.files = {QString::fromStdString(WriteFirmware(bench.folder, 1500))};
    QTest::mouseClick(Find<QPushButton>(window, "cmdDownloadFirmware"), Qt::LeftButton);
    // Two boxes: the "Error: 1" one titled Tollemarcher first, then the window's own "RCX Error".
    QCOMPARE(bench.dialogs.Titles(), (std::vector<std::string>{"Tollemarcher", "RCX Error"}));
    QCOMPARE(bench.dialogs.asked[0].text, std::string("Error: 1"));
    QCOMPARE(bench.dialogs.asked[1].text,
             std::string("Firmware could not be downloaded.\r\n"
                         "Make sure RCX is on and within range of IR tower."));
    QVERIFY(window.Screen().Progress() == nullptr);
    // The local window and link are destroyed at the end of this function, before the bench, so
    // the forwarding screen is pointed back at a window that outlives them.
    bench.screen.to = &bench.window->Screen();
  }

  void firmwareDownloadIsForTheRcxOnlyAndNeedsAFirmwareFile() {
    Bench cyber(kCyber);
    // With the Cybermaster config the download is refused before any file dialog is shown.
    cyber.Click("cmdDownloadFirmware");
    QVERIFY(cyber.dialogs.fileTitles.empty());
    QCOMPARE(cyber.dialogs.Titles(), std::vector<std::string>{"Communication Error"});
    QCOMPARE(cyber.dialogs.asked[0].text,
             std::string("This command is not valid for the Cybermaster system!"));

    Bench rcx(kRcx);
    // The request count taken here shows later that nothing reached the brick.
    const uint64_t before = rcx.sim.Brick().RequestsHandled();
    rcx.Click("cmdDownloadFirmware");  // no file queued: the dialog is cancelled
    QCOMPARE(rcx.dialogs.fileTitles.size(), size_t{1});
    QVERIFY(rcx.dialogs.asked.empty());

    // A file that is no firmware image is told as such, before the brick is asked anything.
    const QString junk = rcx.folder.filePath(QStringLiteral("notes.txt"));
    std::ofstream(junk.toStdString()) << "not firmware\n";
    rcx.dialogs.files = {junk};
    rcx.Click("cmdDownloadFirmware");
    QCOMPARE(rcx.dialogs.Titles(), std::vector<std::string>{"Firmware File Error"});
    QVERIFY(rcx.window->Screen().Progress() == nullptr);
    // The junk file was refused without a single request to the brick.
    QCOMPARE(rcx.sim.Brick().RequestsHandled(), before);
  }

  void brickSettingsShowTheClockCheckTheEntriesAndSendThem() {
    Bench bench(kRcx);
    // The clock is set through the link directly, before the settings window opens, so the
    // window's reading can be checked.
    QVERIFY(bench.brick->Spirit1().SetWatch(9, 30));
    bench.Click("cmdBrickSettings");
    FrmBrickSettings* settings = bench.Settings();
    QVERIFY(settings != nullptr && settings->isVisible());
    QCOMPARE(settings->windowTitle(), QStringLiteral("Brick Settings"));
    QCOMPARE(Find<QLabel>(*settings, "lblCurrentTime")->text(), QStringLiteral("0930"));
    QVERIFY(Find<QRadioButton>(*settings, "optInfrared_0")->isChecked());
    auto* time = Find<QLineEdit>(*settings, "txtNewTime");
    auto* minutes = Find<QLineEdit>(*settings, "txtMinutes");
    // Typed keys, not setText, so the field's input filtering is exercised.
    QTest::keyClicks(time, QStringLiteral("2x3:6-0"));
    QCOMPARE(time->text(), QStringLiteral("2360"));  // only digits are taken
    QTest::keyClicks(minutes, QStringLiteral("10"));
    QTest::mouseClick(Find<QPushButton>(*settings, "cmdSet"), Qt::LeftButton);
    // 2360, with 60 in its last two digits, is refused when Set is clicked.
    QCOMPARE(bench.dialogs.Titles(), std::vector<std::string>{"Entry Error"});
    QCOMPARE(bench.dialogs.asked[0].text,
             std::string("Invalid time entered for new On-Board time!"));
    // A refused entry leaves the settings window open for correction.
    QVERIFY(settings->isVisible());

    bench.dialogs.asked.clear();
    time->setText(QStringLiteral("0000"));
    minutes->setText(QStringLiteral("0"));
    QTest::mouseClick(Find<QPushButton>(*settings, "cmdSet"), Qt::LeftButton);
    QVERIFY(bench.dialogs.asked.empty());
    // A valid entry closes the window without any box.
    QTRY_VERIFY(bench.Settings() == nullptr);
    const sim::BrickState& state = bench.sim.Brick().State();
    // value_or(-1) turns a failed poll into a failed compare instead of an empty optional.
    QCOMPARE(bench.brick->Spirit1().Poll(14, 0).value_or(-1), int16_t{0});
    QCOMPARE(int{state.irPower}, 0);  // "Short" is the short range
    QCOMPARE(int{state.powerDownMinutes}, 0);
  }

  void brickSettingsPowerOffAbove255AndCancel() {
    // The sixth field is 1 here, where kRcx has 0, and the window opens with optInfrared_1 checked
    // instead of optInfrared_0.
    Bench bench("0,1,0,0,0,1,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    bench.Click("cmdBrickSettings");
    FrmBrickSettings* settings = bench.Settings();
    QVERIFY(settings != nullptr);
    QVERIFY(Find<QRadioButton>(*settings, "optInfrared_1")->isChecked());
    auto* minutes = Find<QLineEdit>(*settings, "txtMinutes");
    minutes->setText(QStringLiteral("300"));
    // setText does not emit editingFinished, so the signal is sent by hand to run the check a user
    // gets on leaving the field; 300 is above 255.
    Q_EMIT minutes->editingFinished();  // leaving the box
    QCOMPARE(bench.dialogs.Titles(), std::vector<std::string>{"Invalid Time Values"});
    Find<QLineEdit>(*settings, "txtNewTime")->setText(QStringLiteral("1200"));
    // The minutes field still holds 300, so Set raises another box.
    QTest::mouseClick(Find<QPushButton>(*settings, "cmdSet"), Qt::LeftButton);
    QCOMPARE(bench.dialogs.asked.back().text,
             std::string("Invalid value for Automatic Power Off entered!"));
    // Cancel sends nothing to the brick, which the unchanged request count shows.
    const uint64_t before = bench.sim.Brick().RequestsHandled();
    QTest::mouseClick(Find<QPushButton>(*settings, "cmdCancel"), Qt::LeftButton);
    QTRY_VERIFY(bench.Settings() == nullptr);
    QCOMPARE(bench.sim.Brick().RequestsHandled(), before);
  }

  void brickSettingsOfACyberMasterSetThePowerOffTimeOnly() {
    sim::SimOptions cyber = Bench::Realistic();
    // Both the simulated brick and the config are Cybermaster ones.
    cyber.kind = protocol::BrickKind::kCyberMaster;
    Bench bench(kCyber, false, cyber);
    bench.Click("cmdBrickSettings");
    FrmBrickSettings* settings = bench.Settings();
    QVERIFY(settings != nullptr);
    // The clock reads N/A and the time and infrared controls are disabled, so only the power-off
    // minutes can be set.
    QCOMPARE(Find<QLabel>(*settings, "lblCurrentTime")->text(), QStringLiteral("N/A"));
    QVERIFY(!Find<QLineEdit>(*settings, "txtNewTime")->isEnabled());
    QVERIFY(!Find<QRadioButton>(*settings, "optInfrared_0")->isEnabled());
    QVERIFY(!Find<QRadioButton>(*settings, "optInfrared_1")->isEnabled());
    Find<QLineEdit>(*settings, "txtMinutes")->setText(QStringLiteral("7"));
    QTest::mouseClick(Find<QPushButton>(*settings, "cmdSet"), Qt::LeftButton);
    // The ternary keeps the failure message from indexing an empty box list.
    QVERIFY2(bench.dialogs.asked.empty(),
             bench.dialogs.asked.empty() ? "" : bench.dialogs.asked[0].text.c_str());
    QTRY_VERIFY(bench.Settings() == nullptr);
    QCOMPARE(int{bench.sim.Brick().State().powerDownMinutes}, 7);
  }
};

}  // namespace
}  // namespace tolle

// QTEST_MAIN provides main and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tolle::BrickPanelTest)
#include "brick_panel_gui_test.moc"
