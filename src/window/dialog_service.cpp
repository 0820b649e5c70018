/*
 * Implements the dialog service with the toolkit's own message box and file and colour dialogs. It
 * also holds the string helpers the windows share. Message maps the station's icon and button
 * kinds onto QMessageBox and maps the clicked button back. SaveFile builds the start path and a
 * default suffix from the request. Cancelled file and colour dialogs come back as an empty string
 * or nothing.
 */
#include "window/dialog_service.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace tolle {

QString ToQString(std::string_view text) {
  // The size is passed with the data, so the view does not need a terminating null.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString BoxText(std::string_view text) {
  QString shown = ToQString(text);
  // A text of "A\r\nB" is shown as two lines, "A" and "B".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QString DialogFilter(std::string_view filter) {
  // Only the part before the first '|' is kept: "Poll Dat Files (*.dat)|*.dat" gives "Poll Dat
  // Files (*.dat)". With no '|', find returns npos and the whole filter is kept.
  return ToQString(filter.substr(0, filter.find('|')));
}

MessageAnswer QtDialogService::Message(QWidget* parent, std::string_view title,
                                       std::string_view text, MessageIcon icon,
                                       MessageButtons buttons) {
  // None stays NoIcon, and Exclamation is shown as the toolkit's Warning icon.
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageIcon::None:
      break;
    case MessageIcon::Information:
      boxIcon = QMessageBox::Information;
      break;
    case MessageIcon::Exclamation:
      boxIcon = QMessageBox::Warning;
      break;
    case MessageIcon::Question:
      boxIcon = QMessageBox::Question;
      break;
    case MessageIcon::Critical:
      boxIcon = QMessageBox::Critical;
      break;
  }
  QMessageBox::StandardButtons boxButtons = QMessageBox::Ok;
  switch (buttons) {
    case MessageButtons::Ok:
      break;
    case MessageButtons::YesNo:
      boxButtons = QMessageBox::Yes | QMessageBox::No;
      break;
    case MessageButtons::YesNoCancel:
      boxButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
    case MessageButtons::OkCancel:
      boxButtons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
  }
  QMessageBox box(boxIcon, ToQString(title), BoxText(text), boxButtons, parent);
  // Yes, No and Cancel map back one to one. Ok and any other result come back as Ok.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    default:
      return MessageAnswer::Ok;
  }
}

QString QtDialogService::OpenFile(QWidget* parent, const FileDialogRequest& request) {
  return QFileDialog::getOpenFileName(parent, ToQString(request.title), request.folder,
                                      DialogFilter(request.filter));
}

QString QtDialogService::SaveFile(QWidget* parent, const FileDialogRequest& request) {
  QString start = request.defaultName;
  // An empty folder leaves just the offered name, so the dialog picks where it opens.
  if (!request.folder.isEmpty()) start = QDir(request.folder).filePath(request.defaultName);
  QFileDialog dialog(parent, ToQString(request.title), start, DialogFilter(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  std::string_view extension = request.defaultExtension;
  // The dialog wants the suffix without its dot, so ".dat" becomes "dat".
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  dialog.setDefaultSuffix(ToQString(extension));
  // A rejected dialog, or one with nothing selected, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtDialogService::Color(QWidget* parent, const QColor& initial) {
  const QColor chosen = QColorDialog::getColor(initial, parent);
  // The colour dialog returns an invalid colour when cancelled, and that becomes nullopt.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

}  // namespace tolle
