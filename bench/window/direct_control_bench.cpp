// Direct control's reaction: from an arrow key going down in the window (or a gamepad's stick
// being pushed) to the first byte of its motor command written to the line (target: 15 ms, the
// sampling period plus the send).
// The brick is the simulated one running in real time, behind a transport that notes the
// moment of each write; the key is a real key event sent to the window, the clock a steady one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "support/recording_screen.h"
#include "window/panels/frm_direct_control.h"

namespace tolle {
namespace {

using Clock = std::chrono::steady_clock;

// The simulated brick's transport, noting when the first write after Arm() began.
class TimedTransport : public link::Transport {
 public:
  explicit TimedTransport(link::Transport& inner) : inner_(inner) {}
  void Arm() { firstWrite_.reset(); }
  std::optional<Clock::time_point> FirstWrite() const { return firstWrite_; }

  bool Open() override { return inner_.Open(); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  bool Write(std::span<const uint8_t> bytes) override {
    if (!firstWrite_) firstWrite_ = Clock::now();
    return inner_.Write(bytes);
  }
  bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) override {
    return inner_.Read(out, timeoutMicros);
  }
  void Discard() override { inner_.Discard(); }
  void Wait(int64_t micros) override { inner_.Wait(micros); }
  int64_t NowMicros() override { return inner_.NowMicros(); }

 private:
  link::Transport& inner_;
  std::optional<Clock::time_point> firstWrite_;
};

// A gamepad whose stick the benchmark pushes; present only when asked to be.
class BenchGamepad : public panels::Gamepad {
 public:
  explicit BenchGamepad(bool present, station::GamepadState& state)
      : present_(present), state_(state) {}
  bool Present() override { return present_; }
  std::optional<station::GamepadState> Read() override {
    if (!present_) return std::nullopt;
    return state_;
  }

 private:
  bool present_;
  station::GamepadState& state_;
};

class PumpingScreen : public testing::RecordingScreen {
 public:
  void DoEvents() override { QCoreApplication::processEvents(); }
};

// Runs the window's events until the transport has seen a write; the time from `from` to it.
double WaitForWriteMs(TimedTransport& wire, Clock::time_point from) {
  while (!wire.FirstWrite()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return std::chrono::duration<double, std::milli>(*wire.FirstWrite() - from).count();
}

// Drives motor A forward and back again for every iteration, either with the Up key (acted on
// as the key event arrives) or with a gamepad's stick (read by the sampling timer), and times
// the way from the press to the first byte on the line.
void KeyOrStickToFirstMotorByte(benchmark::State& state, bool gamepad) {
  link::SimTransport sim({}, link::SimTransport::Mode::kRealTime);
  TimedTransport wire(sim);
  PumpingScreen screen;
  link::RcxLink brick(&screen, wire);
  StationSettings settings;
  settings.giBrickType = 1;
  station::GamepadState pad;
  FrmDirectControl window(brick, settings, std::make_unique<BenchGamepad>(gamepad, pad));
  window.findChild<QRadioButton*>(QStringLiteral("optMotorA_0"))->setChecked(true);  // Drive
  window.show();
  if (gamepad) window.findChild<QRadioButton*>(QStringLiteral("optControl_1"))->click();
  window.findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
  const auto press = [&](bool down) {
    if (gamepad) {
      pad.leftY = down ? -32768 : 0;
      return;
    }
    QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &key);
  };
  std::vector<double> latencies;
  for (auto _ : state) {
    wire.Arm();
    const Clock::time_point pressed = Clock::now();
    press(true);
    const double ms = WaitForWriteMs(wire, pressed);
    latencies.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    // Release and let the Off go out before the next press.
    wire.Arm();
    press(false);
    WaitForWriteMs(wire, Clock::now());
    const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(20);
    while (Clock::now() < settle) QCoreApplication::processEvents();
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p95_ms"] = latencies[latencies.size() * 95 / 100];
    state.counters["max_ms"] = latencies.back();
  }
}

void BM_KeyDownToFirstMotorByte(benchmark::State& state) {
  KeyOrStickToFirstMotorByte(state, false);
}
void BM_GamepadToFirstMotorByte(benchmark::State& state) {
  KeyOrStickToFirstMotorByte(state, true);
}

BENCHMARK(BM_KeyDownToFirstMotorByte)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(BM_GamepadToFirstMotorByte)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
}  // namespace tolle
