/*
 * Carries the program's path, title, encoding and saved flag through New, Load, Save and Save As.
 * It asks through DocumentDialogs before dropping unsaved text and reports failures there. A
 * successful read or write ends in Stored, which sets the path, takes the title from the file name
 * and marks the text saved. Chosen records the folder of any picked file, so later dialogs open
 * there even when that file could not be read.
 */
#include "station/program_document.h"

#include <system_error>

namespace tolle::station {
namespace {

using Notice = DocumentDialogs::Notice;
using Question = DocumentDialogs::Question;

// kNone and kCannotRead both fall back to the cannot-read notice; Load calls this only after a
// failure.
Notice LoadNotice(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::kTooLarge:
      return Notice::kLoadTooLarge;
    case LoadFailure::kNotText:
      return Notice::kLoadNotText;
    case LoadFailure::kNone:
    case LoadFailure::kCannotRead:
      break;
  }
  return Notice::kLoadCannotRead;
}

}  // namespace

std::string WithProgramExtension(std::string path) {
  // Only a name with no extension gets ".rcp": "prog" becomes "prog.rcp", "prog.txt" stays as it
  // is, and a cancelled "" stays empty.
  if (!path.empty() && std::filesystem::path(path).extension().empty()) {
    path += kProgramExtension;
  }
  return path;
}

std::filesystem::path ProgramDocument::DialogFolder() const {
  if (!path_.empty()) return std::filesystem::path(path_).parent_path();
  return lastFolder_;
}

std::filesystem::path ProgramDocument::Folder() const {
  if (!path_.empty()) return std::filesystem::path(path_).parent_path();
  std::error_code error;
  // The error_code overload does not throw; when it fails it gives an empty path.
  return std::filesystem::current_path(error);
}

bool ProgramDocument::MayExit(DocumentDialogs& dialogs) const {
  return saved_ || dialogs.Confirm(Question::kNotSavedExit);
}

bool ProgramDocument::New(bool textEmpty, DocumentDialogs& dialogs) {
  // An empty editor or a saved program is dropped without asking.
  if (!textEmpty && !saved_ && !dialogs.Confirm(Question::kNotSavedNew)) return false;
  path_.clear();
  title_.clear();
  encoding_ = TextEncoding::kUtf8;
  saved_ = true;
  return true;
}

std::optional<std::string> ProgramDocument::Load(DocumentDialogs& dialogs) {
  if (!saved_ && !dialogs.Confirm(Question::kNotSavedLoad)) return std::nullopt;
  const std::string chosen = dialogs.ChooseFileToLoad(DialogFolder());
  // Until the file is read the program has no file, so a later Save asks for a name instead
  // of writing over a file that could not be read.
  path_.clear();
  if (chosen.empty()) return std::nullopt;
  // The folder is remembered even when the read below fails, so the next dialog opens there.
  Chosen(chosen);
  LoadedProgram loaded = LoadProgramFile(std::filesystem::path(chosen));
  if (loaded.failure != LoadFailure::kNone) {
    dialogs.Tell(LoadNotice(loaded.failure), chosen);
    return std::nullopt;
  }
  // The encoding is kept so that a later Save writes the file back in the encoding it came in.
  encoding_ = loaded.encoding;
  Stored(chosen);
  return std::move(loaded.text);
}

bool ProgramDocument::Save(std::string_view text, DocumentDialogs& dialogs) {
  if (text.empty()) {
    dialogs.Tell(Notice::kNothingToSave, {});
    return false;
  }
  if (path_.empty()) {
    // The chosen name stays in path_ before the write, so a failed write still leaves the document
    // named.
    path_ = ChooseFileToSave(dialogs);
    if (path_.empty()) return false;
  }
  return Write(path_, text, dialogs);
}

bool ProgramDocument::SaveAs(std::string_view text, DocumentDialogs& dialogs) {
  if (text.empty()) {
    dialogs.Tell(Notice::kNothingToSave, {});
    return false;
  }
  const std::string chosen = ChooseFileToSave(dialogs);
  // Save As does not touch path_ itself; only a successful Write moves the document to the new
  // name through Stored.
  return !chosen.empty() && Write(chosen, text, dialogs);
}

std::string ProgramDocument::ChooseFileToSave(DocumentDialogs& dialogs) {
  std::string chosen = WithProgramExtension(dialogs.ChooseFileToSave(DialogFolder(), title_));
  if (!chosen.empty()) Chosen(chosen);
  return chosen;
}

void ProgramDocument::Chosen(const std::string& path) {
  lastFolder_ = std::filesystem::path(path).parent_path();
}

// A failed write leaves the old file as it was and says so.
bool ProgramDocument::Write(const std::string& path, std::string_view text,
                            DocumentDialogs& dialogs) {
  // On success SaveProgramFile may switch encoding_ to UTF-8 when Latin-1 cannot hold the text. On
  // failure saved_ keeps its old value.
  if (!SaveProgramFile(std::filesystem::path(path), text, encoding_)) {
    dialogs.Tell(Notice::kSaveFailed, path);
    return false;
  }
  Stored(path);
  return true;
}

void ProgramDocument::Stored(const std::string& path) {
  path_ = path;
  // The title is the bare file name ("/tmp/robot.rcp" gives "robot.rcp"), which the save dialog
  // offers as its default name.
  title_ = std::filesystem::path(path).filename().string();
  saved_ = true;
}

}  // namespace tolle::station
