// The memory-map window frmMemMap "Brick MemMap": the error code, the subroutine and task
// addresses of each program slot under their column headings, the datalog and memory figures,
// and a bar of the memory used against the top of memory. ssRCXTab shows an RCX's map,
// ssCyberTab a CyberMaster's; Close hides the window, which the next LoadMemMap fills anew.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "shared/brick_kind.h"

class QLabel;
class QProgressBar;
class QTabWidget;

namespace tolle {

class FrmMemMap : public QWidget {
  Q_OBJECT
 public:
  explicit FrmMemMap(QWidget* parent = nullptr);

  // Fills the window from a map answer (error code first) of that kind of brick; does not
  // show it.
  void LoadMemMap(const std::vector<int16_t>& map, BrickKind kind);

 private:
  QWidget* RangePage(QLabel* range, size_t columns, size_t rows);
  QLabel* Figure(const char* name);

  QLabel* label1_;
  QTabWidget* ssRCXTab_;
  QTabWidget* ssCyberTab_;
  QLabel* lblSub1_;
  QLabel* lblJob1_;
  QLabel* lblLog_;
  QLabel* lblCurrentLog_;
  QLabel* lblMemUsed_;
  QLabel* lblMemTop_;
  QLabel* lblSub2_;
  QLabel* lblJob2_;
  QLabel* cyberUsed_;
  QLabel* cyberTop_;
  QProgressBar* pbrMemory_;
};

}  // namespace tolle
