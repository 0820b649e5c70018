// The main window's program commands: New, Load, Save, Save As, Syntax, Download, the colouring
// and the status-bar hints.
#include <QLabel>
#include <QTextCursor>
#include <chrono>

#include "language/driver.h"
#include "station/download_summary.h"
#include "window/dialog_service.h"
#include "window/frm_color_syntax.h"
#include "window/frm_main.h"
#include "window/program_editor.h"
#include "window/qt_colors.h"
#include "window/qt_screen.h"
#include "window/syntax_colorer.h"

namespace tolle {
namespace {

// Every text handed to the document, the language core or the hints goes through here as UTF-8.
std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QString Native(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

}  // namespace

// The program document's questions and notices as the main window's boxes and file dialogs.
class MainWindowDocumentDialogs : public station::DocumentDialogs {
 public:
  // Holds references only, so the window and the dialog service must outlive this object.
  MainWindowDocumentDialogs(QWidget& window, DialogService& dialogs)
      : window_(window), dialogs_(dialogs) {}

  // The exit wording is the default; New and Load swap in their own, and any other question keeps
  // the exit wording. Only a Yes answer returns true, so No or a dismissed box leaves the editor's
  // text in place.
  bool Confirm(Question question) override {
    std::string_view text = text::kNotSavedExit;
    if (question == Question::kNotSavedNew) text = text::kNotSavedNew;
    if (question == Question::kNotSavedLoad) text = text::kNotSavedLoad;
    return dialogs_.Message(&window_, text::kNotSavedTitle, text, MessageIcon::Exclamation,
                            MessageButtons::YesNo) == MessageAnswer::Yes;
  }
  // The open dialog starts in the document's folder, and the chosen name comes back as UTF-8 for
  // the document.
  std::string ChooseFileToLoad(const std::filesystem::path& folder) override {
    return Utf8(dialogs_.OpenFile(
        &window_, {text::kLoadDialogTitle, text::kProgramFilter, QString(), Native(folder), {}}));
  }
  // The save dialog offers defaultName in the document's folder and passes the program extension
  // as its default suffix.
  std::string ChooseFileToSave(const std::filesystem::path& folder,
                               const std::string& defaultName) override {
    return Utf8(dialogs_.SaveFile(
        &window_, {text::kSaveDialogTitle, text::kProgramFilter, ToQString(defaultName),
                   Native(folder), station::kProgramExtension}));
  }
  // The three load notices share the load-error title and put the path after their prefix; only
  // nothing-to-save and save-failed set a title of their own.
  void Tell(Notice notice, const std::string& path) override {
    std::string_view title = text::kLoadErrorTitle;
    std::string message;
    switch (notice) {
      case Notice::kNothingToSave:
        title = text::kSaveAbortedTitle;
        message = text::kNothingToSave;
        break;
      case Notice::kLoadCannotRead:
        message = std::string(text::kLoadCannotOpen) + path;
        break;
      case Notice::kLoadTooLarge:
        message = std::string(text::kLoadTooLarge) + path;
        break;
      case Notice::kLoadNotText:
        message = std::string(text::kLoadBinary) + path;
        break;
      case Notice::kSaveFailed:
        title = text::kSaveErrorTitle;
        message = std::string(text::kSaveError) + path + std::string(text::kSaveErrorTail);
        break;
    }
    dialogs_.Message(&window_, title, message, MessageIcon::Exclamation, MessageButtons::Ok);
  }

