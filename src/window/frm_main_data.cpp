// frmMain: the debug console and the memory map.
#include <QPushButton>

#include "station/memory_map.h"
#include "window/data/frm_rcx_debug.h"
#include "window/frm_main.h"
#include "window/qt_screen.h"

namespace tolle {

void FrmMain::ConnectDataTools() {
  QPushButton* cmdDebug = toolButtons_.cmdDebug;
  QPushButton* cmdMemMap = toolButtons_.cmdMemMap;
  connect(cmdDebug, &QPushButton::clicked, this, [this] {
    if (!frmRCXDebug_) {
      frmRCXDebug_ = std::make_unique<FrmRCXDebug>(
          *lang_, [this] { return station_.CurrentLinkSetup(); },
          [this] {
            show();
            raise();
          },
          this);
    }
    frmRCXDebug_->Open();
  });
  connect(cmdMemMap, &QPushButton::clicked, this, [this, cmdMemMap] {
    // A download holds the link; the map is asked for once it is done.
    if (downloading_) return;
    // Pressed again while the map is on its way: the button stays down until it arrives.
    cmdMemMap->setEnabled(false);
    station::RunMemMapButton(*lang_, station_.CurrentLinkSetup());
    cmdMemMap->setEnabled(true);
  });
  // The statistics window's refresh reads the link's own counters again; nothing goes to the
  // brick. The tables the commands keep follow what the window shows.
  screen_->SetStatisticsSource([this](bool shortTerm) {
    std::optional<RetransmitStats> stats = shortTerm ? brick_->GetShortTermRetransStatistics()
                                                     : brick_->GetLongTermRetransmitStatistics();
    if (stats) (shortTerm ? State().gvShortTermStats : State().gvLongTermStats) = *stats;
    return stats;
  });
  cmdDebug->setEnabled(true);
  cmdMemMap->setEnabled(true);
}

}  // namespace tolle
