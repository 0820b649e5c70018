// The connection doctor over device nodes made for the test: its verdicts for each kind of
// node, the fixes it gives, the advice line and tollemarcher-cli doctor's exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "brick/serial/serial_tower.h"
#include "cli_fixture.h"
#include "station/port_doctor.h"
#include "support/fake_pty.h"
#include "support/sim_process.h"

namespace tolle::station {
namespace {

namespace fs = std::filesystem;
using tolle::testing::FakePty;
using tolle::testing::SimProcess;

// A transport that cannot be opened for want of permission: what opening a node without
// access gives when the test runs as root, who may open anything.
class NoAccessTransport : public link::Transport {
 public:
  // The device name is kept only to build the failure text.
  explicit NoAccessTransport(std::string device) : device_(std::move(device)) {}
  // Open always fails with kNoAccess and "<device>: Permission denied", the text the cases expect
  // to see as "(Permission denied)".
  bool Open() override {
    return Fail(link::TransportError::kNoAccess, device_ + ": Permission denied");
  }
  void Close() override {}
  // The transport is never open; every write and read reports failure and its clock stands at
  // zero.
  bool IsOpen() const override { return false; }
  bool Write(std::span<const uint8_t>) override { return false; }
  bool Read(std::vector<uint8_t>&, int64_t) override { return false; }
  void Discard() override {}
  void Wait(int64_t) override {}
  int64_t NowMicros() override { return 0; }