 private:
  QWidget& window_;
  DialogService& dialogs_;
};

// The document reaches the main window's boxes and file dialogs only through the object made here.
std::unique_ptr<station::DocumentDialogs> FrmMain::MakeDocumentDialogs() {
  return std::make_unique<MainWindowDocumentDialogs>(*this, dialogs_);
}

// ---- Program files ----------------------------------------------------------------------------

void FrmMain::ShowFileCaption() {
  // An empty title gives the plain caption; otherwise the title is wrapped in the prefix and
  // suffix, so a Save As that renames the file shows its new title.
  if (document_.Title().empty()) {
    setWindowTitle(ToQString(text::kMainCaption));
    return;
  }
  std::string caption(text::kMainCaptionFilePrefix);
  caption += document_.Title();
  caption += text::kMainCaptionFileSuffix;
  setWindowTitle(ToQString(caption));
}

void FrmMain::OnNew() {
  // The document is told whether the editor is empty so it can skip or ask its not-saved question;
  // a false return leaves the text and the caption untouched.
  if (!document_.New(txtProgram_->document()->isEmpty(), *documentDialogs_)) return;
  SetEditorText(QString());
  ShowFileCaption();
}

void FrmMain::OnLoad() {
  // No text means the load was cancelled or failed, and a failure has already been shown through
  // Tell.
  const auto text = document_.Load(*documentDialogs_);
  if (!text) return;
  // Black is set before the loaded text goes in; colours appear only if live colouring then
  // recolours it.
  txtProgram_->setTextColor(Qt::black);
  SetEditorText(QString::fromStdString(*text));
  ShowFileCaption();
  if (LiveColor()) OnColorNow();
}

void FrmMain::OnSave() {
  // The caption changes only on success, since the first save can give the program a name.
  if (document_.Save(Utf8(txtProgram_->toPlainText()), *documentDialogs_)) ShowFileCaption();
}

void FrmMain::OnSaveAs() {
  if (document_.SaveAs(Utf8(txtProgram_->toPlainText()), *documentDialogs_)) ShowFileCaption();
}

// ---- Check and download -----------------------------------------------------------------------

void FrmMain::OnSyntax() {
  // The document's folder is where names in #INCLUDE lines are looked up.
  RunSyntaxCheck(*lang_, Utf8(txtProgram_->toPlainText()), document_.Folder());
}

// With auto save on, the program is saved first (even when the brick then does not answer);
// saving first also gives a new program the folder its #INCLUDE names are looked up in. A
// download that went through says so in the status bar; one that did not has said why.
void FrmMain::OnDownload() {
  if (Settings().gbAutoSave == 1) OnSave();
  panels_[0]->clear();
  // Drains bodies left by earlier commands, so the take after the download holds only its own.
  if (pbBrick_) pbBrick_->Spirit1().TakeAssembledBodies();  // those of earlier commands
  const auto started = std::chrono::steady_clock::now();
  // While this flag is set, the event hooks skip firing and the memory map button does nothing.
  downloading_ = true;
  const std::string editorText = Utf8(txtProgram_->toPlainText());
  const DownloadOutcome outcome = RunDownload(*lang_, editorText, document_.Folder());
  downloading_ = false;
  // Without the station's own link there are no bodies, so the byte count becomes 0.
  const auto bodies =
      pbBrick_ ? pbBrick_->Spirit1().TakeAssembledBodies() : std::vector<link::RcxLink::SentBody>{};
  // Line maps are kept only once sending began, pairing the editor's text with the working copy
  // that was sent.
  if (outcome.sendingStarted) KeepLineMaps(bodies, editorText, outcome.workingCopy);
  const size_t bytes = station::ProgramBytes(bodies);
  const auto status = station::DownloadStatus(outcome, Settings(), bytes,
                                              std::chrono::steady_clock::now() - started);
  // No status leaves the message panel empty, as cleared above.
  if (status) panels_[0]->setText(ToQString(*status));
}

// ---- Colouring --------------------------------------------------------------------------------

void FrmMain::ApplyEditorColors() {
  QPalette palette = txtProgram_->palette();
  palette.setColor(QPalette::Base, ShownColor(Settings(), kColorBackground));
  txtProgram_->setPalette(palette);
  txtProgram_->setTextColor(ShownColor(Settings(), kColorText));
  ColorSet colors;
  // Class colours go in the order comment, define, include.
  colors.classes = {ShownColor(Settings(), kColorComment), ShownColor(Settings(), kColorDefine),
                    ShownColor(Settings(), kColorInclude)};
  colors.text = ShownColor(Settings(), kColorText);
  colorer_->SetColors(colors);
}

void FrmMain::Recolour(bool textColourAfter) {
  // quiet_ marks the format changes as the window's own, so they are not taken for typing.
  quiet_ = true;
  const bool updates = txtProgram_->updatesEnabled();
  // Painting is held off during the recolour, and the earlier update state is put back afterwards.
  txtProgram_->setUpdatesEnabled(false);
  FormatAsColourStep(*txtProgram_->document(), [this, textColourAfter] {
    colorer_->Recolour();
    // true gives the configured text colour for further typing; false gives black.
    txtProgram_->setTextColor(textColourAfter ? ShownColor(Settings(), kColorText)
                                              : QColor(Qt::black));
  });
  txtProgram_->setUpdatesEnabled(updates);
  quiet_ = false;
}

// The "Color " button: new text is typed in black afterwards.
void FrmMain::OnColorNow() {
  Recolour(false);
}

void FrmMain::OnEnterPressed() {
  if (LiveColor()) Recolour(true);
}

void FrmMain::OnColorSettings() {
  // Settings change only when the colour window reports an accepted set.
  auto* window = new FrmColorSyntax(Settings(), dialogs_, this);
  window->onAccepted = [this](const std::array<std::string, kColorCount>& colors) {
    AcceptColors(colors);
  };
  window->show();
}

void FrmMain::AcceptColors(const std::array<std::string, kColorCount>& colors) {
  // Stored first because ApplyEditorColors reads the colours back through Settings().
  station_.Settings().gsColors = colors;
  ApplyEditorColors();
  Recolour(true);
  // The viewport is repainted so the new background shows at once.
  txtProgram_->viewport()->update();
}

void FrmMain::OnKeyReleased(EditorKey key) {
  QLabel* message = panels_[0];
  // A message starting with "Brick" is cleared by any key release.
  if (message->text().startsWith(QStringLiteral("Brick"))) message->clear();
  const KeyActions actions = hints_.Released(key, LiveColor());
  if (actions.clearMessage) message->clear();
  if (actions.recolour) Recolour(true);
  if (actions.showLine) {
    // The caret line goes to the fifth status panel.
    currentLine_ = txtProgram_->CaretLine();
    panels_[4]->setText(ToQString(LineHint(currentLine_)));
  }
  // The syntax hint is shown only when no other message occupies the panel.
  if (actions.showSyntax && message->text().isEmpty()) {
    message->setText(ToQString(SyntaxHint(*lang_, Utf8(txtProgram_->CaretLineText()))));
  }
}

}  // namespace tolle
