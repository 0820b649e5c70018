#include "station/station.h"

#include "station/settings.h"

namespace tolle::station {

void Station::Load() {
  Settings() = ReadSettings(paths_.ConfigFile());
  ports_.Load(PortMapFile(paths_));
}

bool Station::SaveSettings() const {
  return WriteConfigFile(paths_.ConfigFile(), RecordFromSettings(Settings()));
}

bool Station::SavePorts() const {
  return ports_.Save(PortMapFile(paths_));
}

LinkSetup Station::CurrentLinkSetup() const {
  return LinkSetupFor(globals_.giComPort, globals_.giBrickType);
}

std::unique_ptr<link::PBBRICK> Station::MakeBrick(ScreenPort& screen,
                                                  SerialTowerMaker serialTower) const {
  return std::make_unique<link::PBBRICK>(screen, DevicesOf(ports_),
                                         TransportsWith(std::move(serialTower)));
}

}  // namespace tolle::station
