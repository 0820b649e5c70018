/*
 * Diagnoses the serial ports and USB towers the station could use. Each device is opened through a
 * caller-supplied transport maker; a failed open becomes a verdict, a reason and a suggested fix
 * built from DeviceFacts. DeviceFacts gives the owning group, the processes holding the device and
 * any installed udev rule, and System uses the real system for these. ProbeDevice goes on to test
 * a serial tower's echo and then asks for an RCX, then a CyberMaster. DiagnoseAll runs one probe
 * per device in parallel; DescribeDiagnosis and DoctorAdvice then word a line per device and one
 * overall advice.
 */
#include "station/port_doctor.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>
#include <thread>

#include "brick/link/rcx_link.h"

namespace tolle::station {
namespace {

using link::TransportError;

// The group that serial ports belong to on Debian and its relatives.
constexpr std::string_view kSerialGroup = "dialout";
// Where udev looks for rules, the administrator's folder first.
constexpr std::array<std::string_view, 3> kUdevFolders = {
    "/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};

std::string GroupOf(const std::string& device) {
  struct stat info {};
  // Any failure here, from stat or from the group lookup below, yields an empty name, which
  // NoAccessFix replaces with the serial group.
  if (::stat(device.c_str(), &info) != 0) return {};
  std::array<char, 4096> buffer{};
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return {};
  }
  return found->gr_name;
}

std::vector<std::string> HoldersOf(const std::string& device) {
  std::vector<std::string> holders;
  std::error_code error;
  // The device's resolved path is compared with each open descriptor's link target, so a symlinked
  // port name still matches.
  const auto target = std::filesystem::canonical(device, error);
  if (error) return holders;
  const std::string self = std::to_string(::getpid());
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = process.path().filename().string();
    // Only numeric /proc entries are processes; this program's own entry is skipped so it never
    // reports itself.
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), ::isdigit) || pid == self) continue;
    std::error_code fdError;
    // When a process's fd folder cannot be read, the error leaves the loop empty, and that process
    // is passed over.
    for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", fdError)) {
      std::error_code linkError;
      if (std::filesystem::read_symlink(fd.path(), linkError) != target) continue;
      std::string name;
      std::getline(std::ifstream(process.path() / "comm"), name);
      holders.push_back((name.empty() ? std::string("a program") : name) + " (pid " + pid + ")");
      // Stopping at the first matching descriptor lists each process once, however many
      // descriptors it has on the device.
      break;
    }
  }
  return holders;
}

std::string InstalledUdevRule() {
  // The folders are tried in order and the first hit wins; an existence check that errors counts
  // as absent.
  for (const std::string_view folder : kUdevFolders) {
    const std::filesystem::path rule = std::filesystem::path(folder) / kUdevRuleName;
    std::error_code error;
    if (std::filesystem::exists(rule, error)) return rule.string();
  }
  return {};
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string NoAccessFix(const PortDiagnosis& d, const DeviceFacts& facts) {
  if (d.kind == DeviceKind::kUsbTower) {
    const std::string rule = facts.udevRule ? facts.udevRule() : std::string();
    if (rule.empty()) {
      return "install the udev rule " + std::string(kUdevRuleName) +
             " (it comes with Tollemarcher) into /etc/udev/rules.d, run sudo udevadm control "
             "--reload, then unplug the tower and plug it in again";
    }
    return "the udev rule " + rule +
           " is in place: unplug the tower and plug it in again, and make sure you are logged "
           "in at the computer's own screen";
  }
  std::string group = facts.group ? facts.group(d.device) : std::string();
  // A device whose group is root or unknown gets advice to join the serial group instead. For
  // example, a port owned by uucp gives "join the group uucp (sudo usermod -aG uucp $USER)…".
  if (group.empty() || group == "root") group = kSerialGroup;
  return "join the group " + group + " (sudo usermod -aG " + group +
         " $USER), then log out and in again";
}

// The system's reason without the device's name in front.
std::string Reason(const std::string& device, const std::string& text) {
  const std::string prefix = device + ": ";
  // rfind at position 0 acts as a starts-with test: "/dev/ttyS0: Permission denied" becomes
  // "Permission denied".
  return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

std::string_view KindName(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::kUsbTower:
      return "USB tower";
    case DeviceKind::kSimulated:
      return "simulated brick";
    case DeviceKind::kSerialTower:
      break;
  }
  return "serial port";
}

std::string_view VerdictName(OpenVerdict verdict) {
  switch (verdict) {
    case OpenVerdict::kOpened:
      return "opens";
    case OpenVerdict::kNoAccess:
      return "no permission";
    case OpenVerdict::kBusy:
      return "busy";
    case OpenVerdict::kMissing:
      return "missing";
    case OpenVerdict::kFailed:
      break;
  }
  return "cannot be opened";
}

std::string Article(BrickKind kind) {
  return kind == BrickKind::kRcx ? "an RCX" : "a CyberMaster";
}

bool TowerAnswered(const PortDiagnosis& d) {
  // tower is set only for serial ports. An opened device that was never echo-tested counts as
  // answering when it is a USB tower.
  return d.open == OpenVerdict::kOpened && d.tower.value_or(d.kind == DeviceKind::kUsbTower);
}

const PortDiagnosis* First(const std::vector<PortDiagnosis>& diagnoses,
                           const std::function<bool(const PortDiagnosis&)>& test) {
  const auto found = std::find_if(diagnoses.begin(), diagnoses.end(), test);
  // The pointer refers into diagnoses and is valid only while that vector is unchanged.
  return found == diagnoses.end() ? nullptr : &*found;
}

}  // namespace

