// Value watching (host-side polling driven by Tick), the port map and the way a link finds
// its device, PBBRICK's VariableChange hook.
#include <filesystem>
#include <fstream>

#include "brick/link/pbbrick.h"
#include "link_fixture.h"
#include "support/temp_folder.h"

namespace tolle::link {
namespace {

class WatchTest : public LinkFixture {
 protected:
  struct Recorder : LinkEvents {
    void DownloadDone(int16_t, int16_t) override {}
    void VariableChange(int16_t source, int16_t number) override {
      changes.emplace_back(source, number);
    }
    std::vector<std::pair<int16_t, int16_t>> changes;
  };
  WatchTest() { link_->SetEvents(&events_); }
  Recorder events_;
};

TEST_F(WatchTest, ChangeIsRaisedOnceWhenDue) {
  link_->StartValueWatch(0, 5, 500);
  link_->Tick();
  EXPECT_TRUE(events_.changes.empty()) << "nothing changed";
  Brick().LoadBody(0, sim::BodyKind::kTask, 0, std::vector<uint8_t>{0x14, 0x05, 0x02, 0x07, 0x00});
  Brick().StartTask(0);
  sim_.Advance(100'000);
  screen_.ticks += 100;
  link_->Tick();
  EXPECT_TRUE(events_.changes.empty()) << "not due yet: 100 of 500 ms";
  screen_.ticks += 500;
  link_->Tick();
  ASSERT_EQ(events_.changes.size(), 1u);
  EXPECT_EQ(events_.changes[0], std::make_pair(int16_t{0}, int16_t{5}));
  screen_.ticks += 600;
  link_->Tick();
  EXPECT_EQ(events_.changes.size(), 1u) << "the value stayed 7";
}

TEST_F(WatchTest, StoppedWatchPollsNoMore) {
  link_->StartValueWatch(1, 0, 100);
  link_->StopValueWatch(1, 0);
  const uint64_t before = Brick().RequestsHandled();
  screen_.ticks += 1000;
  link_->Tick();
  EXPECT_EQ(Brick().RequestsHandled(), before);
}

TEST_F(WatchTest, PbbrickHookRunsOnVariableChange) {
  PBBRICK brick(screen_, sim_);
  int fires = 0;
  brick.VariableChange(0, 1);  // no hook yet: nothing happens
  brick.SetVariableChangeHook([&fires] { ++fires; });
  RcxLink& link = brick.Spirit1();
  ASSERT_TRUE(link.OpenLink());
  link.StartValueWatch(0, 3, 10);
  ASSERT_TRUE(link.SetVar(3, 2, 1));
  screen_.ticks += 20;
  link.Tick();
  EXPECT_EQ(fires, 1);
}

// ---- Ports -----------------------------------------------------------------------------------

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
  testing::RecordingScreen screen;
  PortMap ports;
  ASSERT_TRUE(ports.SetDevice(2, "/nonexistent/ttyS9"));
  ASSERT_TRUE(ports.SetDevice(4, "/nonexistent/legousbtower9"));
  RcxLink link(&screen, ports, StandardTransports());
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
}  // namespace tolle::link
