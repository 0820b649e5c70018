// The simulated brick as a transport, in the same process.
//
// Instant mode: the brick's clock moves only while the link waits, straight to the moment
// the next reply byte is ready (or by the whole timeout when none comes), so tests and
// benchmarks run at full speed while the simulated time is that of the line. Real-time mode:
// the brick's clock follows the wall clock, so its programs run at their true pace and waits
// take real time (the station's built-in brick).
#pragma once

#include <chrono>
#include <memory>

#include "brick/link/transport.h"
#include "brick/sim/sim_brick.h"

namespace tolle::link {

class SimTransport : public Transport {
 public:
  enum class Mode : uint8_t { kInstant, kRealTime };

  explicit SimTransport(const sim::SimOptions& options = {}, Mode mode = Mode::kInstant);

  bool Open() override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Write(std::span<const uint8_t> bytes) override;
  bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) override;
  void Discard() override;
  void Wait(int64_t micros) override;
  int64_t NowMicros() override;

  // The brick behind the transport (tests and the inspection console look at it).
  sim::SimBrick& Brick() { return brick_; }
  // Moves the brick's clock on by micros (instant mode), or to now (real-time mode).
  void Advance(int64_t micros);

 private:
  void Sync();

  sim::SimBrick brick_;
  Mode mode_;
  bool open_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace tolle::link
