#include "cli/station_args.h"

#include <system_error>

namespace tolle::cli {
namespace {

// A --config-dir that is not a folder; "" when it is one or none was given.
std::string ConfigFolderProblem(const CliContext& context) {
  if (context.configFolder.empty()) return {};
  std::error_code error;
  if (std::filesystem::is_directory(context.configFolder, error)) return {};
  return "--config-dir " + context.configFolder.string() + ": " +
         (std::filesystem::exists(context.configFolder, error) ? "not a folder" : "no such folder");
}

// The problems of RCX.CFG when the options leave one of its settings open (none otherwise).
std::vector<std::string> LoadOpenSettings(station::Station& station, const LinkArgs& args,
                                          bool needsPort) {
  if (!args.brick.empty() && (!needsPort || !args.port.empty())) return {};
  return station.LoadSettings();
}

// Sets the port the options name, or keeps RCX.CFG's; a COM name is read from PORTS.CFG,
// whose problems are answered.
std::vector<std::string> ApplyPort(station::Station& station, const std::string& port,
                                   LinkPlace& place) {
  Globals& g = station.State();
  std::string why;
  const auto named =
      port.empty() ? station::PortName{g.giComPort + 1, {}} : station::ParsePortName(port, why);
  if (!named) return {why};
  std::vector<std::string> problems;
  if (named->port != 0) {
    g.giComPort = static_cast<int16_t>(named->port - 1);
    place.comPort = named->port;
    problems = station.LoadPorts();
  } else {
    station.Ports().SetDevice(g.giComPort + 1, named->device);
  }
  place.device = station.Ports().Device(g.giComPort + 1);
  return problems;
}

}  // namespace

std::string LinkPlace::Describe() const {
  if (comPort == 0) return device;
  return "COM" + std::to_string(comPort) + " at " + device;
}

std::optional<LinkPlace> ApplyLinkArgs(station::Station& station, const LinkArgs& args,
                                       bool needsPort, CliContext& context) {
  std::vector<std::string> problems;
  if (std::string folder = ConfigFolderProblem(context); !folder.empty()) {
    problems.push_back(std::move(folder));
  } else {
    problems = LoadOpenSettings(station, args, needsPort);
  }
  if (const auto kind = BrickKindNamed(args.brick)) {
    station.State().giBrickType = BrickNumber(*kind);
  }
  LinkPlace place;
  if (needsPort && problems.empty()) problems = ApplyPort(station, args.port, place);
  for (const std::string& problem : problems) {
    context.err << "tollemarcher-cli: " << problem << '\n';
  }
  if (!problems.empty()) return std::nullopt;
  return place;
}

}  // namespace tolle::cli