OpenVerdict VerdictOf(TransportError error) {
  switch (error) {
    case TransportError::kNone:
      return OpenVerdict::kOpened;
    case TransportError::kNoAccess:
      return OpenVerdict::kNoAccess;
    case TransportError::kBusy:
      return OpenVerdict::kBusy;
    case TransportError::kNotFound:
      return OpenVerdict::kMissing;
    // Every other transport error falls into the generic cannot-be-opened verdict.
    default:
      return OpenVerdict::kFailed;
  }
}

DeviceFacts DeviceFacts::System() {
  return DeviceFacts{GroupOf, HoldersOf, InstalledUdevRule};
}

std::string OpenFix(const PortDiagnosis& d, const DeviceFacts& facts) {
  switch (d.open) {
    case OpenVerdict::kNoAccess:
      return NoAccessFix(d, facts);
    case OpenVerdict::kBusy: {
      const auto holders = facts.holders ? facts.holders(d.device) : std::vector<std::string>();
      if (holders.empty()) return "close the program that holds it";
      return "close " + Joined(holders) + ", which holds it";
    }
    case OpenVerdict::kMissing:
      return d.kind == DeviceKind::kUsbTower
                 ? "plug the USB tower in (the kernel's legousbtower driver makes the node)"
                 : "plug the tower in, or choose another port";
    case OpenVerdict::kOpened:
    case OpenVerdict::kFailed:
      break;
  }
  // An opened device and an unexplained failure both get no fix text.
  return {};
}

namespace {

// Makes the device's transport and opens it; nullptr after filling in why it did not open.
std::unique_ptr<link::Transport> Opened(PortDiagnosis& d, const TransportMaker& make,
                                        const DeviceFacts& facts) {
  // kind is set before anything else because OpenFix, and later DescribeDiagnosis, read it even on
  // failure.
  d.kind = KindOfDevice(d.device);
  auto transport = make ? make(d.device) : nullptr;
  if (!transport) {
    d.open = OpenVerdict::kFailed;
    d.why = "no way to talk to this device in this build";
    return nullptr;
  }
  if (!transport->Open()) {
    d.open = VerdictOf(transport->LastError());
    // A failed Open whose error reads as none is still recorded as failed, so it never appears as
    // opened.
    if (d.open == OpenVerdict::kOpened) d.open = OpenVerdict::kFailed;
    d.why = Reason(d.device, transport->ErrorText());
    d.fix = OpenFix(d, facts);
    return nullptr;
  }
  d.open = OpenVerdict::kOpened;
  return transport;
}

}  // namespace

PortDiagnosis CheckOpen(const std::string& device, const TransportMaker& make,
                        const DeviceFacts& facts) {
  PortDiagnosis d;
  d.device = device;
  // The transport is closed at once; the caller learns only whether the device opens.
  if (auto transport = Opened(d, make, facts)) transport->Close();
  return d;
}

PortDiagnosis ProbeDevice(const std::string& device, const TransportMaker& make,
                          const DeviceFacts& facts, const ProbeTimes& times) {
  PortDiagnosis d;
  d.device = device;
  const auto transport = Opened(d, make, facts);
  if (!transport) return d;
  if (d.kind == DeviceKind::kSerialTower) {
    d.tower = transport->TowerAlive();
    // If a serial port's tower does not echo, no brick is asked, and brickAsked stays false, so
    // the description does not claim "no brick answers".
    if (!*d.tower) return d;
  }
  link::LinkOptions options;
  options.immediateRetries = times.pingRetries;
  options.replyMarginMicros = times.replyMarginMicros;
  link::RcxLink link(nullptr, *transport, options);
  d.brickAsked = true;
  // The RCX is asked first; the first kind that answers is recorded.
  for (const BrickKind kind : {BrickKind::kRcx, BrickKind::kCyberMaster}) {
    link.BrickKind(BrickNumber(kind));
    if (link.IsBrickAlive()) {
      d.brick = kind;
      break;
    }
    // If the transport closed itself, for instance because the device was unplugged, the second
    // kind is not tried.
    if (!transport->IsOpen()) break;  // the device went away
  }
  transport->Close();
  return d;
}

