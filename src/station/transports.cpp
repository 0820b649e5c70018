/*
 * Maps the port map's device names to transports and lists the devices a port can use.
 * KindOfDevice decides by the name alone and TransportFor builds the matching transport. DevicesOf
 * and TransportsWith wrap the port map and TransportFor as the two callbacks PBBRICK is built
 * with.
 */
#include "station/transports.h"

#include <algorithm>
#include <system_error>

#include "brick/link/sim_transport.h"
#include "brick/link/usb_tower_transport.h"

namespace tolle::station {

DeviceKind KindOfDevice(std::string_view device) {
  if (device == kSimDevice) return DeviceKind::kSimulated;
  // The name is searched anywhere, so a full path such as /dev/usb/legousbtower0 matches; every
  // other name, the empty one included, is a serial tower.
  if (device.find("legousbtower") != std::string_view::npos) return DeviceKind::kUsbTower;
  return DeviceKind::kSerialTower;
}

std::vector<std::string> FoundDevices(const std::vector<std::string>& serialPorts,
                                      const std::filesystem::path& usbFolder) {
  std::vector<std::string> devices{std::string(kSimDevice)};
  devices.insert(devices.end(), serialPorts.begin(), serialPorts.end());
  std::vector<std::string> towers;
  // With the error_code overload, a missing usbFolder yields no entries instead of throwing, and
  // the list then ends with the serial ports.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(usbFolder, error)) {
    const std::string name = entry.path().filename().string();
    // Only file names starting with legousbtower count; their full paths are listed, sorted, after
    // the serial ports.
    if (name.rfind("legousbtower", 0) == 0) towers.push_back(entry.path().string());
  }
  std::sort(towers.begin(), towers.end());
  devices.insert(devices.end(), towers.begin(), towers.end());
  return devices;
}

std::unique_ptr<link::Transport> TransportFor(const std::string& device, protocol::BrickKind kind,
                                              const SerialTowerMaker& serialTower,
                                              BuiltInBrick* builtIn) {
  switch (KindOfDevice(device)) {
    case DeviceKind::kSimulated: {
      // The station's brick hands out its own transport; without it, a new real-time simulation of
      // this kind is made on each call.
      if (builtIn != nullptr) return builtIn->Transport(kind);
      sim::SimOptions options;
      options.kind = kind;
      return std::make_unique<link::SimTransport>(options, link::SimTransport::Mode::kRealTime);
    }
    case DeviceKind::kUsbTower:
      return std::make_unique<link::UsbTowerTransport>(device);
    case DeviceKind::kSerialTower:
      return serialTower ? serialTower(device) : nullptr;
  }
  return nullptr;
}

link::PortDevices DevicesOf(const PortMap& ports) {
  // The port map is captured by reference, so it must outlive the link.
  return [&ports](int16_t port) { return ports.Device(port); };
}

link::TransportFactory TransportsWith(SerialTowerMaker serialTower, BuiltInBrick* builtIn) {
  // The maker is moved into the lambda and builtIn kept as a raw pointer, so the brick must
  // outlive every transport factory made here.
  return [serialTower = std::move(serialTower), builtIn](const std::string& device,
                                                         protocol::BrickKind kind) {
    return TransportFor(device, kind, serialTower, builtIn);
  };
}

}  // namespace tolle::station
