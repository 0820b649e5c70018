// The results window frmDataResults: the value the Poll command read, in its frame fraPoll.
#pragma once

#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;

namespace tolle {

class FrmDataResults : public QWidget {
  Q_OBJECT
 public:
  explicit FrmDataResults(QWidget* parent = nullptr);

  // Shows the frame with the value in plain decimal, at the frame's own small fixed size; does
  // not show the window (the caller does, without making it modal).
  void ShowPoll(int16_t value);

 private:
  QFrame* fraPoll_;
  QLabel* lblPollResult_;
};

}  // namespace tolle
