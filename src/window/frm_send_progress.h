// The progress window "Talking to RCX": the phase of a check or download in lblSend, and a
// progress bar while a body or firmware is transferred.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string_view>

class QLabel;
class QProgressBar;

namespace tolle {

class FrmSendProgress : public QWidget {
  Q_OBJECT
 public:
  explicit FrmSendProgress(QWidget* parent = nullptr);

  void SetPhase(std::string_view phase);
  // Shows the bar at done of total; a total of 0 hides it.
  void SetProgress(int64_t done, int64_t total);

 private:
  QLabel* lblSend_;
  QProgressBar* bar_;
};

}  // namespace tolle
