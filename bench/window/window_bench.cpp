// The station window offscreen: real-time recolouring on Enter in a 5,000-line program (target
// one frame, 16 ms), start-up to a shown main window (target 300 ms) and the station's resident
// memory once it is idle (target 80 MB, reported as the counter rss_MB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <fstream>
#include <string>

#include "window/dialog_service.h"
#include "window/frm_main.h"
#include "window/program_editor.h"

namespace tolle {
namespace {

// Answers every box: the benchmark never waits for a person.
class SilentDialogs : public DialogService {
 public:
  MessageAnswer Message(QWidget*, std::string_view, std::string_view, MessageIcon,
                        MessageButtons) override {
    return MessageAnswer::Yes;
  }
  QString OpenFile(QWidget*, const FileDialogRequest&) override { return {}; }
  QString SaveFile(QWidget*, const FileDialogRequest&) override { return {}; }
  std::optional<QColor> Color(QWidget*, const QColor&) override { return std::nullopt; }
};

constexpr const char* kColouredConfig =
    "0,1,0,1,0,0,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n";

// A program of about `lines` lines with comments and directives spread through it.
QString Program(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i) {
    switch (i % 8) {
      case 0:
        text += QStringLiteral("#DEFINE(Speed%1,%1)\n").arg(i);
        break;
      case 1:
        text += QStringLiteral("BeginOfTask(%1)  <task body>\n").arg(i % 10);
        break;
      case 2:
        text += QStringLiteral("  SetVar(1,2,%1) // start value\n").arg(i);
        break;
      case 3:
        text += QStringLiteral("  On(012)\n");
        break;
      case 4:
        text += QStringLiteral("  Wait(2,100) <wait a second\nand a line more>\n");
        break;
      case 5:
        text += QStringLiteral("  Off(012)\n");
        break;
      case 6:
        text += QStringLiteral("#INCLUDE(common%1.rcp)\n").arg(i);
        break;
      default:
        text += QStringLiteral("EndOfTask()\n");
        break;
    }
  }
  return text;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

void WriteConfig(const QTemporaryDir& folder) {
  std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
      << kColouredConfig;
}

void BM_RecolourOnEnter5000Lines(benchmark::State& state) {
  QTemporaryDir folder;
  WriteConfig(folder);
  SilentDialogs dialogs;
  FrmMain station(Paths(folder.path().toStdString()), dialogs);
  station.show();
  auto* editor = station.findChild<ProgramEditor*>(QStringLiteral("txtProgram"));
  editor->setPlainText(Program(5000));
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(editor->document()->characterCount() / 2);
  editor->setTextCursor(cursor);
  QApplication::processEvents();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(editor, &enter);  // the first Enter colours every line
  for (auto _ : state) {
    editor->insertPlainText(QStringLiteral("On(0) //x"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor, &press);
  }
  state.counters["lines"] = editor->document()->blockCount();
}
BENCHMARK(BM_RecolourOnEnter5000Lines)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_StartupToShownMainWindow(benchmark::State& state) {
  QTemporaryDir folder;
  WriteConfig(folder);
  SilentDialogs dialogs;
  for (auto _ : state) {
    FrmMain station(Paths(folder.path().toStdString()), dialogs);
    station.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(station.isVisible());
  }
}
BENCHMARK(BM_StartupToShownMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// Resident memory of a station with a 5,000-line program, after it has settled.
void BM_IdleMemory(benchmark::State& state) {
  QTemporaryDir folder;
  WriteConfig(folder);
  SilentDialogs dialogs;
  FrmMain station(Paths(folder.path().toStdString()), dialogs);
  station.show();
  station.findChild<ProgramEditor*>(QStringLiteral("txtProgram"))->setPlainText(Program(5000));
  for (auto _ : state) QApplication::processEvents();
  state.counters["rss_MB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_IdleMemory)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace tolle
