/*
 * Parses port names and keeps the devices of the four station ports, reading and writing them as
 * "COMn=device" lines. PortNumber is the one test of a COMn name, shared by ParsePortName,
 * ReadLine and Resolve. SetDevice is the only way Load changes a device, so a loaded line obeys
 * the same rules as a set one. Load goes on past bad lines and reports each with its number.
 */
#include "station/port_map.h"

#include <algorithm>
#include <cctype>

#include "shared/atomic_file.h"
#include "shared/settings_file.h"

namespace tolle::station {
namespace {

// The cast to unsigned char keeps isspace defined for bytes above 0x7F.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<PortName> ParsePortName(std::string_view name, std::string& why) {
  name = Trim(name);
  // A COMn name is tried first, so " com2 " gives port 2 rather than a device.
  if (const int port = PortMap::PortNumber(name); port != 0) return PortName{port, {}};
  // Only the exact lowercase "sim" counts; "SIM" has no slash, so it falls through to the error.
  if (name == kSimDevice || name.find('/') != std::string_view::npos) {
    return PortName{0, std::string(name)};
  }
  why = (name.empty() ? std::string("an empty name") : "'" + std::string(name) + "'") +
        " is not a port: name COM1 to COM4, sim, or a device path such as /dev/ttyUSB0";
  return std::nullopt;
}

int PortMap::PortNumber(std::string_view name) {
  if (name.size() != 4) return 0;
  for (size_t i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
  }
  // The last character is the port: "com3" gives 3, while "COM0" and "COM5" give 0.
  return name[3] >= '1' && name[3] <= '4' ? name[3] - '0' : 0;
}

PortMap::PortMap()
    : devices_{std::string(kSimDevice), "/dev/ttyS0", "/dev/ttyUSB0", "/dev/usb/legousbtower0"} {}

std::string PortMap::Device(int port) const {
  if (port < 1 || port > 4) return {};
  return devices_[static_cast<size_t>(port - 1)];
}

bool PortMap::SetDevice(int port, std::string_view device) {
  device = Trim(device);
  if (port < 1 || port > 4 || device.empty()) return false;
  // A CR, LF or '=' would break the lines Save writes, so such a device is refused and the old one
  // kept.
  if (device.find_first_of("\r\n=") != std::string_view::npos) return false;
  devices_[static_cast<size_t>(port - 1)] = std::string(device);
  return true;
}

bool PortMap::Load(const std::filesystem::path& file, std::vector<std::string>* problems) {
  const SettingsText read = ReadSettingsFile(file);
  if (!read.problem.empty() && problems != nullptr) problems->push_back(read.problem);
  if (!read.found || !read.problem.empty()) return false;
  std::string_view rest = read.text;
  for (int number = 1; !rest.empty(); ++number) {
    // find gives npos on a last line without a break, and min turns that into the rest's size; the
    // remove_prefix below then empties rest, which ends the loop. Trim drops the CR of a CR LF
    // line.
    const size_t end = std::min(rest.find('\n'), rest.size());
    const std::string why = ReadLine(Trim(rest.substr(0, end)));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!why.empty() && problems != nullptr) {
      problems->push_back(file.string() + ':' + std::to_string(number) + ": " + why);
    }
  }
  return true;
}

std::string PortMap::ReadLine(std::string_view line) {
  if (line.empty()) return {};
  const size_t eq = line.find('=');
  // A line without '=' gets port 0, so "COM1 sim" is refused, while "com1 = /dev/ttyS0" is port 1
  // after trimming.
  const int port = eq == std::string_view::npos ? 0 : PortNumber(Trim(line.substr(0, eq)));
  if (port == 0) return "not a \"COMn=device\" line with n from 1 to 4";
  // SetDevice trims the value, so "COM2=" with only blanks after it is reported as no usable
  // device.
  if (SetDevice(port, line.substr(eq + 1))) return {};
  return "no usable device for COM" + std::to_string(port);
}

bool PortMap::Save(const std::filesystem::path& file, std::string* why) const {
  std::string text;
  for (int port = 1; port <= 4; ++port) {
    // Each port becomes a CR LF line such as "COM1=sim\r\n", which Load reads back because Trim
    // drops the CR.
    text += "COM" + std::to_string(port) + '=' + Device(port) + "\r\n";
  }
  return WriteFileAtomically(file, text, why);
}

std::string PortMap::Resolve(std::string_view portArgument) const {
  portArgument = Trim(portArgument);
  if (const int port = PortNumber(portArgument); port != 0) return Device(port);
  return std::string(portArgument);
}

}  // namespace tolle::station
