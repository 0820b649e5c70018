// The serial tower of a build without Qt Serial Port: it never opens, and says why.
#include <thread>

#include "brick/serial/serial_tower.h"

namespace tolle::serial {
namespace {

// Every member fails or does nothing, so callers only ever see Open fail with kNotFound and a
// reason naming the device.
class MissingTower : public link::Transport {
 public:
  explicit MissingTower(std::string device) : device_(std::move(device)) {}
  bool Open() override {
    return Fail(link::TransportError::kNotFound,
                device_ + ": serial towers are not part of this build (no Qt Serial Port)");
  }
  void Close() override {}
  bool IsOpen() const override { return false; }
  bool Write(std::span<const uint8_t>) override { return false; }
  bool Read(std::vector<uint8_t>&, int64_t) override { return false; }
  void Discard() override {}
  void Wait(int64_t) override {}
  int64_t NowMicros() override { return 0; }

 private:
  std::string device_;
};

}  // namespace

std::unique_ptr<link::Transport> MakeSerialTower(const std::string& device) {
  return std::make_unique<MissingTower>(device);
}

std::vector<std::string> FoundSerialPorts() {
  return {};
}

// Jobs run on plain standard threads. All are started before any is joined, so they run side by
// side, and the call returns after the last one ends.
void RunOnSerialThreads(std::vector<std::function<void()>>& jobs) {
  std::vector<std::thread> threads;
  for (auto& job : jobs) threads.emplace_back(job);
  for (auto& thread : threads) thread.join();
}

// Installs no handler, since no serial line can be taken in this build.
void PutLinesBackOnSignals() {}

// No application object is needed, so construction and destruction do nothing.
SerialRuntime::SerialRuntime(int&, char**) {}
SerialRuntime::~SerialRuntime() = default;

}  // namespace tolle::serial
