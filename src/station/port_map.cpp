#include "station/port_map.h"

#include <cctype>
#include <fstream>

#include "shared/atomic_file.h"

namespace tolle::station {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

int PortMap::PortNumber(std::string_view name) {
  if (name.size() != 4) return 0;
  for (size_t i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
  }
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
  if (device.find_first_of("\r\n=") != std::string_view::npos) return false;
  devices_[static_cast<size_t>(port - 1)] = std::string(device);
  return true;
}

bool PortMap::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text(line);
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) continue;
    const int port = PortNumber(Trim(text.substr(0, eq)));
    if (port != 0) SetDevice(port, text.substr(eq + 1));
  }
  return true;
}

bool PortMap::Save(const std::filesystem::path& file) const {
  std::string text;
  for (int port = 1; port <= 4; ++port) text += "COM" + std::to_string(port) + '=' + Device(port) + "\r\n";
  return WriteFileAtomically(file, text);
}

std::string PortMap::Resolve(std::string_view portArgument) const {
  portArgument = Trim(portArgument);
  if (const int port = PortNumber(portArgument); port != 0) return Device(port);
  return std::string(portArgument);
}

}  // namespace tolle::station
