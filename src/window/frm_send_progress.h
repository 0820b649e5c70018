// The progress window "Talking to RCX": the phase of a check or download in lblSend, and a
// progress bar while a body or firmware is transferred, with the bytes sent of the total and
// the time left under it (lblTransfer). A transfer that can be stopped shows cmdCancel.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string_view>

#include "station/transfer_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolle {

class FrmSendProgress : public QWidget {
  Q_OBJECT
 public:
  explicit FrmSendProgress(QWidget* parent = nullptr);

  void SetPhase(std::string_view phase);
  // Shows the bar at done of total, with the bytes and the time left; a total of 0 hides them.
  void SetProgress(int64_t done, int64_t total);
  // Shows cmdCancel, which calls cancel once when pressed (and is then disabled). The window
  // stays until its owner closes it, when the work has stopped.
  void AllowCancel(std::function<void()> cancel);

 private:
  QLabel* lblSend_;
  QProgressBar* bar_;
  QLabel* lblTransfer_;
  QPushButton* cmdCancel_;
  std::function<void()> cancel_;
  station::TransferProgress pace_;
  QElapsedTimer clock_;
};

}  // namespace tolle
