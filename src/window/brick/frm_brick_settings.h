// frmBrickSettings "Brick Settings": the brick's clock, its infrared range and its automatic
// power-off time. Loading reads the watch (an RCX) or shows "N/A" (a CyberMaster, whose time
// and infrared frames are disabled); Set checks the entries (station/brick_status.h) and sends
// them; Cancel closes without a brick call.
#pragma once

#include <QWidget>

#include "language/language.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tolle {

class DialogService;

class FrmBrickSettings : public QWidget {
  Q_OBJECT
 public:
  FrmBrickSettings(DialogService& dialogs, Language& lang, QWidget* parent);

  // Sets the link up and fills the window from the brick. False (after the box) when the brick
  // does not answer: the window is then aborted and closes without being shown.
  bool Load();
  bool Aborted() const { return aborted_; }

 private:
  void OnMinutesLeft();
  void OnSet();
  void Box(std::string_view title, std::string_view text);

  DialogService& dialogs_;
  Language& lang_;
  bool aborted_ = false;
  QGroupBox* fraTime_;
  QLineEdit* txtNewTime_;
  QLabel* lblCurrentTime_;
  QGroupBox* fraInfrared_;
  QRadioButton* optShort_;
  QRadioButton* optLong_;
  QLineEdit* txtMinutes_;
};

}  // namespace tolle
