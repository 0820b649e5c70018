// What a device name of the port map stands for, and the one place that makes the transport
// for it: "sim" is the built-in simulated brick (in real time), a name with "legousbtower" in
// it a USB tower, anything else a serial tower. The simulated brick is the station's own
// (built_in_brick.h) when one is given, so it outlives the port choice.
//
// The serial tower is built on Qt Serial Port, which the station core does not link, so the
// program passes its maker in (brick/serial/serial_tower.h); tests pass their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "brick/link/rcx_link.h"
#include "station/built_in_brick.h"
#include "station/port_map.h"

namespace tolle::station {

enum class DeviceKind : uint8_t { kSimulated, kUsbTower, kSerialTower };
DeviceKind KindOfDevice(std::string_view device);

// The devices a port can be set to on this computer: the simulated brick, the serial ports
// given, then the USB towers found under usbFolder (/dev/usb).
std::vector<std::string> FoundDevices(const std::vector<std::string>& serialPorts,
                                      const std::filesystem::path& usbFolder = "/dev/usb");

using SerialTowerMaker = std::function<std::unique_ptr<link::Transport>(const std::string&)>;

// The transport for a device; nullptr for a serial device when there is no maker.
// Without a built-in brick, each simulated transport gets a fresh brick of its own.
std::unique_ptr<link::Transport> TransportFor(const std::string& device, protocol::BrickKind kind,
                                              const SerialTowerMaker& serialTower,
                                              BuiltInBrick* builtIn = nullptr);

// The link's view of the port map (which must outlive the link) and of TransportFor.
link::PortDevices DevicesOf(const PortMap& ports);
link::TransportFactory TransportsWith(SerialTowerMaker serialTower,
                                      BuiltInBrick* builtIn = nullptr);

}  // namespace tolle::station
