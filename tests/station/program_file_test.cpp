/*
 * Checks program files on their own. SaveProgramFile writes editor text with CRLF line breaks plus
 * one more at the end, and takes the encoding by reference so it can change it. LoadProgramFile
 * turns every kind of line break into LF and returns the text, the encoding it found and a failure
 * kind. Together they write a Latin-1 file, or a file with a byte order mark, back byte for byte,
 * while binary, oversized and missing files are refused. Each test works in its own TempFolder.
 */
#include "station/program_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.h"

namespace tolle::station {
namespace {

using tolle::testing::TempFolder;

// Writes the bytes in binary mode, so CR and NUL bytes reach the file as given.
void WriteFile(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ProgramFile, SaveWritesCrLfAndOneMoreLineBreak) {
  TempFolder folder;
  TextEncoding encoding = TextEncoding::kUtf8;
  ASSERT_TRUE(SaveProgramFile(folder.File("a.rcp"), "On(0)\nOff(0)", encoding));
  EXPECT_EQ(TempFolder::Read(folder.File("a.rcp")), "On(0)\r\nOff(0)\r\n");
}

// Each save-and-load cycle adds exactly one line break at the end.
TEST(ProgramFile, SaveThenLoadAddsOneLineBreakPerCycle) {
  TempFolder folder;
  std::string text = "On(0)\nOff(0)";
  for (int cycle = 1; cycle <= 3; ++cycle) {
    TextEncoding encoding = TextEncoding::kUtf8;
    ASSERT_TRUE(SaveProgramFile(folder.File("a.rcp"), text, encoding));
    const LoadedProgram loaded = LoadProgramFile(folder.File("a.rcp"));
    ASSERT_EQ(loaded.failure, LoadFailure::kNone);
    // The break the save adds comes back as an LF, so each cycle's text ends in one LF more: after
    // cycle 2 it ends in two.
    EXPECT_EQ(loaded.text, "On(0)\nOff(0)" + std::string(static_cast<size_t>(cycle), '\n'));
    text = loaded.text;
  }
}

TEST(ProgramFile, LineBreaksOfAnySystemLoadAsLines) {
  TempFolder folder;
  // A lone CR also counts as a line break, so CRLF, LF and CR each become one LF.
  WriteFile(folder.File("a.rcp"), "A\r\nB\nC\rD");
  EXPECT_EQ(LoadProgramFile(folder.File("a.rcp")).text, "A\nB\nC\nD");
}

TEST(ProgramFile, Latin1FileLoadsAndIsSavedBackAsLatin1) {
  TempFolder folder;
  const std::string latin1 =
      "<Gr\xfc\xdf"
      "e>\r\nOn(0)\r\n";
  WriteFile(folder.File("a.rcp"), latin1);
  const LoadedProgram loaded = LoadProgramFile(folder.File("a.rcp"));
  ASSERT_EQ(loaded.failure, LoadFailure::kNone);
  EXPECT_EQ(loaded.encoding, TextEncoding::kLatin1);
  // Each high Latin-1 byte comes back as a two-byte UTF-8 sequence, and the CRLFs come back as
  // LFs.
  EXPECT_EQ(loaded.text,
            "<Gr\xc3\xbc\xc3\x9f"
            "e>\nOn(0)\n");
  TextEncoding encoding = loaded.encoding;
  std::string text = loaded.text;
  // Taking off the LF the load added lets the save, which appends a CRLF, give back the original
  // bytes.
  text.pop_back();  // as the editor shows it, without the saved line break
  ASSERT_TRUE(SaveProgramFile(folder.File("a.rcp"), text, encoding));
  EXPECT_EQ(TempFolder::Read(folder.File("a.rcp")), latin1);
  EXPECT_EQ(encoding, TextEncoding::kLatin1);
}

TEST(ProgramFile, ByteOrderMarkIsLeftOutOfTheTextAndSavedAgain) {
  TempFolder folder;
  const std::string marked = "\xEF\xBB\xBFOn(0)\r\nOff(0)\r\n";
  WriteFile(folder.File("a.rcp"), marked);
  const LoadedProgram loaded = LoadProgramFile(folder.File("a.rcp"));
  ASSERT_EQ(loaded.failure, LoadFailure::kNone);
  EXPECT_EQ(loaded.text, "On(0)\nOff(0)\n");
  EXPECT_EQ(loaded.encoding, TextEncoding::kUtf8WithMark);
  TextEncoding encoding = loaded.encoding;
  // With kUtf8WithMark the save writes the mark back ahead of the text.
  ASSERT_TRUE(SaveProgramFile(folder.File("a.rcp"), "On(0)\nOff(0)", encoding));
  EXPECT_EQ(TempFolder::Read(folder.File("a.rcp")), marked);
  // A file without a mark gets none.
  encoding = TextEncoding::kUtf8;
  ASSERT_TRUE(SaveProgramFile(folder.File("b.rcp"), "On(0)", encoding));
  EXPECT_EQ(TempFolder::Read(folder.File("b.rcp")), "On(0)\r\n");
}

TEST(ProgramFile, Latin1ProgramWithCharactersBeyondLatin1IsSavedAsUtf8) {
  TempFolder folder;
  TextEncoding encoding = TextEncoding::kLatin1;
  // A character that Latin-1 cannot hold makes the save write UTF-8 and change the caller's
  // encoding, so later saves stay UTF-8.
  ASSERT_TRUE(SaveProgramFile(folder.File("a.rcp"), "<\xe2\x82\xac>", encoding));
  EXPECT_EQ(encoding, TextEncoding::kUtf8);
  EXPECT_EQ(TempFolder::Read(folder.File("a.rcp")), "<\xe2\x82\xac>\r\n");
}

// Besides malformed sequences, IsValidUtf8 refuses overlong forms, surrogate code points and
// values past the end of Unicode.
TEST(ProgramFile, Utf8Detection) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"ascii", "On(0)", true},
      {"two-byte", "\xc3\xa4", true},
      {"four-byte", "\xf0\x9f\x98\x80", true},
      {"lone continuation", "\x80", false},
      {"truncated", "\xe2\x82", false},
      {"overlong", "\xc0\xaf", false},
      {"surrogate", "\xed\xa0\x80", false},
      {"beyond unicode", "\xf4\x90\x80\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

TEST(ProgramFile, RefusesWhatIsNotAProgramText) {
  TempFolder folder;
  // NUL and control bytes mark the file as not text.
  WriteFile(folder.File("binary.rcp"), std::string("On(0)\0\x01\x02", 8));
  EXPECT_EQ(LoadProgramFile(folder.File("binary.rcp")).failure, LoadFailure::kNotText);
  {
    std::ofstream big(folder.File("big.rcp"), std::ios::binary);
    // Writing one byte after a 50 MiB seek makes a file just over 50 MiB, which LoadProgramFile
    // refuses as too large.
    big.seekp(static_cast<std::streamoff>(50) << 20);
    big << 'x';
  }
  EXPECT_EQ(LoadProgramFile(folder.File("big.rcp")).failure, LoadFailure::kTooLarge);
  EXPECT_EQ(LoadProgramFile(folder.File("missing.rcp")).failure, LoadFailure::kCannotRead);
}

// A save that cannot be completed leaves the old file exactly as it was. The temporary file's
// name is taken by a folder, so the write fails even for the superuser.
TEST(ProgramFile, FailedSaveLeavesTheOldFileIntact) {
  TempFolder folder;
  WriteFile(folder.File("a.rcp"), "Old()\r\n");
  std::filesystem::create_directory(folder.File("a.rcp.tmp"));
  TextEncoding encoding = TextEncoding::kUtf8;
  EXPECT_FALSE(SaveProgramFile(folder.File("a.rcp"), "New()", encoding));
  EXPECT_EQ(TempFolder::Read(folder.File("a.rcp")), "Old()\r\n");
}

TEST(ProgramFile, SaveIntoAMissingFolderFails) {
  TempFolder folder;
  TextEncoding encoding = TextEncoding::kUtf8;
  // The save does not create missing folders, so it fails there.
  EXPECT_FALSE(SaveProgramFile(folder.File("no/such/a.rcp"), "On(0)", encoding));
}

}  // namespace
}  // namespace tolle::station
