// New, Load, Save and Save As of the program document, with the person's answers scripted.
#include "station/program_document.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tolle::station {
namespace {

using tolle::testing::TempFolder;
using Notice = DocumentDialogs::Notice;
using Question = DocumentDialogs::Question;

// Answers from a script and records what was asked, one line each:
// "confirm new|load|exit", "load dialog", "save dialog <default name>", "notice <n> <path>";
// and the folder each file dialog opened in.
class ScriptedDocumentDialogs : public DocumentDialogs {
 public:
  // The question is recorded through its position in names, so that array must follow the order of
  // Question's values. Only an answer of exactly "yes" consents, and a script that has run out
  // counts as no.
  bool Confirm(Question question) override {
    const char* names[] = {"new", "load", "exit"};
    asked.push_back(std::string("confirm ") + names[static_cast<int>(question)]);
    return Next() == "yes";
  }
  // The folder is recorded so tests can check where each dialog opened. The chosen path is the
  // next scripted answer, and an empty answer is how the tests cancel the dialog.
  std::string ChooseFileToLoad(const std::filesystem::path& folder) override {
    asked.push_back("load dialog");
    folders.push_back(folder);
    return Next();
  }
  std::string ChooseFileToSave(const std::filesystem::path& folder,
                               const std::string& defaultName) override {
    // The default name follows "save dialog ", so an empty default leaves a trailing space in the
    // record.
    asked.push_back("save dialog " + defaultName);
    folders.push_back(folder);
    return Next();
  }
  void Tell(Notice notice, const std::string& path) override {
    // A notice takes no scripted answer; it is only logged with the enum's integer value.
    asked.push_back("notice " + std::to_string(static_cast<int>(notice)) + " " + path);
  }

  // answers is used front first, one per question or dialog. asked and folders keep growing until
  // a test takes or clears them.
  std::deque<std::string> answers;
  std::vector<std::string> asked;
  std::vector<std::filesystem::path> folders;

