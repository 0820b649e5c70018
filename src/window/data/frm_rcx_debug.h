// The debug console frmRCXDebug "Brick Debug Module": one command line at a time sent to the
// brick at once, its result, the history of sent lines newest first and the live syntax tip.
// The decisions are the station's DebugConsole; this window reads the combo and shows answers.
#pragma once

#include <QWidget>
#include <functional>

#include "station/debug_console.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tolle {

class FrmRCXDebug : public QWidget {
  Q_OBJECT
 public:
  // linkSetup: the set-up of the link as the settings stand when the console opens; back: shows
  // the main window again.
  FrmRCXDebug(Language& lang, std::function<LinkSetup()> linkSetup, std::function<void()> back,
              QWidget* parent = nullptr);

  // Shows the console with its modes set (every time it is shown, not only the first).
  void Open();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnSend();
  void OnTextEdited(const QString& text);
  void OnBack();

  station::DebugConsole console_;
  std::function<LinkSetup()> linkSetup_;
  std::function<void()> back_;
  QComboBox* cmbCommand_;
  QPushButton* cmdSend_;
  QLabel* lblResult_;
  QLabel* lblCommandTip_;
  bool sending_ = false;  // a send is talking to the brick (window events run meanwhile)
};

}  // namespace tolle
