// Which device each of the station's ports COM1..COM4 stands for, kept in a small file beside
// RCX.CFG (PORTS.CFG), one "COMn=device" line per port. A device is "sim" (the built-in
// simulated brick), a serial tower's tty, or a USB tower's character device. A missing file
// or line keeps the default, so a new user has a working brick on COM1 at first start; a line
// that cannot be read is reported with its number, never taken for a missing one.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/paths.h"

namespace tolle::station {

inline constexpr std::string_view kPortMapFileName = "PORTS.CFG";
inline constexpr std::string_view kSimDevice = "sim";

// A port as the person names it (the CLI's --port): a station port or a device of its own.
struct PortName {
  int port = 0;        // 1..4 for COM1..COM4; 0 when a device is named
  std::string device;  // "sim" or a device path, when port is 0
};
// "COM1".."COM4" (any case), "sim", or a device path (a name with a "/" in it, blanks around it
// dropped). Anything else (empty, COM5, SIM, ttyS0) is nothing, with the reason in why.
std::optional<PortName> ParsePortName(std::string_view name, std::string& why);

class PortMap {
 public:
  // COM1 = sim, COM2 = /dev/ttyS0, COM3 = /dev/ttyUSB0, COM4 = /dev/usb/legousbtower0.
  PortMap();

  // The device of port 1..4; "" for any other number.
  std::string Device(int port) const;
  // Sets the device of port 1..4; false for another number, an empty device or one with a
  // line break or '=' in it (it could not be written back).
  bool SetDevice(int port, std::string_view device);

  // Reads the file (shared/settings_file.h); blank lines are skipped, and lines that are not
  // "COMn=device" with n 1..4 and a usable device change nothing. problems (when given)
  // receives one line for each such line ("FILE:LINE: why") and for a damaged file. False
  // when the file is missing or damaged (the map keeps its values).
  bool Load(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
  // Writes the file through a temporary file renamed over the old one (shared/atomic_file.h);
  // false, with the reason in `why` when given, when it could not be written.
  bool Save(const std::filesystem::path& file, std::string* why = nullptr) const;

  // The port number of a station port name: "COM1".."COM4" (any case) -> 1..4; 0 otherwise.
  static int PortNumber(std::string_view name);

  // What a port argument names: "COM1".."COM4" (any case) through the map, "sim" the
  // simulated brick, anything else a device path as given. "" for an empty argument.
  std::string Resolve(std::string_view portArgument) const;

 private:
  // Takes one line of the file; why it could not, or "".
  std::string ReadLine(std::string_view line);

  std::array<std::string, 4> devices_;
};

// Where the station keeps the port map: beside RCX.CFG.
inline std::filesystem::path PortMapFile(const Paths& paths) {
  return paths.Folder() / kPortMapFileName;
}

}  // namespace tolle::station
