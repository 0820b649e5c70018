// The program in the main window's editor as a document: its file (gsProgramPath), the name
// shown for it (gsProgramTitle), the encoding it came in, whether the text is unchanged since
// it was stored (gbSaved), and the rules of New, Load, Save and Save As.
//
// The document decides; it asks the person through DocumentDialogs (the window answers with
// its boxes and file dialogs, tests with a script) and leaves showing the text to the window.
// As the station always did, a failure ends a command where it happened, keeping what it had
// changed so far: a cancelled or failed Load leaves the program without a file, and a Save
// whose write failed keeps the name that was chosen for it.
//
// The file dialogs open in the folder of the program's file, else in the folder last chosen
// in one of them (the working folder the station was started in is never a good guess). A
// name saved without an extension gets ".rcp", so the Load dialog's filter shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "station/program_file.h"

namespace tolle::station {

class DocumentDialogs {
 public:
  enum class Question : uint8_t { kNotSavedNew, kNotSavedLoad, kNotSavedExit };
  enum class Notice : uint8_t {
    kNothingToSave,
    kLoadCannotRead,
    kLoadTooLarge,
    kLoadNotText,
    kSaveFailed
  };

  virtual ~DocumentDialogs() = default;
  // True when the answer is Yes.
  virtual bool Confirm(Question question) = 0;
  // The chosen path; "" when cancelled. The dialog opens in folder ("" leaves it to the
  // dialog).
  virtual std::string ChooseFileToLoad(const std::filesystem::path& folder) = 0;
  virtual std::string ChooseFileToSave(const std::filesystem::path& folder,
                                       const std::string& defaultName) = 0;
  // A message box about the file at path (empty for kNothingToSave).
  virtual void Tell(Notice notice, const std::string& path) = 0;
};

// The extension of program files.
inline constexpr std::string_view kProgramExtension = ".rcp";

// A name chosen in a save dialog, with kProgramExtension added when it has no extension.
std::string WithProgramExtension(std::string path);

class ProgramDocument {
 public:
  bool Saved() const { return saved_; }
  // The editor's text was changed by the person.
  void TextChanged() { saved_ = false; }
  const std::string& Path() const { return path_; }
  const std::string& Title() const { return title_; }
  TextEncoding Encoding() const { return encoding_; }
  // Where relative #INCLUDE names are looked up: the file's folder, else the current folder.
  std::filesystem::path Folder() const;
  // Where the file dialogs open: the file's folder, else the folder last chosen in one, else
  // "" (the dialog's own choice).
  std::filesystem::path DialogFolder() const;

  // Whether the text may be dropped for Exit: asks when it is unsaved.
  bool MayExit(DocumentDialogs& dialogs) const;
  // True when the editor is to be emptied; the document then has no file and is saved.
  bool New(bool textEmpty, DocumentDialogs& dialogs);
  // The text to show (editor form) from the file the person chose; nothing when the command
  // ended. Once the text is shown the document is saved.
  std::optional<std::string> Load(DocumentDialogs& dialogs);
  // Writes the editor's text (editor form); true when it was written.
  bool Save(std::string_view text, DocumentDialogs& dialogs);
  bool SaveAs(std::string_view text, DocumentDialogs& dialogs);

 private:
  bool Write(const std::string& path, std::string_view text, DocumentDialogs& dialogs);
  void Stored(const std::string& path);
  // The save dialog's answer, with the extension added; "" when cancelled.
  std::string ChooseFileToSave(DocumentDialogs& dialogs);
  void Chosen(const std::string& path);

  std::string path_;
  std::filesystem::path lastFolder_;
  std::string title_;
  TextEncoding encoding_ = TextEncoding::kUtf8;
  bool saved_ = true;
};

}  // namespace tolle::station
