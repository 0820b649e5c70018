// The station model: its files, one copy of the settings, its own link over the port map, and
// the live connection check.
#include "station/station.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "station/live_check.h"
#include "support/fake_brick.h"
#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle::station {
namespace {

using tolle::testing::TempFolder;

// Each RCX.CFG field is comma-separated: the first is read into giComPort (2) and the second into
// giBrickType (1). The link setup uses port 3 for giComPort 2, one more, which matches the
// BrickComPort(2) that the live check sends for giComPort 1.
TEST(StationTest, SettingsAreTheSharedStateAndSurviveTheFiles) {
  TempFolder folder;
  {
    std::ofstream(folder.File("RCX.CFG"), std::ios::binary)
        << "2,1,0,1,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    std::ofstream(folder.File("PORTS.CFG"), std::ios::binary) << "COM3=/dev/ttyACM1\r\n";
  }
  Station station{Paths(folder.path())};
  station.Load();
  EXPECT_EQ(station.State().giComPort, 2) << "the language reads what the settings hold";
  EXPECT_EQ(station.State().giBrickType, 1);
  EXPECT_EQ(station.Ports().Device(3), "/dev/ttyACM1");
  EXPECT_EQ(station.CurrentLinkSetup().comPort, 3);

  // Changes made through State(), Settings() and Ports() must all reach the saved files. giComPort
  // becomes the first field and gsColors[kColorText] the fifth quoted field. The saved PORTS.CFG
  // lists COM1 to COM4, with the ports never set taking default devices.
  station.State().giComPort = 0;
  station.Settings().gsColors[kColorText] = "255";
  ASSERT_TRUE(station.Ports().SetDevice(2, "/dev/ttyUSB7"));
  ASSERT_TRUE(station.SaveSettings());
  ASSERT_TRUE(station.SavePorts());
  EXPECT_EQ(TempFolder::Read(folder.File("RCX.CFG")),
            "0,1,0,1,0,0,\"\",\"\",\"\",\"\",\"255\",\"\"\r\n");
  EXPECT_EQ(
      TempFolder::Read(folder.File("PORTS.CFG")),
      "COM1=sim\r\nCOM2=/dev/ttyUSB7\r\nCOM3=/dev/ttyACM1\r\nCOM4=/dev/usb/legousbtower0\r\n");
}

// Exit's writes keep each file's permissions, leave a file the user made read-only as it is
// (whatever rights the station runs with) and say why a file was not written.
TEST(StationTest, SavedFilesKeepTheirModeAndReadOnlyOnesAreLeftAlone) {
  namespace fs = std::filesystem;
  using fs::perms;
  // Each row gives the modes the two files start with, whether each save should write its file,
  // and the combined reason text expected from both saves.
  const struct {
    const char* name;
    perms settingsMode;
    perms portsMode;
    bool settingsWritten;
    bool portsWritten;
    const char* why;
  } cases[] = {
      {"private files", perms::owner_read | perms::owner_write,
       perms::owner_read | perms::owner_write | perms::group_read, true, true, ""},
      {"RCX.CFG read-only", perms::owner_read | perms::group_read | perms::others_read,
       perms::owner_read | perms::owner_write, false, true, "the file is read-only"},
      {"PORTS.CFG read-only", perms::owner_read | perms::owner_write, perms::owner_read, true,
       false, "the file is read-only"},
  };
  // Each case uses a fresh folder, so permissions from one row never affect the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string oldSettings = "1,0,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::string oldPorts = "COM1=/dev/ttyS1\r\n";
    std::ofstream(folder.File("RCX.CFG"), std::ios::binary) << oldSettings;
    std::ofstream(folder.File("PORTS.CFG"), std::ios::binary) << oldPorts;
    fs::permissions(folder.File("RCX.CFG"), c.settingsMode);
    fs::permissions(folder.File("PORTS.CFG"), c.portsMode);
    Station station{Paths(folder.path())};
    std::string settingsWhy;
    std::string portsWhy;
    EXPECT_EQ(station.SaveSettings(&settingsWhy), c.settingsWritten);
    EXPECT_EQ(station.SavePorts(&portsWhy), c.portsWritten);
    EXPECT_EQ(settingsWhy + portsWhy, c.why);
    EXPECT_EQ(TempFolder::Read(folder.File("RCX.CFG")) == oldSettings, !c.settingsWritten);
    EXPECT_EQ(TempFolder::Read(folder.File("PORTS.CFG")) == oldPorts, !c.portsWritten);
    EXPECT_EQ(fs::status(folder.File("RCX.CFG")).permissions(), c.settingsMode);
    EXPECT_EQ(fs::status(folder.File("PORTS.CFG")).permissions(), c.portsMode);
    // A save must not leave a .tmp file behind, whether it wrote or refused to write. The next
    // test shows that a save goes through such a file.
    EXPECT_FALSE(fs::exists(folder.File("RCX.CFG.tmp")) ||
                 fs::exists(folder.File("PORTS.CFG.tmp")));
  }
}

