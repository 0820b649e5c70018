// The connection doctor on four serial ports, as `tollemarcher-cli doctor` probes them (all at
// once, with the real serial transport): four ports with nothing plugged in (no echo, the
// common case; the target is 3 s for the whole run) and four towers that echo with no brick in
// front of them (the slowest answer a port can give: two pings of each brick kind).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brick/serial/serial_tower.h"
#include "station/port_doctor.h"
#include "support/fake_pty.h"

namespace {

using tolle::testing::FakePty;

void Doctor(benchmark::State& state, bool echo) {
  std::vector<std::unique_ptr<FakePty>> ports;
  std::vector<std::string> devices;
  for (int i = 0; i < 4; ++i) {
    ports.push_back(std::make_unique<FakePty>(echo));
    devices.push_back(ports.back()->Device());
  }
  const auto facts = tolle::station::DeviceFacts::System();
  const tolle::station::TransportMaker make = [](const std::string& device) {
    return tolle::station::TransportFor(device, tolle::BrickKind::kRcx,
                                        tolle::serial::MakeSerialTower);
  };
  for (auto _ : state) {
    const auto diagnoses = tolle::station::DiagnoseAll(
        devices,
        [&](const std::string& device) { return tolle::station::ProbeDevice(device, make, facts); },
        tolle::serial::RunOnSerialThreads);
    benchmark::DoNotOptimize(diagnoses);
  }
}

void BM_DoctorFourSilentPorts(benchmark::State& state) {
  Doctor(state, false);
}
BENCHMARK(BM_DoctorFourSilentPorts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DoctorFourTowersNoBrick(benchmark::State& state) {
  Doctor(state, true);
}
BENCHMARK(BM_DoctorFourTowersNoBrick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  tolle::serial::SerialRuntime serial(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
