// The port map (PORTS.CFG) and the way a link finds the device of its port through it.
#include "station/port_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "brick/link/rcx_link.h"
#include "station/transports.h"
#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle::station {
namespace {

TEST(PortMapTest, DefaultsResolveAndSurviveAFile) {
  PortMap map;
  EXPECT_EQ(map.Device(1), "sim");
  EXPECT_EQ(map.Device(4), "/dev/usb/legousbtower0");
  EXPECT_EQ(map.Resolve("com2"), "/dev/ttyS0");
  EXPECT_EQ(map.Resolve("sim"), "sim");
  EXPECT_EQ(map.Resolve("/dev/pts/7"), "/dev/pts/7");
  EXPECT_EQ(map.Resolve("COM5"), "COM5") << "not a station port: taken as a device name";
  EXPECT_EQ(map.Device(0), "");
  EXPECT_EQ(PortMapFile(Paths("/station")), std::filesystem::path("/station/PORTS.CFG"));
  EXPECT_FALSE(map.SetDevice(5, "/dev/x"));
  EXPECT_FALSE(map.SetDevice(2, "a=b"));
  EXPECT_FALSE(map.SetDevice(2, "  "));
  ASSERT_TRUE(map.SetDevice(2, "/dev/ttyUSB3"));

  tolle::testing::TempFolder temp;
  const auto file = temp.path() / "PORTS.CFG";
  ASSERT_TRUE(map.Save(file));
  {
    std::ofstream append(file, std::ios::app);
    append << "garbage line\nCOM9=/dev/nowhere\ncom3 = /dev/ttyACM0\n";
  }
  PortMap read;
  ASSERT_TRUE(read.Load(file));
  EXPECT_EQ(read.Device(1), "sim");
  EXPECT_EQ(read.Device(2), "/dev/ttyUSB3");
  EXPECT_EQ(read.Device(3), "/dev/ttyACM0");
  std::filesystem::remove(file);
  EXPECT_FALSE(read.Load(file)) << "a missing file keeps the map";
  EXPECT_EQ(read.Device(2), "/dev/ttyUSB3");
}

TEST(PortMapTest, DeviceKinds) {
  EXPECT_EQ(KindOfDevice("sim"), DeviceKind::kSimulated);
  EXPECT_EQ(KindOfDevice("/dev/usb/legousbtower1"), DeviceKind::kUsbTower);
  EXPECT_EQ(KindOfDevice("/dev/ttyS0"), DeviceKind::kSerialTower);
}

// A link on the station's ports: COM1 is the built-in brick (kept across link set-ups, so a
// program stays on it); a missing device is "cannot be located", quickly and without a hang.
TEST(LinkPortsTest, SimulatedBrickOnCom1AndMissingDevices) {
  tolle::testing::RecordingScreen screen;
  PortMap ports;
  ASSERT_TRUE(ports.SetDevice(2, "/nonexistent/ttyS9"));
  ASSERT_TRUE(ports.SetDevice(4, "/nonexistent/legousbtower9"));
  link::RcxLink link(&screen, DevicesOf(ports), TransportsWith(nullptr));
  link.BrickComPort(1);
  link.BrickKind(1);
  ASSERT_TRUE(link.OpenLink());
  ASSERT_TRUE(link.IsBrickAlive());
  ASSERT_TRUE(link.SetVar(2, 2, 77));
  ASSERT_TRUE(link.OpenLink());
  EXPECT_EQ(link.Poll(0, 2), 77) << "the same simulated brick after a second set-up";

  link.BrickComPort(4);
  EXPECT_FALSE(link.OpenLink());
  EXPECT_FALSE(link.IsBrickAlive());
  EXPECT_NE(link.LastError().find("legousbtower9"), std::string::npos) << link.LastError();
  link.BrickComPort(2);
  EXPECT_FALSE(link.OpenLink()) << "no serial transport in this factory";
  EXPECT_FALSE(link.IsBrickAlive());
}

}  // namespace
}  // namespace tolle::station