TEST(StationTest, AFileThatCannotBeWrittenSaysWhy) {
  TempFolder folder;
  // With a directory where PORTS.CFG should be, the save fails, and the reason is the system's
  // error text.
  std::filesystem::create_directory(folder.File("PORTS.CFG"));
  Station station{Paths(folder.path())};
  std::string why;
  EXPECT_FALSE(station.SavePorts(&why));
  EXPECT_EQ(why, "Is a directory");
  // A directory in the way of RCX.CFG.tmp makes the first step of the save fail, so RCX.CFG is
  // never created.
  std::filesystem::create_directory(folder.File("RCX.CFG.tmp"));  // blocks the write
  EXPECT_FALSE(station.SaveSettings(&why));
  EXPECT_EQ(why, "Is a directory");
  EXPECT_FALSE(std::filesystem::exists(folder.File("RCX.CFG")));
}

// The link asks the station's map for the device each time it is set up, so a device chosen
// in the ports view is used from the next exchange on.
TEST(StationTest, ItsLinkFollowsThePortMap) {
  TempFolder folder;
  Station station{Paths(folder.path())};
  tolle::testing::RecordingScreen screen;
  std::vector<std::string> serialDevices;
  // The maker records each serial device it is asked for and returns no transport, so every serial
  // open fails.
  const auto brick = station.MakeBrick(screen, [&serialDevices](const std::string& device) {
    serialDevices.push_back(device);
    return std::unique_ptr<link::Transport>();
  });
  link::RcxLink& link = brick->Spirit1();
  // The brick is set to COM2. The first open uses COM2's default device /dev/ttyS0, and the open
  // after SetDevice uses /dev/ttyS7. Once COM2 maps to "sim", the link opens without the maker and
  // the simulated brick answers.
  link.BrickComPort(2);
  EXPECT_FALSE(link.OpenLink());
  ASSERT_TRUE(station.Ports().SetDevice(2, "/dev/ttyS7"));
  EXPECT_FALSE(link.OpenLink());
  EXPECT_EQ(serialDevices, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS7"}));
  ASSERT_TRUE(station.Ports().SetDevice(2, "sim"));
  EXPECT_TRUE(link.OpenLink());
  EXPECT_TRUE(link.IsBrickAlive());
}

TEST(TransportsTest, EachDeviceKindHasItsTransport) {
  int serialMade = 0;
  const SerialTowerMaker serial = [&serialMade](const std::string&) {
    ++serialMade;
    return std::unique_ptr<link::Transport>();
  };
  // "sim" and a USB tower path get their transports without the serial maker. Any other path is
  // passed to the maker, and with no maker the result is nullptr.
  EXPECT_NE(TransportFor("sim", protocol::BrickKind::kRcx, serial), nullptr);
  EXPECT_NE(TransportFor("/dev/usb/legousbtower0", protocol::BrickKind::kRcx, serial), nullptr);
  EXPECT_EQ(serialMade, 0);
  TransportFor("/dev/ttyUSB0", protocol::BrickKind::kRcx, serial);
  EXPECT_EQ(serialMade, 1);
  EXPECT_EQ(TransportFor("/dev/ttyUSB0", protocol::BrickKind::kRcx, nullptr), nullptr);
}

TEST(TransportsTest, FoundDevicesListTheSimulatedBrickThenSerialPortsThenTowers) {
  TempFolder usb;
  // Only the legousbtower entries count as towers, and they come out sorted by name; "lp0" is
  // ignored. A folder that does not exist leaves "sim" alone in the list.
  for (const char* name : {"legousbtower1", "legousbtower0", "lp0"}) {
    std::ofstream(usb.File(name)) << "";
  }
  EXPECT_EQ(FoundDevices({"/dev/ttyS0"}, usb.path()),
            (std::vector<std::string>{"sim", "/dev/ttyS0", usb.File("legousbtower0"),
                                      usb.File("legousbtower1")}));
  EXPECT_EQ(FoundDevices({}, usb.path() / "missing"), std::vector<std::string>{"sim"});
}

TEST(LiveCheckTest, SetsTheLinkUpThenAsksForTheBrick) {
  struct Case {
    const char* name;
    bool openFails;
    bool alive;
    Connection expected;
  };
  // A port that cannot be opened reports kInterrupted even though the brick would answer. A link
  // that opens but gets no answer reports kNotConnected.
  const Case cases[] = {
      {"answers", false, true, Connection::kConnected},
      {"silent", false, false, Connection::kNotConnected},
      {"port cannot be opened", true, true, Connection::kInterrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globals g;
    g.giComPort = 1;
    g.giBrickType = 1;
    tolle::testing::RecordingScreen screen;
    tolle::testing::FakeBrick brick;
    brick.alive = c.alive;
    if (c.openFails) brick.failing = {"OpenLink"};
    Language lang(g, screen, brick);
    EXPECT_EQ(CheckConnection(lang), c.expected);
    const auto calls = brick.TakeCalls();
    // Only the first and fourth recorded calls are checked: the port number (giComPort plus one)
    // comes first, and OpenLink comes fourth, after two other setup calls.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "BrickComPort(2)");
    EXPECT_EQ(calls[3], "OpenLink()");
  }
}

}  // namespace
}  // namespace tolle::station
