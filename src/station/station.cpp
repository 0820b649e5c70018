/*
 * Loads and saves the station's files and builds its brick link. Load gathers the problems of
 * RCX.CFG, PORTS.CFG and BRICK.CFG in that order and does not stop at the first one. Each save
 * writes one file and reports through `why`. MakeBrick gives the link a view of ports_ and a
 * pointer to the owned built-in brick, so the station must stay alive as long as the link.
 */
#include "station/station.h"

#include "station/settings.h"

namespace tolle::station {

std::vector<std::string> Station::LoadSettings() {
  std::string problem;
  // The settings part of globals_ is replaced by whatever ReadSettings answers, whether or not it
  // met a problem.
  Settings() = ReadSettings(paths_.ConfigFile(), &problem);
  if (problem.empty()) return {};
  return {problem};
}

std::vector<std::string> Station::LoadPorts() {
  std::vector<std::string> problems;
  ports_.Load(PortMapFile(paths_), &problems);
  return problems;
}

std::vector<std::string> Station::Load() {
  std::vector<std::string> problems = LoadSettings();
  for (std::string& problem : LoadPorts()) problems.push_back(std::move(problem));
  std::string problem;
  // With a problem, its message joins the others and unlockPhrase_ holds whatever ReadUnlockPhrase
  // answered.
  unlockPhrase_ = ReadUnlockPhrase(paths_.Folder() / kBrickOptionsFileName, &problem);
  if (!problem.empty()) problems.push_back(std::move(problem));
  return problems;
}

bool Station::SaveSettings(std::string* why) const {
  return WriteConfigFile(paths_.ConfigFile(), RecordFromSettings(Settings()), why);
}

bool Station::SavePorts(std::string* why) const {
  return ports_.Save(PortMapFile(paths_), why);
}

LinkSetup Station::CurrentLinkSetup() const {
  return LinkSetupFor(globals_.giComPort, globals_.giBrickType);
}

std::unique_ptr<link::PBBRICK> Station::MakeBrick(ScreenPort& screen,
                                                  SerialTowerMaker serialTower) const {
  return std::make_unique<link::PBBRICK>(screen, DevicesOf(ports_),
                                         TransportsWith(std::move(serialTower), builtIn_.get()));
}

}  // namespace tolle::station
