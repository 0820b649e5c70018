// The main window's program commands: New, Load, Save, Save As, Syntax, Download, the colouring
// and the status-bar hints.
#include <QLabel>
#include <QTextCursor>

#include "language/driver.h"
#include "window/dialog_service.h"
#include "window/frm_color_syntax.h"
#include "window/frm_main.h"
#include "window/program_editor.h"
#include "window/qt_colors.h"
#include "window/qt_screen.h"
#include "window/syntax_colorer.h"

namespace tolle {
namespace {

std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

// ---- Program files ----------------------------------------------------------------------------

void FrmMain::ShowFileCaption(const std::string& path) {
  gsProgramTitle_ = FileName(path);
  std::string caption(text::kMainCaptionFilePrefix);
  caption += gsProgramTitle_;
  caption += text::kMainCaptionFileSuffix;
  setWindowTitle(ToQString(caption));
}

std::filesystem::path FrmMain::ProgramFolder() const {
  if (gsProgramPath_.empty()) return std::filesystem::current_path();
  return std::filesystem::path(gsProgramPath_).parent_path();
}

void FrmMain::OnNew() {
  if (!txtProgram_->document()->isEmpty() && !gbSaved_ &&
      dialogs_.Message(this, text::kNotSavedTitle, text::kNotSavedNew, MessageIcon::Exclamation,
                       MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  txtProgram_->clear();
  gsProgramTitle_.clear();
  gsProgramPath_.clear();
  encoding_ = TextEncoding::kUtf8;
  setWindowTitle(ToQString(text::kMainCaption));
  gbSaved_ = true;
}

// A file that cannot be loaded leaves the program without a file, like a cancelled dialog, so
// the next Save asks for a name instead of writing over the file that could not be read.
void FrmMain::OnLoad() {
  if (!gbSaved_ &&
      dialogs_.Message(this, text::kNotSavedTitle, text::kNotSavedLoad, MessageIcon::Exclamation,
                       MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  const QString chosen =
      dialogs_.OpenFile(this, {text::kLoadDialogTitle, text::kProgramFilter, QString()});
  gsProgramPath_.clear();
  if (chosen.isEmpty()) return;
  const std::string path = Utf8(chosen);
  const LoadedProgram loaded = LoadProgramFile(std::filesystem::path(path));
  if (loaded.failure != LoadFailure::kNone) {
    std::string_view reason = text::kLoadCannotOpen;
    if (loaded.failure == LoadFailure::kTooLarge) reason = text::kLoadTooLarge;
    if (loaded.failure == LoadFailure::kNotText) reason = text::kLoadBinary;
    std::string message(reason);
    message += path;
    dialogs_.Message(this, text::kLoadErrorTitle, message, MessageIcon::Exclamation,
                     MessageButtons::Ok);
    return;
  }
  gsProgramPath_ = path;
  encoding_ = loaded.encoding;
  txtProgram_->setTextColor(Qt::black);
  SetEditorText(QString::fromStdString(loaded.text));
  ShowFileCaption(path);
  if (gbLiveColor_) OnColorNow();
  gbSaved_ = true;
}

// A failed write leaves the old file as it was and says so.
bool FrmMain::WriteProgram(const std::string& path) {
  if (SaveProgramFile(std::filesystem::path(path), Utf8(txtProgram_->toPlainText()), encoding_)) {
    return true;
  }
  std::string message(text::kSaveError);
  message += path;
  message += text::kSaveErrorTail;
  dialogs_.Message(this, text::kSaveErrorTitle, message, MessageIcon::Exclamation,
                   MessageButtons::Ok);
  return false;
}

void FrmMain::OnSave() {
  if (txtProgram_->document()->isEmpty()) {
    dialogs_.Message(this, text::kSaveAbortedTitle, text::kNothingToSave, MessageIcon::Exclamation,
                     MessageButtons::Ok);
    return;
  }
  if (gsProgramPath_.empty()) {
    const QString chosen = dialogs_.SaveFile(
        this, {text::kSaveDialogTitle, text::kProgramFilter, ToQString(gsProgramTitle_)});
    gsProgramPath_ = Utf8(chosen);
    if (chosen.isEmpty()) return;
  }
  if (!WriteProgram(gsProgramPath_)) return;
  gbSaved_ = true;
  ShowFileCaption(gsProgramPath_);
}

void FrmMain::OnSaveAs() {
  if (txtProgram_->document()->isEmpty()) {
    dialogs_.Message(this, text::kSaveAbortedTitle, text::kNothingToSave, MessageIcon::Exclamation,
                     MessageButtons::Ok);
    return;
  }
  const QString chosen = dialogs_.SaveFile(
      this, {text::kSaveDialogTitle, text::kProgramFilter, ToQString(gsProgramTitle_)});
  if (chosen.isEmpty()) return;
  const std::string path = Utf8(chosen);
  if (!WriteProgram(path)) return;
  gbSaved_ = true;
  gsProgramPath_ = path;
  ShowFileCaption(path);
}

// ---- Check and download -----------------------------------------------------------------------

void FrmMain::OnSyntax() {
  RunSyntaxCheck(*lang_, Utf8(txtProgram_->toPlainText()), ProgramFolder());
}

// With auto save on, the program is saved first (even when the brick then does not answer);
// saving first also gives a new program the folder its #INCLUDE names are looked up in.
void FrmMain::OnDownload() {
  if (settings_.gbAutoSave == 1) OnSave();
  downloading_ = true;
  RunDownload(*lang_, Utf8(txtProgram_->toPlainText()), ProgramFolder());
  downloading_ = false;
}

// ---- Colouring --------------------------------------------------------------------------------

void FrmMain::ApplyEditorColors() {
  QPalette palette = txtProgram_->palette();
  if (const auto background = EntryColor(settings_.gsColors[kColorBackground])) {
    palette.setColor(QPalette::Base, *background);
  }
  txtProgram_->setPalette(palette);
  if (const auto textColour = EntryColor(settings_.gsColors[kColorText])) {
    txtProgram_->setTextColor(*textColour);
  }
  ColorSet colors;
  colors.classes = {EntryColor(settings_.gsColors[kColorComment]),
                    EntryColor(settings_.gsColors[kColorDefine]),
                    EntryColor(settings_.gsColors[kColorInclude])};
  colors.text = EntryColor(settings_.gsColors[kColorText]);
  colorer_->SetColors(colors);
}

void FrmMain::Recolour(bool textColourAfter) {
  quiet_ = true;
  const bool updates = txtProgram_->updatesEnabled();
  txtProgram_->setUpdatesEnabled(false);
  FormatAsColourStep(*txtProgram_->document(), [this, textColourAfter] {
    colorer_->Recolour();
    if (textColourAfter) {
      if (const auto textColour = EntryColor(settings_.gsColors[kColorText])) {
        txtProgram_->setTextColor(*textColour);
      }
    } else {
      txtProgram_->setTextColor(Qt::black);
    }
  });
  txtProgram_->setUpdatesEnabled(updates);
  quiet_ = false;
}

// The "Color " button: new text is typed in black afterwards.
void FrmMain::OnColorNow() {
  Recolour(false);
}

void FrmMain::OnEnterPressed() {
  if (gbLiveColor_) Recolour(true);
}

void FrmMain::OnColorSettings() {
  auto* window = new FrmColorSyntax(settings_, dialogs_, this);
  window->onAccepted = [this](const std::array<std::string, kColorCount>& colors) {
    AcceptColors(colors);
  };
  window->show();
}

void FrmMain::AcceptColors(const std::array<std::string, kColorCount>& colors) {
  for (size_t i = 0; i < colors.size(); ++i) settings_.gsColors[i] = colors[i];
  ApplyEditorColors();
  Recolour(true);
  txtProgram_->viewport()->update();
}

void FrmMain::OnKeyReleased(EditorKey key) {
  QLabel* message = panels_[0];
  if (message->text().startsWith(QStringLiteral("Brick"))) message->clear();
  const KeyActions actions = hints_.Released(key, gbLiveColor_);
  if (actions.clearMessage) message->clear();
  if (actions.recolour) Recolour(true);
  if (actions.showLine) {
    currentLine_ = txtProgram_->CaretLine();
    panels_[4]->setText(ToQString(LineHint(currentLine_)));
  }
  if (actions.showSyntax && message->text().isEmpty()) {
    message->setText(ToQString(SyntaxHint(*lang_, Utf8(txtProgram_->CaretLineText()))));
  }
}

}  // namespace tolle
