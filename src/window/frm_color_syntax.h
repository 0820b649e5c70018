// The colour settings window "Syntax Color": six labels showing the colours; a click on one
// opens the colour dialog; OK hands back the six colours, Cancel changes nothing.
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "shared/settings.h"

class QLabel;

namespace tolle {

class DialogService;

class FrmColorSyntax : public QWidget {
  Q_OBJECT
 public:
  FrmColorSyntax(const StationSettings& settings, DialogService& dialogs,
                 QWidget* parent = nullptr);

  // Runs on OK with the six colours as decimal text (comment, #DEFINE, #INCLUDE, background,
  // text, error); the window then closes.
  std::function<void(const std::array<std::string, kColorCount>&)> onAccepted;

  // Opens the colour dialog for the label at that index (what a click does).
  void ChooseColor(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Paint();
  void Accept();

  DialogService& dialogs_;
  std::array<QLabel*, kColorCount> labels_{};
  // The label colours: text colours of the four class labels and of lblText, the background.
  std::array<QColor, kColorCount> colors_;
};

}  // namespace tolle
