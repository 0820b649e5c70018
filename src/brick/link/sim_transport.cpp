/*
 * Presents a simulated brick as a transport in one of two modes. In instant mode the brick's clock
 * moves only when Read, Wait or Advance push it forward; in real-time mode every operation first
 * syncs the brick to the wall clock through the driver. The first constructor owns both brick and
 * driver, while the second borrows them and is always real-time. Close only clears the open flag,
 * so a reopened transport finds the brick as it was.
 */
#include "brick/link/sim_transport.h"

#include <algorithm>
#include <thread>

namespace tolle::link {

SimTransport::SimTransport(const sim::SimOptions& options, Mode mode)
    : ownBrick_(std::make_unique<sim::SimBrick>(options)),
      brick_(ownBrick_.get()),
      ownClock_(std::make_unique<sim::RealTimeDriver>(*brick_)),
      clock_(ownClock_.get()),
      mode_(mode) {}

SimTransport::SimTransport(sim::SimBrick& brick, sim::RealTimeDriver& clock)
    : brick_(&brick), clock_(&clock), mode_(Mode::kRealTime) {}

bool SimTransport::Open() {
  ClearError();
  // A brick of its own starts its clock now; a shared one has kept its time meanwhile.
  if (!open_ && ownClock_) ownClock_->Drive(*brick_);
  // Open cannot fail here; it only clears any earlier error and marks the pipe usable.
  open_ = true;
  return true;
}

// Does nothing in instant mode, so there the brick's clock moves only where the code advances it
// explicitly.
void SimTransport::Sync() {
  if (mode_ == Mode::kRealTime) clock_->Sync();
}

void SimTransport::Advance(int64_t micros) {
  if (mode_ == Mode::kRealTime) {
    Sync();
  } else if (micros > 0) {
    brick_->Advance(micros);
  }
}

// No echo comes back, so EchoDamaged keeps its initial value; in real-time mode the brick is first
// brought up to now before it receives.
bool SimTransport::Write(std::span<const uint8_t> bytes) {
  if (!open_) return Fail(TransportError::kGone, "the simulated brick is not open");
  Sync();
  brick_->Receive(bytes);
  return true;
}

bool SimTransport::Read(std::vector<uint8_t>& out, int64_t timeoutMicros) {
  if (!open_) return Fail(TransportError::kGone, "the simulated brick is not open");
  timeoutMicros = std::max<int64_t>(timeoutMicros, 0);
  if (mode_ == Mode::kInstant) {
    // Example: brick time 1000 and timeout 5000 give a deadline of 6000; output ready at 3000
    // moves the clock to 3000 and is taken, and the loop goes on for anything else ready by 6000.
    const int64_t deadline = brick_->NowMicros() + timeoutMicros;
    // Collect every byte that becomes ready before the deadline in one go: nothing else can
    // happen in between.
    bool got = false;
    while (auto next = brick_->NextOutputMicros()) {
      if (*next > deadline) break;
      if (*next > brick_->NowMicros()) brick_->Advance(*next - brick_->NowMicros());
      const auto bytes = brick_->TakeOutput();
      out.insert(out.end(), bytes.begin(), bytes.end());
      got = got || !bytes.empty();
    }
    // Only a read that got nothing runs the clock out to the deadline, as a silent line would;
    // after bytes came, the clock stays at the moment the last of them was ready. Either way the
    // result is true.
    if (!got && deadline > brick_->NowMicros()) brick_->Advance(deadline - brick_->NowMicros());
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeoutMicros);
  while (true) {
    Sync();
    const auto bytes = brick_->TakeOutput();
    if (!bytes.empty()) {
      out.insert(out.end(), bytes.begin(), bytes.end());
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return true;
    // Sleeps at most 2 ms per step, shorter when the brick reports output due sooner but never
    // under 100 µs, and never past the deadline, then syncs and looks again.
    auto step = std::chrono::microseconds(2000);
    if (auto next = brick_->NextOutputMicros()) {
      step = std::min(
          step, std::chrono::microseconds(std::max<int64_t>(*next - brick_->NowMicros(), 100)));
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(step, deadline - now));
  }
}

void SimTransport::Discard() {
  Sync();
  brick_->TakeOutput();
}

void SimTransport::Wait(int64_t micros) {
  if (micros <= 0) return;
  if (mode_ == Mode::kInstant) {
    brick_->Advance(micros);
    return;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(micros));
  Sync();
}

// Real-time mode reports the wall clock, but still syncs the brick first so both clocks agree for
// the caller.
int64_t SimTransport::NowMicros() {
  if (mode_ == Mode::kInstant) return brick_->NowMicros();
  Sync();
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace tolle::link
