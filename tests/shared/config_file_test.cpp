/*
 * Tests the RCX.CFG record: FormatConfigRecord writes six numeric fields and then six quoted
 * colour strings ending in CR LF, and ParseConfigRecord reads that text back. WriteConfigFile and
 * ReadConfigFile move the record to and from disk, writing through a temporary file. Paths picks
 * the folder that holds the settings and where the README is read from.
 */
#include "shared/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/paths.h"
#include "support/temp_folder.h"

namespace tolle {
namespace {

namespace fs = std::filesystem;

TEST(ConfigRecord, InitialStateLine) {
  // A default record gives six zeros and six empty quoted strings.
  EXPECT_EQ(FormatConfigRecord({}), "0,0,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(ConfigRecord, ReadsBackWhatItWrites) {
  ConfigRecord record;
  record.comPort = 2;
  record.brickType = 1;
  record.activeConnection = 1;
  record.autoSave = 1;
  record.infraredPower = -1;
  // infraredPower -1 and an empty colour in the middle must both survive the round trip unchanged.
  record.colors = {"32768", "255", "", "16777215", "0", "255"};
  ConfigRecord read;
  ASSERT_TRUE(ParseConfigRecord(FormatConfigRecord(record), read));
  EXPECT_EQ(read, record);
}

TEST(ConfigRecord, BadFieldsEndTheReading) {
  struct Case {
    const char* name;
    const char* text;
    int16_t brickType;
    const char* firstColour;
  };
  // Parsing fills the record field by field and stops at the first bad field, so earlier fields
  // keep what was read and later ones keep their old values. For example, "missing colours" sets
  // brickType 1 but leaves the first colour as "old", and 99999 stops the parse at the second
  // field. Blanks around fields and a lone LF are accepted.
  const Case cases[] = {
      {"blanks around fields", " 0 , 1 ,0,0,0,0, \"7\" ,\"\",\"\",\"\",\"\",\"\"", 1, "7"},
      {"lf only", "0,1,0,0,0,0,\"7\",\"\",\"\",\"\",\"\",\"\"\n", 1, "7"},
      {"empty file", "", 0, "old"},
      {"text for a number", "0,x,0", 0, "old"},
      {"number too large", "0,99999,0", 0, "old"},
      {"missing colours", "0,1,0,0,0,0", 1, "old"},
      {"unquoted colour", "0,1,0,0,0,0,7,\"\"", 1, "old"},
  };
  for (const Case& c : cases) {
    ConfigRecord record;
    record.colors[0] = "old";
    // Only these two rows hold a whole record, so only they return true.
    const bool complete =
        std::string_view(c.name) == "blanks around fields" || std::string_view(c.name) == "lf only";
    EXPECT_EQ(ParseConfigRecord(c.text, record), complete) << c.name;
    EXPECT_EQ(record.brickType, c.brickType) << c.name;
    EXPECT_EQ(record.colors[0], c.firstColour) << c.name;
  }
}

TEST(ConfigFile, WritesThroughATemporaryFile) {
  testing::TempFolder temp;
  const fs::path& dir = temp.path();
  const Paths paths(dir);
  ConfigRecord record;
  record.brickType = 1;
  ASSERT_TRUE(WriteConfigFile(paths.ConfigFile(), record));
  std::ifstream in(paths.ConfigFile(), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  // A successful write leaves no temporary file behind.
  EXPECT_FALSE(fs::exists(dir / "RCX.CFG.tmp"));

  ConfigRecord read;
  EXPECT_TRUE(ReadConfigFile(paths.ConfigFile(), read));
  EXPECT_EQ(read, record);
  EXPECT_FALSE(ReadConfigFile(dir / "missing.cfg", read));
  // A missing folder makes the write fail; the folder is not created.
  EXPECT_FALSE(WriteConfigFile(dir / "no" / "such" / "RCX.CFG", record));
}

TEST(Paths, ExecutableFolderWhenWritableElseTheUserFolder) {
  testing::TempFolder temp;
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "app");
  // An existing executable folder is kept; when it is missing the user folder is used, and it is
  // created.
  EXPECT_EQ(Paths::Choose(dir / "app", dir / "user").Folder(), dir / "app");
  EXPECT_EQ(Paths::Choose(dir / "missing", dir / "user").Folder(), dir / "user");
  EXPECT_TRUE(fs::is_directory(dir / "user"));
  EXPECT_EQ(Paths(dir).ConfigFile(), dir / "RCX.CFG");
  EXPECT_EQ(Paths(dir).ReadmeFile(), dir / "README.txt");
}

TEST(Paths, AnInstalledStationKeepsItsSettingsInTheUserFolderAndReadsTheInstalledReadme) {
  testing::TempFolder temp;
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "usr" / "bin");
  fs::create_directories(dir / "usr" / "share" / "tollemarcher");
  // The bin folder can be written to here, as it can by root: still the user's folder.
  const Paths installed = Paths::Choose(dir / "usr" / "bin", dir / "user");
  EXPECT_EQ(installed.Folder(), dir / "user");
  EXPECT_EQ(installed.ReadmeFile(), dir / "usr" / "share" / "tollemarcher" / "README.txt");
  // A README.txt the user put in their own folder is shown instead.
  std::ofstream(dir / "user" / "README.txt") << "mine";
  EXPECT_EQ(Paths::Choose(dir / "usr" / "bin", dir / "user").ReadmeFile(),
            dir / "user" / "README.txt");
  // A bin folder without share/tollemarcher beside it is an ordinary folder.
  fs::create_directories(dir / "build" / "bin");
  EXPECT_EQ(Paths::Choose(dir / "build" / "bin", dir / "user").Folder(), dir / "build" / "bin");
}

}  // namespace
}  // namespace tolle