 private:
  // Gives an empty string once the script is used up, which Confirm reads as no and the file
  // dialogs as a cancel.
  std::string Next() {
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Builds exactly the line Tell records, so expectations can name the enum instead of its number.
std::string Told(Notice notice, const std::string& path) {
  return "notice " + std::to_string(static_cast<int>(notice)) + " " + path;
}

class ProgramDocumentTest : public ::testing::Test {
 protected:
  // Hands back what was asked since the last call and empties the log, so each check sees only the
  // steps since the one before.
  std::vector<std::string> Asked() { return std::exchange(dialogs.asked, {}); }

  TempFolder folder;
  ScriptedDocumentDialogs dialogs;
  ProgramDocument document;
};

TEST_F(ProgramDocumentTest, NewAsksOnlyForUnsavedText) {
  // No change since the start, so New goes ahead without asking even though the editor has text.
  EXPECT_TRUE(document.New(/*textEmpty=*/false, dialogs)) << "nothing changed yet";
  document.TextChanged();
  EXPECT_TRUE(document.New(/*textEmpty=*/true, dialogs)) << "an empty editor is never asked about";
  EXPECT_TRUE(Asked().empty());

  document.TextChanged();
  dialogs.answers = {"no"};
  // With unsaved text in a non-empty editor New asks first. No refuses and leaves the document
  // unsaved; Yes starts anew and marks it saved.
  EXPECT_FALSE(document.New(false, dialogs));
  EXPECT_FALSE(document.Saved());
  dialogs.answers = {"yes"};
  EXPECT_TRUE(document.New(false, dialogs));
  EXPECT_TRUE(document.Saved());
  EXPECT_EQ(Asked(), (std::vector<std::string>{"confirm new", "confirm new"}));
}

TEST_F(ProgramDocumentTest, SaveAsksForANameOnceThenWritesSilently) {
  const std::string file = folder.File("prog.rcp");
  document.TextChanged();
  dialogs.answers = {file};
  // The document has no path yet, so the first Save opens the save dialog with no default name.
  ASSERT_TRUE(document.Save("On(0)", dialogs));
  EXPECT_EQ(Asked(), std::vector<std::string>{"save dialog "}) << "no default name yet";
  EXPECT_TRUE(document.Saved());
  EXPECT_EQ(document.Path(), file);
  EXPECT_EQ(document.Title(), "prog.rcp");
  EXPECT_EQ(document.Folder(), folder.path());
  // The text is written with a CRLF appended at its end.
  EXPECT_EQ(TempFolder::Read(file), "On(0)\r\n");

  document.TextChanged();
  ASSERT_TRUE(document.Save("On(1)", dialogs));
  // Once a path is known, Save writes straight to it without any dialog.
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(TempFolder::Read(file), "On(1)\r\n");

  dialogs.answers = {folder.File("copy.rcp")};
  ASSERT_TRUE(document.SaveAs("On(2)", dialogs));
  // Save As offers the current title as the default name and moves the document to the new file.
  EXPECT_EQ(Asked(), std::vector<std::string>{"save dialog prog.rcp"});
  EXPECT_EQ(document.Title(), "copy.rcp");
  // The old file keeps what the last Save wrote.
  EXPECT_EQ(TempFolder::Read(file), "On(1)\r\n");
}

TEST_F(ProgramDocumentTest, NothingToSaveAndCancelledDialogsWriteNothing) {
  document.TextChanged();
  // Empty text is refused before any dialog, with a kNothingToSave notice carrying an empty path.
  EXPECT_FALSE(document.Save("", dialogs));
  EXPECT_FALSE(document.SaveAs("", dialogs));
  EXPECT_EQ(Asked(), (std::vector<std::string>{Told(Notice::kNothingToSave, ""),
                                               Told(Notice::kNothingToSave, "")}));
  // The scripted answers are used up, so each dialog counts as cancelled: nothing is written and
  // the document keeps no path.
  EXPECT_FALSE(document.Save("On(0)", dialogs));  // the dialog is cancelled
  EXPECT_FALSE(document.SaveAs("On(0)", dialogs));
  EXPECT_EQ(Asked(), (std::vector<std::string>{"save dialog ", "save dialog "}));
  EXPECT_FALSE(document.Saved());
  EXPECT_EQ(document.Path(), "");
  EXPECT_EQ(document.Folder(), std::filesystem::current_path()) << "no file: the current folder";
}

// A failed write leaves the old file and the unsaved state; Save keeps the name it was given
// (so the next Save tries it again without a dialog), Save As keeps the document's own file.
TEST_F(ProgramDocumentTest, FailedWritesAreToldAndChangeNoFile) {
  // The save goes through the path with ".tmp" appended, and a folder under that name makes the
  // write fail.
  const std::string blocked = folder.File("blocked.rcp");
  std::filesystem::create_directory(blocked + ".tmp");
  document.TextChanged();
  dialogs.answers = {blocked};
  EXPECT_FALSE(document.Save("On(0)", dialogs));
  EXPECT_EQ(Asked(),
            (std::vector<std::string>{"save dialog ", Told(Notice::kSaveFailed, blocked)}));
  EXPECT_FALSE(document.Saved());
  // Save takes on the chosen path even though writing failed, so the next Save tries the same file
  // again without a dialog and fails with the same notice.
  EXPECT_EQ(document.Path(), blocked);
  EXPECT_FALSE(document.Save("On(0)", dialogs));
  EXPECT_EQ(Asked(), std::vector<std::string>{Told(Notice::kSaveFailed, blocked)});

  const std::string good = folder.File("good.rcp");
  dialogs.answers = {good};
  ASSERT_TRUE(document.SaveAs("On(0)", dialogs));
  Asked();
  document.TextChanged();
  dialogs.answers = {blocked};
  // A failing Save As leaves good.rcp as the document's file and the text unsaved.
  EXPECT_FALSE(document.SaveAs("On(1)", dialogs));
  EXPECT_EQ(document.Path(), good);
  EXPECT_FALSE(document.Saved());
}

TEST_F(ProgramDocumentTest, LoadGivesTheTextAndTheFile) {
  const std::string file = folder.File("old.rcp");
  // The file holds non-ASCII Latin-1 bytes and a CRLF. Load hands back UTF-8 text with an LF and
  // remembers Latin-1 for the next save.
  std::ofstream(file, std::ios::binary) << "<Gr\xfc\xdf\x65>\r\nOn(0)";
  dialogs.answers = {file};
  const auto text = document.Load(dialogs);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "<Gr\u00fc\u00dfe>\nOn(0)");
  EXPECT_EQ(document.Encoding(), TextEncoding::kLatin1);
  EXPECT_EQ(document.Path(), file);
  EXPECT_EQ(document.Title(), "old.rcp");
  EXPECT_TRUE(document.Saved());
  // Nothing was unsaved, so Load opened the dialog without asking first.
  EXPECT_EQ(Asked(), std::vector<std::string>{"load dialog"}) << "saved text: no question";
}

// A Load that does not end with a text leaves the program without a file, so a later Save asks
// for a name instead of writing over a file it could not read.
TEST_F(ProgramDocumentTest, LoadThatEndsEarlyLeavesNoFile) {
  const std::string file = folder.File("a.rcp");
  dialogs.answers = {file};
  ASSERT_TRUE(document.Save("On(0)", dialogs));
  // After a change, Load asks before it goes on; answering No leaves everything as it was, the
  // path included.
  document.TextChanged();
  dialogs.answers = {"no"};
  EXPECT_FALSE(document.Load(dialogs));
  EXPECT_EQ(document.Path(), file) << "answered No: nothing happened";
  EXPECT_EQ(Asked(), (std::vector<std::string>{"save dialog ", "confirm load"}));

  const std::string binary = folder.File("b.rcp");
  // A NUL byte in the file makes it not a program text.
  std::ofstream(binary, std::ios::binary) << std::string("On\0", 3);
  struct Case {
    const char* name;
    std::string chosen;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"cancelled", "", {"confirm load", "load dialog"}},
      {"missing",
       folder.File("none.rcp"),
       {"confirm load", "load dialog", Told(Notice::kLoadCannotRead, folder.File("none.rcp"))}},
      {"not text", binary, {"confirm load", "load dialog", Told(Notice::kLoadNotText, binary)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case answers Yes and then gives the dialog's answer. The Yes alone is enough to clear
    // the path, so even the cancelled dialog ends with no file. The missing and the not-text files
    // also bring a notice naming the chosen path.
    dialogs.answers = {"yes", c.chosen};
    EXPECT_FALSE(document.Load(dialogs));
    EXPECT_EQ(Asked(), c.asked);
    EXPECT_EQ(document.Path(), "");
  }
}

// The dialogs open where the program's file is, else where the last one chose a file (also a
// file that could not be loaded), never in whatever folder the station was started from.
TEST_F(ProgramDocumentTest, DialogsOpenInTheProgramsFolderElseTheLastOneChosen) {
  namespace fs = std::filesystem;
  // robots holds a program that can be loaded; other is only a place to Save As into.
  const fs::path robots = folder.path() / "robots";
  const fs::path other = folder.path() / "other";
  fs::create_directories(robots);
  fs::create_directories(other);
  std::ofstream((robots / "a.rcp").string(), std::ios::binary) << "On(0)\r\n";

  // Before anything has been chosen, DialogFolder is an empty path, which leaves the folder to the
  // dialog.
  EXPECT_EQ(document.DialogFolder(), fs::path()) << "a first start: the dialog's own choice";
  dialogs.answers = {(robots / "a.rcp").string()};
  ASSERT_TRUE(document.Load(dialogs));
  dialogs.answers = {(other / "b.rcp").string()};
  ASSERT_TRUE(document.SaveAs("On(0)", dialogs));
  dialogs.answers = {""};
  EXPECT_FALSE(document.SaveAs("On(0)", dialogs));
  // The first Load opened in the empty first-start folder and the Save As in the loaded file's
  // folder. The cancelled Save As opened in other, where the document's file now is.
  EXPECT_EQ(dialogs.folders, (std::vector<fs::path>{fs::path(), robots, other}));

  document.TextChanged();
  dialogs.answers = {"yes"};
  ASSERT_TRUE(document.New(false, dialogs));
  // New drops the file, so the dialogs fall back to the folder of the last file chosen, here the
  // Save As target.
  EXPECT_EQ(document.DialogFolder(), other) << "no file: the last folder chosen";
  dialogs.answers = {(robots / "missing.rcp").string()};
  EXPECT_FALSE(document.Load(dialogs));
  // A Load that fails still moves the remembered folder to where its file was chosen.
  EXPECT_EQ(document.DialogFolder(), robots);
  dialogs.folders.clear();
  dialogs.answers = {(robots / "c.rcp").string()};
  // After the failed Load there is no path, so Save opens its dialog in robots, the last folder
  // chosen.
  ASSERT_TRUE(document.Save("On(1)", dialogs));
  EXPECT_EQ(dialogs.folders, std::vector<fs::path>{robots});
}

// ".rcp" is appended only when the file name itself has no extension. An extension in any case is
// kept, and a dot in a folder name does not count. A name that starts with a dot gets the
// extension, and an empty name stays empty.
TEST(ProgramExtensionTest, AddedOnlyWhereTheNameHasNone) {
  const struct {
    const char* chosen;
    const char* saved;
  } cases[] = {
      {"/home/u/robots/a", "/home/u/robots/a.rcp"},
      {"/home/u/robots/a.rcp", "/home/u/robots/a.rcp"},
      {"/home/u/robots/a.RCP", "/home/u/robots/a.RCP"},
      {"/home/u/robots/notes.txt", "/home/u/robots/notes.txt"},
      {"/home/u/v1.2/a", "/home/u/v1.2/a.rcp"},
      {"/home/u/robots/.hidden", "/home/u/robots/.hidden.rcp"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithProgramExtension(c.chosen), c.saved) << c.chosen;
}

TEST_F(ProgramDocumentTest, ANameTypedWithoutExtensionIsSavedWithOne) {
  document.TextChanged();
  dialogs.answers = {folder.File("prog")};
  // The extension is added before writing, so only prog.rcp is created and it becomes the
  // document's path and title.
  ASSERT_TRUE(document.Save("On(0)", dialogs));
  EXPECT_EQ(document.Path(), folder.File("prog.rcp"));
  EXPECT_EQ(document.Title(), "prog.rcp");
  EXPECT_EQ(TempFolder::Read(folder.File("prog.rcp")), "On(0)\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("prog")));
  dialogs.answers = {folder.File("copy")};
  ASSERT_TRUE(document.SaveAs("On(1)", dialogs));
  EXPECT_EQ(document.Path(), folder.File("copy.rcp"));
}

TEST_F(ProgramDocumentTest, ExitAsksOnlyForUnsavedText) {
  // With no change, MayExit allows exit without asking. After a change, the answer to the exit
  // question decides.
  EXPECT_TRUE(document.MayExit(dialogs));
  EXPECT_TRUE(Asked().empty());
  document.TextChanged();
  dialogs.answers = {"no"};
  EXPECT_FALSE(document.MayExit(dialogs));
  dialogs.answers = {"yes"};
  EXPECT_TRUE(document.MayExit(dialogs));
  EXPECT_EQ(Asked(), (std::vector<std::string>{"confirm exit", "confirm exit"}));
}

}  // namespace
}  // namespace tolle::station