void RunOnThreads(std::vector<std::function<void()>>& jobs) {
  std::vector<std::thread> threads;
  threads.reserve(jobs.size());
  // std::thread copies each job. Every thread is joined before returning, so jobs may refer to the
  // caller's locals.
  for (auto& job : jobs) threads.emplace_back(job);
  for (std::thread& thread : threads) thread.join();
}

std::vector<PortDiagnosis> DiagnoseAll(
    const std::vector<std::string>& devices,
    const std::function<PortDiagnosis(const std::string& device)>& probe,
    const ParallelRunner& run) {
  std::vector<PortDiagnosis> diagnoses(devices.size());
  std::vector<std::function<void()>> jobs;
  for (size_t i = 0; i < devices.size(); ++i) {
    // Each job writes only its own slot i, so the jobs share no element. The results keep the
    // devices' order whatever order the jobs finish in.
    jobs.emplace_back([&, i] { diagnoses[i] = probe(devices[i]); });
  }
  // The runner must finish every job before returning, because the jobs capture diagnoses and
  // devices by reference.
  run(jobs);
  return diagnoses;
}

std::vector<std::string> DoctorDevices(const std::vector<std::string>& serialPorts,
                                       const std::vector<std::string>& mapped,
                                       const std::filesystem::path& usbFolder) {
  // Found devices come before the mapped ones, and after duplicates are removed the first
  // occurrence keeps its place.
  std::vector<std::string> candidates = FoundDevices(serialPorts, usbFolder);
  candidates.insert(candidates.end(), mapped.begin(), mapped.end());
  std::vector<std::string> devices;
  for (const std::string& device : candidates) {
    // Empty names and simulated bricks are left out, since there is no hardware to diagnose.
    if (device.empty() || KindOfDevice(device) == DeviceKind::kSimulated) continue;
    if (std::find(devices.begin(), devices.end(), device) == devices.end()) {
      devices.push_back(device);
    }
  }
  return devices;
}

std::string DescribeDiagnosis(const PortDiagnosis& d) {
  // Example: "/dev/ttyS0 (serial port): opens; a tower echoes; an RCX answers". A failed open
  // gives only the verdict, the reason and the fix.
  std::string line = d.device + " (" + std::string(KindName(d.kind)) + "): ";
  line += VerdictName(d.open);
  if (d.open != OpenVerdict::kOpened) {
    if (!d.why.empty()) line += " (" + d.why + ")";
    if (!d.fix.empty()) line += "; to fix: " + d.fix;
    return line;
  }
  if (d.tower.has_value()) {
    line += *d.tower ? "; a tower echoes" : "; no tower answers (nothing came back as echo)";
  }
  if (d.brick) {
    line += "; " + Article(*d.brick) + " answers";
  } else if (d.brickAsked) {
    line += "; no brick answers";
  }
  return line;
}

std::string DoctorAdvice(const std::vector<PortDiagnosis>& diagnoses) {
  // The checks run from the most useful finding to the least: a brick, then a tower, then a
  // permission problem, then a busy device. Within each, the first device in list order is named.
  if (const auto* d = First(diagnoses, [](const auto& x) { return x.brick.has_value(); })) {
    return "Use " + d->device + ": " + Article(*d->brick) +
           " answers there (set a COM port to it in the station, or pass --port " + d->device +
           ").";
  }
  if (const auto* d = First(diagnoses, TowerAnswered)) {
    return "The tower on " + d->device +
           " answers but no brick does: switch the brick on and put it in front of the tower.";
  }
  if (const auto* d =
          First(diagnoses, [](const auto& x) { return x.open == OpenVerdict::kNoAccess; })) {
    return "Fix the permission of " + d->device + " first: " + d->fix + ".";
  }
  if (const auto* d =
          First(diagnoses, [](const auto& x) { return x.open == OpenVerdict::kBusy; })) {
    return d->device + " is busy: " + d->fix + ".";
  }
  // An empty list reaches this point because every check above finds nothing in it.
  if (diagnoses.empty()) return "No serial port or USB tower was found: plug the tower in.";
  return "No tower answers: check that the tower is plugged into one of the ports above, its "
         "cable and its battery.";
}

bool AnyBrickAnswered(const std::vector<PortDiagnosis>& diagnoses) {
  return First(diagnoses, [](const auto& x) { return x.brick.has_value(); }) != nullptr;
}

}  // namespace tolle::station