 private:
  std::string device_;
};

// The system's transports, except that nodes without read and write permission for their
// owner fail as they would for a user who is not root.
TransportMaker SystemMakerHonouringPermissions() {
  // The returned maker is called once per device while DiagnoseAll runs the probes.
  return [](const std::string& device) -> std::unique_ptr<link::Transport> {
    struct stat info {};
    // Only as root, and only for a node stat can read, the owner's read and write bits are
    // checked. Example: perms::none gives a mode of 0, 0 & 0600 is not 0600, so a
    // NoAccessTransport is returned. As any other user the real open fails by itself.
    if (geteuid() == 0 && ::stat(device.c_str(), &info) == 0 && (info.st_mode & 0600) != 0600) {
      return std::make_unique<NoAccessTransport>(device);
    }
    // Every other node gets the system transport for an RCX with the serial tower maker.
    return TransportFor(device, BrickKind::kRcx, serial::MakeSerialTower);
  };
}

// FactsWith takes the system facts but replaces the udev rule lookup with a fixed answer.
DeviceFacts FactsWith(const std::string& udevRule) {
  DeviceFacts facts = DeviceFacts::System();
  // The rule is captured by value, so the lambda outlives the argument. An empty rule gives the
  // "install the udev rule" fix below.
  facts.udevRule = [udevRule] { return udevRule; };
  return facts;
}

TEST(Doctor, VerdictsOverFakeNodes) {
  // The simulated brick cannot start without its executable, so the test stops here.
  ASSERT_TRUE(fs::exists(TOLLE_SIM_EXE));
  testing::TempFolder temp;
  // Judging by its expected verdicts, this pty has a simulated tower that echoes and an RCX behind
  // it.
  SimProcess brick(TOLLE_SIM_EXE, "--echo");
  // These two ptys give the "echo, no brick" and "no echo" cases.
  FakePty echoOnly(true);
  FakePty silent(false);
  // A regular file with no permissions stands in for a serial node that cannot be opened.
  const std::string locked = temp.File("ttyLocked");
  std::ofstream(locked) << "";
  fs::permissions(locked, fs::perms::none);
  // The legousbtower name makes this node count as a USB tower, so its fix is the udev rule rather
  // than a group.
  const std::string lockedTower = temp.File("legousbtower3");
  std::ofstream(lockedTower) << "";
  fs::permissions(lockedTower, fs::perms::none);
  ASSERT_FALSE(brick.Device().empty());
  ASSERT_FALSE(echoOnly.Device().empty());

  struct Case {
    const char* name;
    std::string device;
    OpenVerdict open;
    std::optional<bool> tower;
    std::optional<BrickKind> brick;
    const char* says;  // a piece of DescribeDiagnosis's line
  };
  const Case cases[] = {
      {"pty with the simulated brick", brick.Device(), OpenVerdict::kOpened, true, BrickKind::kRcx,
       "opens; a tower echoes; an RCX answers"},
      {"pty with an echo but no brick", echoOnly.Device(), OpenVerdict::kOpened, true, std::nullopt,
       "opens; a tower echoes; no brick answers"},
      {"pty with no echo", silent.Device(), OpenVerdict::kOpened, false, std::nullopt,
       "opens; no tower answers (nothing came back as echo)"},
      {"serial node without permission", locked, OpenVerdict::kNoAccess, std::nullopt, std::nullopt,
       "no permission (Permission denied); to fix: join the group dialout (sudo usermod -aG "
       "dialout $USER), then log out and in again"},
      {"USB tower node without permission", lockedTower, OpenVerdict::kNoAccess, std::nullopt,
       std::nullopt,
       "(USB tower): no permission (Permission denied); to fix: install the udev "
       "rule 60-tollemarcher.rules"},
      {"missing node", temp.File("ttyGone"), OpenVerdict::kMissing, std::nullopt, std::nullopt,
       "(serial port): missing"},
  };
  // Diagnoses are compared with cases by index, so DiagnoseAll must return them in the order of
  // devices even though the probes run side by side.
  std::vector<std::string> devices;
  for (const Case& c : cases) devices.push_back(c.device);
  const DeviceFacts facts = FactsWith("");
  const TransportMaker make = SystemMakerHonouringPermissions();
  const auto started = std::chrono::steady_clock::now();
  // Each device is probed through ProbeDevice with the permission-honouring maker.
  // serial::RunOnSerialThreads runs the probes.
  const auto diagnoses = DiagnoseAll(
      devices, [&](const std::string& device) { return ProbeDevice(device, make, facts); },
      serial::RunOnSerialThreads);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(diagnoses.size(), std::size(cases));
  for (size_t i = 0; i < diagnoses.size(); ++i) {
    const Case& c = cases[i];
    const PortDiagnosis& d = diagnoses[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.device, c.device);
    EXPECT_EQ(d.open, c.open);
    EXPECT_EQ(d.tower, c.tower);
    EXPECT_EQ(d.brick, c.brick);
    EXPECT_NE(DescribeDiagnosis(d).find(c.says), std::string::npos) << DescribeDiagnosis(d);
  }
  // Only the simulated brick answered, so the advice names it both as the station's COM port
  // target and as --port.
  EXPECT_EQ(DoctorAdvice(diagnoses), "Use " + brick.Device() +
                                         ": an RCX answers there (set a COM port to it in the "
                                         "station, or pass --port " +
                                         brick.Device() + ").");
  EXPECT_TRUE(AnyBrickAnswered(diagnoses));
  // Probed side by side: the slowest probe (two brick kinds asked on the echoing pty), not
  // the sum. Generous for a loaded machine; the figure itself is the benchmark's.
  EXPECT_LT(took, std::chrono::seconds(6));
}

TEST(Doctor, FixesForWhatKeepsANodeShut) {
  // The facts are stubs: every node's group is uucp, one fixed program holds any node, and the
  // udev rule is installed. Each fix can therefore be compared word for word.
  DeviceFacts facts;
  facts.group = [](const std::string&) { return std::string("uucp"); };
  facts.holders = [](const std::string&) { return std::vector<std::string>{"minicom (pid 42)"}; };
  facts.udevRule = [] { return std::string("/usr/lib/udev/rules.d/60-tollemarcher.rules"); };
  struct Case {
    const char* name;
    std::string device;
    OpenVerdict open;
    const char* fix;
  };
  // The fix depends on the device kind and the verdict. kFailed has no fix, so it gives an empty
  // string.
  const Case cases[] = {
      {"serial, the node's own group", "/dev/ttyS0", OpenVerdict::kNoAccess,
       "join the group uucp (sudo usermod -aG uucp $USER), then log out and in again"},
      {"USB tower with the rule in place", "/dev/usb/legousbtower0", OpenVerdict::kNoAccess,
       "the udev rule /usr/lib/udev/rules.d/60-tollemarcher.rules is in place: unplug the tower "
       "and plug it in again, and make sure you are logged in at the computer's own screen"},
      {"busy, holder known", "/dev/ttyUSB0", OpenVerdict::kBusy,
       "close minicom (pid 42), which holds it"},
      {"missing USB tower", "/dev/usb/legousbtower1", OpenVerdict::kMissing,
       "plug the USB tower in (the kernel's legousbtower driver makes the node)"},
      {"other failure", "/dev/ttyS1", OpenVerdict::kFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortDiagnosis d;
    d.device = c.device;
    // The kind comes from the path alone, as a probe would set it.
    d.kind = KindOfDevice(c.device);
    d.open = c.open;
    EXPECT_EQ(OpenFix(d, facts), c.fix);
  }
}

// The programs holding a node are found in /proc: here a shell that keeps it open.
TEST(Doctor, FindsTheProgramHoldingANode) {
  testing::TempFolder temp;
  const std::string node = temp.File("ttyHeld");
  const std::string ready = temp.File("ready");
  std::ofstream(node) << "";
  // The shell opens the node on fd 3, marks readiness, then execs sleep. exec keeps the pid and
  // the open fd, so the holder's pid is the forked one.
  const std::string command = "exec 3<'" + node + "'; touch '" + ready + "'; exec sleep 30";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // In the child, _exit(127) ends a failed execl without running the parent's test code or
  // destructors.
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The loop waits at most 500 × 10 ms, about 5 s, for the ready file.
  for (int i = 0; i < 500 && !fs::exists(ready); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the exec of sleep
  const auto holders = DeviceFacts::System().holders(node);
  // The child is killed and reaped before the ASSERTs, so a failed one cannot return and leave the
  // sleep running.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  ASSERT_EQ(holders.size(), 1U);
  EXPECT_NE(holders[0].find("(pid " + std::to_string(pid) + ")"), std::string::npos);
}

TEST(Doctor, AdviceWhenNoBrickAnswers) {
  // The brick counts as asked only when a tower echo is known to be true. The fix text follows the
  // verdict, so the advice can quote it.
  auto node = [](std::string device, OpenVerdict open, std::optional<bool> tower = {}) {
    PortDiagnosis d;
    d.device = std::move(device);
    d.kind = KindOfDevice(d.device);
    d.open = open;
    d.tower = tower;
    d.brickAsked = tower.value_or(false);
    d.fix = open == OpenVerdict::kNoAccess ? "join the group dialout" : "close minicom";
    return d;
  };
  struct Case {
    const char* name;
    std::vector<PortDiagnosis> diagnoses;
    const char* advice;
  };
  // The advice is chosen by what matters most. In "permission before busy" the kNoAccess node wins
  // though it is listed second, and an empty list means nothing was found.
  const Case cases[] = {
      {"a tower but no brick",
       {node("/dev/ttyS0", OpenVerdict::kOpened, false),
        node("/dev/ttyUSB0", OpenVerdict::kOpened, true)},
       "The tower on /dev/ttyUSB0 answers but no brick does: switch the brick on and put it in "
       "front of the tower."},
      {"a USB tower opens (it has no echo to ask)",
       {node("/dev/usb/legousbtower0", OpenVerdict::kOpened)},
       "The tower on /dev/usb/legousbtower0 answers but no brick does: switch the brick on and "
       "put it in front of the tower."},
      {"permission before busy",
       {node("/dev/ttyS0", OpenVerdict::kBusy), node("/dev/ttyUSB0", OpenVerdict::kNoAccess)},
       "Fix the permission of /dev/ttyUSB0 first: join the group dialout."},
      {"busy", {node("/dev/ttyS0", OpenVerdict::kBusy)}, "/dev/ttyS0 is busy: close minicom."},
      {"nothing found", {}, "No serial port or USB tower was found: plug the tower in."},
      {"nothing answers",
       {node("/dev/ttyS0", OpenVerdict::kOpened, false),
        node("/dev/ttyUSB0", OpenVerdict::kMissing)},
       "No tower answers: check that the tower is plugged into one of the ports above, its "
       "cable and its battery."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DoctorAdvice(c.diagnoses), c.advice);
    // In every case no brick answered.
    EXPECT_FALSE(AnyBrickAnswered(c.diagnoses));
  }
}

// The expected result keeps the found devices first, in their order. "sim", the empty entry and
// the repeated /dev/ttyS0 are dropped, legousbtower1 appears once, and hiddev0 in the USB folder
// is not taken.
TEST(Doctor, DevicesAreTheFoundAndTheMappedOnesOnceWithoutTheSimulation) {
  testing::TempFolder usb;
  std::ofstream(usb.File("legousbtower1")) << "";
  std::ofstream(usb.File("hiddev0")) << "";
  EXPECT_EQ(DoctorDevices({"/dev/ttyS0", "/dev/ttyUSB0"},
                          {"sim", "/dev/ttyS0", "/dev/ttyACM0", "", usb.File("legousbtower1")},
                          usb.path()),
            (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", usb.File("legousbtower1"),
                                      "/dev/ttyACM0"}));
}

// tollemarcher-cli doctor end to end: its lines, the advice last, and the exit status.
class DoctorCliTest : public testing::CliTest {};

// One device with an answering brick and one missing node give status 0, one line per device, then
// the advice.
TEST_F(DoctorCliTest, ExitStatusSaysWhetherABrickAnswered) {
  SimProcess brick(TOLLE_SIM_EXE, "--echo");
  const std::string gone = (dir_ / "ttyGone").string();
  const auto found = Cli("doctor '" + brick.Device() + "' '" + gone + "'");
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out, brick.Device() + " (serial port): opens; a tower echoes; an RCX answers\n" +
                           gone +
                           " (serial port): missing (No such file or directory); to fix: plug "
                           "the tower in, or choose another port\n"
                           "Use " +
                           brick.Device() +
                           ": an RCX answers there (set a COM port to it in the station, or "
                           "pass --port " +
                           brick.Device() + ").\n");
  // With only the missing node the status is 1. rfind from size() - 2 skips the final line feed,
  // so the substring is the last line, the advice.
  const auto none = Cli("doctor '" + gone + "'");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out.substr(none.out.rfind('\n', none.out.size() - 2) + 1),
            "No tower answers: check that the tower is plugged into one of the ports above, its "
            "cable and its battery.\n");
  // An unknown option is a usage error, status 2.
  EXPECT_EQ(Cli("doctor --bogus").status, 2);
}

}  // namespace
}  // namespace tolle::station

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The serial runtime is built from the arguments left after InitGoogleTest has taken out gtest's
  // own flags, and it is held for the whole of RUN_ALL_TESTS.
  tolle::serial::SerialRuntime serial(argc, argv);
  return RUN_ALL_TESTS();
}
