// The results window "Program Compile Results": the errors of a check or download in the error
// colour, or the success line in the text colour.
#pragma once

#include <QWidget>
#include <string_view>

#include "shared/settings.h"

class QTextEdit;

namespace tolle {

class FrmCompile : public QWidget {
  Q_OBJECT
 public:
  explicit FrmCompile(const StationSettings& settings, QWidget* parent = nullptr);

  // Places the window over the lower edge of the main window and takes its colours; done once,
  // the first time the window is shown or written to.
  void LoadOnce(const QWidget& mainWindow);
  void Clear();
  void Append(std::string_view text, bool isError);
  bool IsEmpty() const;
  // The text shown, with "\n" line breaks.
  QString Text() const;

 private:
  const StationSettings& settings_;
  QTextEdit* txtCompile_;
  bool loaded_ = false;
};

}  // namespace tolle
