// tollemarcher: the station. The splash window, then the main window until its Exit.
//
//   tollemarcher [--no-splash] [--folder DIR] [--paths]
//
// RCX.CFG, PORTS.CFG and README.txt live in the executable's folder when it can be written to,
// else (and always when installed) in the per-user configuration folder, the installed
// README.txt in share/tollemarcher (shared/paths.h); --folder names another folder, --paths
// prints the folder and the README file and ends.
//
// Without a display (no X or Wayland, and no QT_QPA_PLATFORM chosen), or with one that cannot
// be opened (a DISPLAY naming no running X server), it says so and ends with status 3 instead
// of letting the toolkit abort, so scripts can fall back on tollemarcher-cli.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/station_exit.h"
#include "window/dialog_service.h"
#include "window/frm_main.h"
#include "window/frm_splash.h"

namespace {

constexpr int kNoDisplay = 3;
constexpr const char* kNoDisplayAdvice =
    "Run it on a desktop, under xvfb-run, or with QT_QPA_PLATFORM=offscreen;\n"
    "tollemarcher-cli works without one.\n";

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Qt aborts when no platform plugin can start, which while the application object is being
// made means that the display named could not be opened. The toolkit's own lines (which
// display, which plugin) are still printed; its fatal line is replaced by ours and the status.
void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs("tollemarcher: the display could not be opened. ", stderr);
    std::fputs(kNoDisplayAdvice, stderr);
    std::_Exit(kNoDisplay);
  }
  std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs("tollemarcher: no display (neither X nor Wayland). ", stderr);
    std::fputs(kNoDisplayAdvice, stderr);
    return kNoDisplay;
  }
  qInstallMessageHandler(StartupMessage);
  QApplication app(argc, argv);
  qInstallMessageHandler(nullptr);
  QApplication::setApplicationName(QStringLiteral("tollemarcher"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tollemarcher"));
  QApplication::setWindowIcon(tolle::ApplicationIcon());
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                    QStringLiteral("Open the main window at once."));
  const QCommandLineOption folder(QStringLiteral("folder"),
                                  QStringLiteral("Keep RCX.CFG and PORTS.CFG in DIR."),
                                  QStringLiteral("DIR"));
  const QCommandLineOption showPaths(
      QStringLiteral("paths"),
      QStringLiteral("Print the folder of the settings and the README file shown, then end."));
  parser.addOption(noSplash);
  parser.addOption(folder);
  parser.addOption(showPaths);
  parser.process(app);

  const tolle::Paths paths =
      parser.isSet(folder)
          ? tolle::Paths(parser.value(folder).toStdString())
          : tolle::Paths::Choose(QCoreApplication::applicationDirPath().toStdString(),
                                 tolle::Paths::UserConfigFolder());
  if (parser.isSet(showPaths)) {
    std::error_code error;
    const bool found = std::filesystem::is_regular_file(paths.ReadmeFile(), error);
    std::printf("settings: %s\nREADME: %s%s\n", paths.Folder().c_str(), paths.ReadmeFile().c_str(),
                found ? "" : " (missing)");
    return 0;
  }
  tolle::QtDialogService dialogs;
  tolle::FrmMain station(paths, dialogs);
  tolle::EndProgramOnExit(station);
  app.setQuitOnLastWindowClosed(false);

  tolle::FrmSplash* splash = nullptr;
  if (parser.isSet(noSplash)) {
    station.show();
  } else {
    splash = new tolle::FrmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &tolle::FrmSplash::Finished, &station, &QWidget::show);
    splash->show();
  }
  return QApplication::exec();
}
