// Every message box and file or colour dialog of the station goes through this one service,
// so tests answer them in advance instead of clicking.
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string_view>

#include "shared/screen_port.h"

class QWidget;

namespace tolle {

struct FileDialogRequest {
  std::string_view title;
  std::string_view filter;  // "Description (*.ext)|*.ext"
  QString defaultName;      // save dialogs: the name offered
  QString folder;           // where the dialog opens; empty: its own choice
  // Save dialogs: the extension (".ext") given to a name typed without one, before the dialog
  // asks about overwriting, so the question names the file that is written.
  std::string_view defaultExtension;
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  virtual MessageAnswer Message(QWidget* parent, std::string_view title, std::string_view text,
                                MessageIcon icon, MessageButtons buttons) = 0;
  // The chosen path; empty when cancelled.
  virtual QString OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
  // The chosen path (overwriting an existing file has been confirmed); empty when cancelled.
  virtual QString SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
  // The chosen colour; nothing when cancelled.
  virtual std::optional<QColor> Color(QWidget* parent, const QColor& initial) = 0;
};

// The real dialogs.
class QtDialogService : public DialogService {
 public:
  MessageAnswer Message(QWidget* parent, std::string_view title, std::string_view text,
                        MessageIcon icon, MessageButtons buttons) override;
  QString OpenFile(QWidget* parent, const FileDialogRequest& request) override;
  QString SaveFile(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QColor> Color(QWidget* parent, const QColor& initial) override;
};

// Helpers shared by the windows.
QString ToQString(std::string_view text);
// A box text with CR LF line breaks as the toolkit shows them.
QString BoxText(std::string_view text);
// "Description (*.ext)|*.ext" in the toolkit's form "Description (*.ext)".
QString DialogFilter(std::string_view filter);

}  // namespace tolle
