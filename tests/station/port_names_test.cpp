// Lines of PORTS.CFG that cannot be read, and port names that are no port.
#include <gtest/gtest.h>

#include <fstream>

#include "station/port_map.h"
#include "support/temp_folder.h"

namespace tolle::station {
namespace {

TEST(PortMapProblems, LinesThatCannotBeReadAreNamedWithTheirNumber) {
  tolle::testing::TempFolder temp;
  const std::string file = temp.File("PORTS.CFG");
  std::ofstream(file, std::ios::binary) << "COM2=/dev/ttyS1\r\n"
                                           "COM1:/dev/ttyS0\r\n"
                                           "\r\n"
                                           "  \r\n"
                                           "COM1 /dev/ttyS0\r\n"
                                           "com01=/dev/ttyS0\r\n"
                                           "COM3=\r\n"
                                           "COM4=a=b\n"
                                           " com3 = /dev/ttyACM0";
  PortMap map;
  std::vector<std::string> problems;
  EXPECT_TRUE(map.Load(file, &problems));
  EXPECT_EQ(problems, (std::vector<std::string>{
                          file + ":2: not a \"COMn=device\" line with n from 1 to 4",
                          file + ":5: not a \"COMn=device\" line with n from 1 to 4",
                          file + ":6: not a \"COMn=device\" line with n from 1 to 4",
                          file + ":7: no usable device for COM3",
                          file + ":8: no usable device for COM4",
                      }));
  EXPECT_EQ(map.Device(1), "sim") << "a bad line changes nothing";
  EXPECT_EQ(map.Device(2), "/dev/ttyS1");
  EXPECT_EQ(map.Device(3), "/dev/ttyACM0");
  EXPECT_EQ(map.Device(4), "/dev/usb/legousbtower0");
}

// A folder in the file's place makes the read fail, which is reported once with the path. A
// missing file makes Load return false and report nothing, so the defaults stay.
TEST(PortMapProblems, ADamagedFileIsOneProblem) {
  tolle::testing::TempFolder temp;
  std::filesystem::create_directory(temp.path() / "PORTS.CFG");
  PortMap map;
  std::vector<std::string> problems;
  EXPECT_FALSE(map.Load(temp.path() / "PORTS.CFG", &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("PORTS.CFG: damaged settings file"), std::string::npos);
  problems.clear();
  EXPECT_FALSE(map.Load(temp.path() / "missing", &problems));
  EXPECT_TRUE(problems.empty()) << "no file: the defaults, quietly";
}

// ParsePortName gives either a station port from 1 to 4 with an empty device, or port 0 with the
// name itself as the device. COM names match in any case and after spaces are trimmed, but "sim"
// matches only in lower case. "./tower" counts as a device path, while a bare "ttyS0" does not.
TEST(PortNames, WhatAPortNameStandsFor) {
  struct Case {
    const char* name;
    int port;
    const char* device;
  };
  const Case cases[] = {
      {"COM1", 1, ""},
      {"com4", 4, ""},
      {" Com2 ", 2, ""},
      {"sim", 0, "sim"},
      {"/dev/pts/3", 0, "/dev/pts/3"},
      {"./tower", 0, "./tower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const auto named = ParsePortName(c.name, why);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->port, c.port);
    EXPECT_EQ(named->device, c.device);
  }
  for (const char* bad : {"", "  ", "COM5", "COM0", "com01", "SIM", "Sim", "ttyS0"}) {
    SCOPED_TRACE(bad);
    std::string why;
    EXPECT_FALSE(ParsePortName(bad, why));
    // Every refusal puts the same hint into why, listing the forms a name may take.
    EXPECT_NE(why.find("name COM1 to COM4, sim, or a device path"), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace tolle::station
