// The connection doctor: for each serial port and USB tower node, whether it opens (and if not,
// why and what fixes it), whether a tower answers on it and whether a brick answers through
// it. `tollemarcher-cli doctor` prints it; the ports view shows the open verdict of the device
// chosen.
//
// Each device is probed on a thread of its own with short time-outs, so a computer with many
// silent ports is done in about the time of one: a serial port without a tower costs the echo
// wait of one probe (~0.2 s), one with a tower but no brick two pings of each brick kind
// (~1.5 s). The steps stop at the first that fails: a port that does not open is not probed,
// and on a serial port that echoes nothing no brick is asked.
//
// What the system knows about a node (its group, who holds it, which udev rules are in place)
// is read through DeviceFacts, so tests can stand in for a system they cannot set up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brick/link/transport.h"
#include "shared/brick_kind.h"
#include "station/transports.h"

namespace tolle::station {

enum class OpenVerdict : uint8_t {
  kOpened,
  kNoAccess,  // permission denied
  kBusy,      // held by another program
  kMissing,   // no such device
  kFailed,    // any other reason
};
OpenVerdict VerdictOf(link::TransportError error);

// What the system can tell about a device node beyond the open itself.
struct DeviceFacts {
  // The group owning the node ("" when unknown).
  std::function<std::string(const std::string& device)> group;
  // The programs holding the node open, as "name (pid N)".
  std::function<std::vector<std::string>(const std::string& device)> holders;
  // Where the station's udev rule for the USB tower is installed ("" when nowhere).
  std::function<std::string()> udevRule;

  // The real system: stat and the group database, /proc, the udev rule folders.
  static DeviceFacts System();
};

// The file name of the udev rule that opens the USB tower's nodes to the logged-in user.
inline constexpr std::string_view kUdevRuleName = "60-tollemarcher.rules";

struct PortDiagnosis {
  std::string device;
  DeviceKind kind = DeviceKind::kSerialTower;
  OpenVerdict open = OpenVerdict::kFailed;
  std::string why;  // the system's reason when the device did not open
  std::string fix;  // what to do about it; "" when nothing is wrong or nothing is known
  // A serial tower repeated the probe; unset when not asked (not opened, or a USB tower,
  // whose open is its check).
  std::optional<bool> tower;
  // The brick that answered the alive check; unset when none did or none was asked.
  std::optional<BrickKind> brick;
  bool brickAsked = false;
};

// The fix for a device that did not open, from the verdict, the kind of device and the facts.
std::string OpenFix(const PortDiagnosis& diagnosis, const DeviceFacts& facts);

// How long the probes wait.
struct ProbeTimes {
  int16_t pingRetries = 1;  // retries of the alive check, per brick kind
  int64_t replyMarginMicros = 250'000;
};

using TransportMaker = std::function<std::unique_ptr<link::Transport>(const std::string& device)>;

// Opens the device through the maker and asks the tower and the bricks (RCX, then
// CyberMaster). The transport is closed again before it returns.
PortDiagnosis ProbeDevice(const std::string& device, const TransportMaker& make,
                          const DeviceFacts& facts, const ProbeTimes& times = {});

// Runs the jobs side by side and returns when all are done.
using ParallelRunner = std::function<void(std::vector<std::function<void()>>& jobs)>;
// One std::thread per job. (Serial towers want threads of their toolkit: serial_tower.h has
// the runner for them.)
void RunOnThreads(std::vector<std::function<void()>>& jobs);

// Runs probe for every device at once, one thread each; the diagnoses in the devices' order.
std::vector<PortDiagnosis> DiagnoseAll(
    const std::vector<std::string>& devices,
    const std::function<PortDiagnosis(const std::string& device)>& probe,
    const ParallelRunner& run = RunOnThreads);

// The devices the doctor looks at: the serial ports found, the USB tower nodes under
// usbFolder and the devices the port map names (the simulated brick left out), each once.
std::vector<std::string> DoctorDevices(const std::vector<std::string>& serialPorts,
                                       const std::vector<std::string>& mapped,
                                       const std::filesystem::path& usbFolder = "/dev/usb");

// One line for a person: "/dev/ttyS0 (serial port): opens; no tower answers".
std::string DescribeDiagnosis(const PortDiagnosis& diagnosis);
// The one line of advice that ends the report.
std::string DoctorAdvice(const std::vector<PortDiagnosis>& diagnoses);
// True when a brick answered on one of the devices.
bool AnyBrickAnswered(const std::vector<PortDiagnosis>& diagnoses);

// Only whether the device opens (opened and closed again at once; no bytes sent), with the
// fix when it does not. What the ports view shows for a device chosen.
PortDiagnosis CheckOpen(const std::string& device, const TransportMaker& make,
                        const DeviceFacts& facts);

}  // namespace tolle::station
