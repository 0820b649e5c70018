// The README viewer "Tollemarcher README.txt": shows README.txt from the station's folder.
#pragma once

#include <QWidget>
#include <filesystem>

class QTextEdit;

namespace tolle {

class DialogService;

class FrmReadMe : public QWidget {
  Q_OBJECT
 public:
  explicit FrmReadMe(DialogService& dialogs, QWidget* parent = nullptr);

  // Shows the window and the file; a file that cannot be read gives the "README Error" box
  // and leaves the window open and empty.
  void ShowFile(const std::filesystem::path& file);

 private:
  DialogService& dialogs_;
  QTextEdit* rchReadMe_;
};

}  // namespace tolle
