/*
 * Connects the station's Exited signal to ending the program: a normal event-loop quit, or, while
 * a download runs, an immediate process exit.
 */
#include "app/station_exit.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "window/frm_main.h"

namespace tolle {

void EndProgramOnExit(FrmMain& station) {
  QObject::connect(&station, &FrmMain::Exited, QCoreApplication::instance(), [&station] {
    if (!station.Downloading()) {
      QCoreApplication::quit();
      return;
    }
    station.CloseLink();
    // _Exit runs no destructors or atexit handlers and flushes nothing, so the C streams are
    // flushed first.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
  });
}

}  // namespace tolle
