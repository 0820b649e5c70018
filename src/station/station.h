// The station's core, shared by the main window and the CLI: where its files are, the shared
// state with the settings first in it, the port map, and the brick link on them. The main
// window shows it and the CLI prints it; neither keeps a copy of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brick/link/pbbrick.h"
#include "shared/globals.h"
#include "shared/link_setup.h"
#include "shared/paths.h"
#include "station/brick_status.h"
#include "station/port_map.h"
#include "station/transports.h"

namespace tolle::station {

class Station {
 public:
  // A station keeping RCX.CFG and PORTS.CFG in the folder of paths, at its initial settings.
  explicit Station(Paths paths) : paths_(std::move(paths)) {}
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // Read RCX.CFG, PORTS.CFG or both; what cannot be read keeps its initial value. Each answers
  // the problems it met, one line each naming the file (and the line of PORTS.CFG).
  std::vector<std::string> LoadSettings();
  std::vector<std::string> LoadPorts();
  std::vector<std::string> Load();
  // Write RCX.CFG and PORTS.CFG through a temporary file, each keeping its permissions; false,
  // with the reason in `why` when given, when it could not be written. A file the user made
  // read-only is left as it is.
  bool SaveSettings(std::string* why = nullptr) const;
  bool SavePorts(std::string* why = nullptr) const;

  const Paths& Files() const { return paths_; }
  Globals& State() { return globals_; }
  const StationSettings& Settings() const { return globals_; }
  StationSettings& Settings() { return globals_; }
  PortMap& Ports() { return ports_; }
  const PortMap& Ports() const { return ports_; }

  // What UnlockFirmware is given: BRICK.CFG's "UnlockPhrase=" line, else the default phrase.
  // Read by Load; the station never writes it.
  const std::string& UnlockPhrase() const { return unlockPhrase_; }

  // The link set-up of the current settings.
  LinkSetup CurrentLinkSetup() const;

  // The built-in simulated brick, kept for the station's whole run; its state file.
  BuiltInBrick& SimulatedBrick() const { return *builtIn_; }
  std::filesystem::path SimStateFile() const { return paths_.Folder() / kSimStateFileName; }
  // Restores the built-in brick from its state file: empty, or the message for the user
  // about a file that was set aside.
  std::string RestoreSimulatedBrick() { return builtIn_->Restore(SimStateFile()); }
  bool SaveSimulatedBrick(std::string* why = nullptr) const {
    return builtIn_->Save(SimStateFile(), why);
  }

  // The station's own brick link on its port map, serial towers made by serialTower. The
  // station must outlive it.
  std::unique_ptr<link::PBBRICK> MakeBrick(ScreenPort& screen, SerialTowerMaker serialTower) const;

 private:
  Paths paths_;
  Globals globals_;
  PortMap ports_;
  std::string unlockPhrase_{kDefaultUnlockPhrase};
  std::unique_ptr<BuiltInBrick> builtIn_ = std::make_unique<BuiltInBrick>();
};

}  // namespace tolle::station
