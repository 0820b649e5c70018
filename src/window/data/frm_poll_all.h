// frmPollAll "Brick Poller": the 43 brick values side by side, polled at once (Poll Now) or at
// the chosen interval (Poll Regular), with a live plot of what was read and the history's
// export as CSV.
//
// The window shows the poller's state (station/poller.h) and forwards clicks; the pass itself
// runs in the core, which refuses a pass while one is running (the link lets this window's
// events run while it waits for the brick). Closing the window stops its timer; a pass under
// way ends after its current read, and the window goes once the pass has returned.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "shared/link_setup.h"
#include "station/poll_history.h"
#include "station/poller.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolle {

class DialogService;
class PollPlot;

class FrmPollAll : public QWidget {
  Q_OBJECT
 public:
  // Loading performs the link set-up (setup, then OpenLink) on brick.
  FrmPollAll(BrickControl& brick, const LinkSetup& setup, DialogService& dialogs,
             QWidget* parent = nullptr);
  ~FrmPollAll() override;

  const station::PollHistory& History() const { return history_; }
  bool PassRunning() const { return pass_.Running(); }
  // Closed, and gone as soon as its pass (if any) has returned.
  bool Closing() const { return closing_; }
  PollPlot& Plot() { return *plot_; }
  // The clock passes are timed by, in milliseconds (tests set one by hand).
  void UseClock(std::function<int64_t()> millis) { clock_ = std::move(millis); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ShowTicks();
  void ShowButtons();
  void OnPollRegular();
  void OnInterval(int index);
  void RunPass();
  void OnExport();

  DialogService& dialogs_;
  station::PollerState state_;
  station::PollPass pass_;
  station::PollHistory history_;
  QElapsedTimer elapsed_;
  std::function<int64_t()> clock_;
  QTimer tmrPoll_;
  bool closing_ = false;

  std::array<QCheckBox*, station::kPollCount> chkEnable_{};
  std::array<QLineEdit*, station::kPollCount> txtPoll_{};
  QPushButton* cmdCheckAll_ = nullptr;
  QPushButton* cmdCheckNone_ = nullptr;
  QPushButton* cmdPollNow_ = nullptr;
  QPushButton* cmdPollRegular_ = nullptr;
  QPushButton* cmdExportCsv_ = nullptr;
  QComboBox* cmbPollTime_ = nullptr;
  QLabel* lblPollStatus_ = nullptr;
  PollPlot* plot_ = nullptr;
};

}  // namespace tolle
