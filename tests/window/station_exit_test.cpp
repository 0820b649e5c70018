// Exit ends the program, also when it is chosen while a download is talking to the brick. The
// station runs in a child process (a death test), since ending the program is the point.
#include "app/station_exit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>

#include "scripted_dialogs.h"
#include "support/temp_folder.h"
#include "window/frm_main.h"

namespace tolle {
namespace {

// What the child's status means.
constexpr int kEndedByExit = 0;
constexpr int kDownloadRanOn = 7;  // the download came to its end after Exit
constexpr int kTooSlow = 8;        // still running 200 ms after Exit

// A station on its own link (COM1 is the simulated brick) downloads a task, whose body is
// followed by a 2-second wait; Exit is clicked 300 ms into the download.
void ExitDuringADownload() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "station_exit_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  testing::TempFolder folder;
  testing::ScriptedDialogs dialogs;
  dialogs.answers = {MessageAnswer::Yes};  // "Not Saved!": exit all the same
  FrmMain station(Paths(folder.path()), dialogs);
  EndProgramOnExit(station);
  station.show();
  station.findChild<QTextEdit*>(QStringLiteral("txtProgram"))
      ->setPlainText(QStringLiteral("BeginOfTask(0)\nPlaySystemSound(1)\nEndOfTask()\n"));
  auto click = [&station](const char* name) {
    QTest::mouseClick(station.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  };
  QTimer::singleShot(300, [&] {
    QTimer::singleShot(200, [] { std::_Exit(kTooSlow); });
    click("cmdExit");
  });
  click("cmdDownloadProgram");
  std::_Exit(kDownloadRanOn);
}

TEST(StationExit, ExitDuringADownloadEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitDuringADownload(), ::testing::ExitedWithCode(kEndedByExit), "");
}

}  // namespace
}  // namespace tolle
