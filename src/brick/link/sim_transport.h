// The simulated brick as a transport, in the same process.
//
// Instant mode: the brick's clock moves only while the link waits, straight to the moment
// the next reply byte is ready (or by the whole timeout when none comes), so tests and
// benchmarks run at full speed while the simulated time is that of the line. Real-time mode:
// the brick's clock follows the wall clock, so its programs run at their true pace and waits
// take real time (the station's built-in brick). The station's brick outlives its
// transports: a port switched away and back finds it as it was left.
#pragma once

#include <chrono>
#include <memory>

#include "brick/link/transport.h"
#include "brick/sim/real_time.h"
#include "brick/sim/sim_brick.h"

namespace tolle::link {

class SimTransport : public Transport {
 public:
  enum class Mode : uint8_t { kInstant, kRealTime };

  explicit SimTransport(const sim::SimOptions& options = {}, Mode mode = Mode::kInstant);
  // Real-time mode on a brick and clock owned elsewhere, which must outlive the transport.
  SimTransport(sim::SimBrick& brick, sim::RealTimeDriver& clock);

  bool Open() override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Write(std::span<const uint8_t> bytes) override;
  bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) override;
  void Discard() override;
  void Wait(int64_t micros) override;
  int64_t NowMicros() override;

  // The brick behind the transport (tests and the inspection console look at it).
  sim::SimBrick& Brick() { return *brick_; }
  // Moves the brick's clock on by micros (instant mode), or to now (real-time mode).
  void Advance(int64_t micros);

 private:
  void Sync();

  std::unique_ptr<sim::SimBrick> ownBrick_;
  sim::SimBrick* brick_;
  std::unique_ptr<sim::RealTimeDriver> ownClock_;
  sim::RealTimeDriver* clock_;
  Mode mode_;
  bool open_ = false;
};

}  // namespace tolle::link
