/*
 * Runs the doctor subcommand. The devices come from the command line, or else from the serial
 * ports found plus the four COM mappings of PORTS.CFG. Each device is probed as an RCX transport,
 * and one description per device and then a line of advice go to standard output.
 */
#include "cli/doctor_command.h"

#include "brick/serial/serial_tower.h"
#include "station/port_doctor.h"
#include "station/station.h"

namespace tolle::cli {
namespace {

// The devices PORTS.CFG maps COM1..COM4 to (a damaged file is said, and its defaults used).
std::vector<std::string> MappedDevices(CliContext& context) {
  station::Station station(context.StationPaths());
  for (const std::string& problem : station.LoadPorts()) {
    context.err << "tollemarcher-cli: " << problem << '\n';
  }
  std::vector<std::string> devices;
  for (int port = 1; port <= 4; ++port) devices.push_back(station.Ports().Device(port));
  return devices;
}

}  // namespace

int RunDoctorCommand(const Request& request, CliContext& context) {
  const std::vector<std::string> devices =
      request.devices.empty()
          ? station::DoctorDevices(serial::FoundSerialPorts(), MappedDevices(context))
          : request.devices;
  const station::DeviceFacts facts = station::DeviceFacts::System();
  // The brick kind is fixed to RCX here, whatever --brick would say; the doctor takes no --brick
  // option.
  const station::TransportMaker make = [](const std::string& device) {
    return station::TransportFor(device, BrickKind::kRcx, serial::MakeSerialTower);
  };
  const auto diagnoses = station::DiagnoseAll(
      devices, [&](const std::string& device) { return station::ProbeDevice(device, make, facts); },
      serial::RunOnSerialThreads);
  for (const auto& diagnosis : diagnoses) {
    context.out << station::DescribeDiagnosis(diagnosis) << '\n';
  }
  context.out << station::DoctorAdvice(diagnoses) << '\n';
  // Exit 0 when at least one device had a brick answer, else 1.
  return station::AnyBrickAnswered(diagnoses) ? kExitOk : kExitLineFailed;
}

}  // namespace tolle::cli
