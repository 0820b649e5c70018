/*
 * Checks the RCX.CFG settings record. ReadSettings parses one comma-separated line of six numbers
 * and six quoted colour strings into StationSettings. RecordFromSettings and FormatConfigRecord
 * turn settings back into that line with a CRLF, which WriteConfigFile stores. Reading never
 * fails: fields that are missing or cannot be used keep their initial values. The colour helpers
 * convert a stored decimal value to and from its red, green and blue bytes, and give each empty
 * colour entry a default.
 */
#include "station/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.h"

namespace tolle::station {
namespace {

using tolle::testing::TempFolder;

void WriteFile(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(StationSettings, MissingFileGivesInitialSettingsAndTheSampleLine) {
  TempFolder folder;
  const StationSettings settings = ReadSettings(folder.File("RCX.CFG"));
  // A missing file gives default-constructed settings, which format as six zeros and six empty
  // quoted strings.
  EXPECT_EQ(settings, StationSettings{});
  EXPECT_EQ(FormatConfigRecord(RecordFromSettings(settings)),
            "0,0,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(StationSettings, RoundTripThroughTheFile) {
  TempFolder folder;
  StationSettings settings;
  settings.giComPort = 2;
  settings.giBrickType = 1;
  settings.gbActiveConnection = 1;
  settings.gbColorComment = 1;
  settings.gbAutoSave = 1;
  settings.giInfraredPower = 1;
  settings.gsColors = {"32768", "16711680", "8388736", "16777215", "0", "255"};
  ASSERT_TRUE(WriteConfigFile(folder.File("RCX.CFG"), RecordFromSettings(settings)));
  // The six numbers come first, unquoted, and the six colours follow in quotes.
  EXPECT_EQ(TempFolder::Read(folder.File("RCX.CFG")),
            "2,1,1,1,1,1,\"32768\",\"16711680\",\"8388736\",\"16777215\",\"0\",\"255\"\r\n");
  EXPECT_EQ(ReadSettings(folder.File("RCX.CFG")), settings);
}

// A damaged file never stops the station: what can be read is used, the rest is initial.
TEST(StationSettings, DamagedFilesKeepInitialValuesForWhatCannotBeRead) {
  struct Case {
    const char* name;
    std::string content;
    int16_t comPort;
    int16_t brickType;
    std::string commentColor;
  };
  // Text that cannot be read as a number ends the reading there, so every later field keeps its
  // initial value: the huge number leaves even the brick kind at 0. A number that reads but is out
  // of range resets only its own field, so after port 7 the brick kind 1 and colour "255" still
  // count. Fields past the twelfth are ignored.
  const Case cases[] = {
      {"empty", "", 0, 0, ""},
      {"too few fields", "3,1,0", 3, 1, ""},
      {"text in a number field", "2,RCX,0,0,0,0,\"1\",\"\",\"\",\"\",\"\",\"\"\r\n", 2, 0, ""},
      {"huge number", "99999999999999999999,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n", 0, 0, ""},
      {"port out of range", "7,1,0,0,0,0,\"255\",\"\",\"\",\"\",\"\",\"\"\r\n", 0, 1, "255"},
      {"negative brick kind", "1,-1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n", 1, 0, ""},
      {"colour beyond 24 bits", "1,1,0,0,0,0,\"16777216\",\"\",\"\",\"\",\"\",\"\"\r\n", 1, 1, ""},
      {"colour not a number", "1,1,0,0,0,0,\"red\",\"\",\"\",\"\",\"\",\"\"\r\n", 1, 1, ""},
      {"binary", std::string("\x00\xff\x01,\x02\"\x7f", 7), 0, 0, ""},
      {"extra fields", "1,1,0,0,0,0,\"5\",\"\",\"\",\"\",\"\",\"\",9,9\r\n", 1, 1, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder.File("RCX.CFG"), c.content);
    const StationSettings settings = ReadSettings(folder.File("RCX.CFG"));
    EXPECT_EQ(settings.giComPort, c.comPort);
    EXPECT_EQ(settings.giBrickType, c.brickType);
    EXPECT_EQ(settings.gsColors[kColorComment], c.commentColor);
  }
}

TEST(StationSettings, CheckBoxesOtherThanZeroOrOneReadAsClear) {
  // A check box is set only when its record value is exactly 1; 0, 2 and negative values all read
  // as clear.
  ConfigRecord record;
  record.activeConnection = 2;
  record.colorComment = -1;
  record.autoSave = 1;
  const StationSettings settings = SettingsFromRecord(record);
  EXPECT_EQ(settings.gbActiveConnection, 0);
  EXPECT_EQ(settings.gbColorComment, 0);
  EXPECT_EQ(settings.gbAutoSave, 1);
}

TEST(StationSettings, ColoursKeepRedInTheLowByte) {
  // A colour value keeps red in bits 0 to 7, green in bits 8 to 15 and blue in bits 16 to 23, so
  // 0x563412 splits into red 0x12, green 0x34 and blue 0x56.
  EXPECT_EQ(RgbOf(255).red, 255);
  EXPECT_EQ(RgbOf(65280).green, 255);
  EXPECT_EQ(RgbOf(0xFF0000).blue, 255);
  EXPECT_EQ(ValueOf({0x12, 0x34, 0x56}), 0x563412u);
  EXPECT_EQ(ColorValue("16777215"), 0xFFFFFFu);
  // ColorValue refuses an empty string, a trailing space and a sign.
  EXPECT_FALSE(ColorValue(""));
  EXPECT_FALSE(ColorValue("12 "));
  EXPECT_FALSE(ColorValue("-1"));
}

// An empty entry means the colour the Syntax Color window shows for its place; a set entry
// means itself, black (0) included.
TEST(StationSettings, EmptyColourEntriesMeanTheirDefaults) {
  StationSettings settings;
  const struct {
    ColorIndex index;
    uint32_t empty;
  } defaults[] = {
      {kColorComment, 0x008000},    {kColorDefine, 0xFF0000}, {kColorInclude, 0x800080},
      {kColorBackground, 0xFFFFFF}, {kColorText, 0x000000},   {kColorError, 0x0000FF},
  };
  // ColorOf gives an empty entry the default for its place and any other entry its own value, so
  // "0" gives 0 even for the comment colour, whose default is 0x008000.
  for (const auto& d : defaults) EXPECT_EQ(ColorOf(settings, d.index), d.empty) << d.index;
  settings.gsColors[kColorComment] = "0";
  settings.gsColors[kColorBackground] = "255";
  EXPECT_EQ(ColorOf(settings, kColorComment), 0u);
  EXPECT_EQ(ColorOf(settings, kColorBackground), 255u);
  EXPECT_EQ(ColorOf(settings, kColorText), 0u);
  EXPECT_EQ(FormatConfigRecord(RecordFromSettings(StationSettings{})),
            "0,0,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n")
      << "the defaults are never written for empty entries";
}

}  // namespace
}  // namespace tolle::station
