// A transport that wraps another and spoils the line on purpose, for tests: bytes corrupted
// at a given rate, bursts of lost bytes, whole replies dropped, a delay added to every read, a
// brick that stops for a while or vanishes (falls silent), and a device that fails after a
// number of bytes. Random choices come from a seeded generator, so a run is the same every
// time.
//
// It plays a serial tower's echo too: each write's echo is the request as the brick got it,
// sent back over the same spoilt line, and Write notes an echo that came back different
// (EchoDamaged) as the serial tower does.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "brick/link/transport.h"

namespace tolle::link {

struct FaultPlan {
  uint32_t seed = 1;
  // Probability that one byte (either direction) has a bit flipped.
  double corruptRate = 0.0;
  // Probability that a burst of burstBytes lost bytes starts at a byte (either direction).
  double burstRate = 0.0;
  uint32_t burstBytes = 8;
  // Probability that everything received after a write is lost, and the writes (counted from
  // 0) after which that happens for certain.
  double dropRate = 0.0;
  std::set<uint64_t> dropAfterWrite;
  // Writes (counted from 0) whose echo comes back damaged although the brick got the request
  // intact (the echo was hit on its way back).
  std::set<uint64_t> badEchoOnWrite;
  // Added to the time every read takes.
  int64_t delayMicros = 0;
  // From the start of this write (counted from 0) on, the brick hears and says nothing for
  // stallMicros of the transport's clock, then carries on (a hand in the beam, a brick stopped
  // for a moment). Negative: never.
  int64_t stallAtWrite = -1;
  int64_t stallMicros = 0;
  // After this many bytes were written the brick is gone: later writes reach nothing and
  // nothing more is received (0 = never).
  uint64_t vanishAfterBytes = 0;
  // The first write that starts after this many bytes were written finds the device failed,
  // and so does everything after it (0 = never).
  uint64_t failAfterBytes = 0;
};

class FaultTransport : public Transport {
 public:
  FaultTransport(Transport& inner, FaultPlan plan);

  bool Open() override;
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  bool Write(std::span<const uint8_t> bytes) override;
  bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) override;
  void Discard() override { inner_.Discard(); }
  void Wait(int64_t micros) override { inner_.Wait(micros); }
  int64_t NowMicros() override { return inner_.NowMicros(); }
  bool TowerAlive() override { return inner_.TowerAlive(); }

  // What the wrapper did so far.
  uint64_t BytesCorrupted() const { return corrupted_; }
  uint64_t BytesLost() const { return lost_; }
  uint64_t RepliesDropped() const { return dropped_; }
  uint64_t EchoesDamaged() const { return echoesDamaged_; }
  uint64_t BytesWritten() const { return written_; }
  // The clock reading at the start of every write.
  const std::vector<int64_t>& WriteTimes() const { return writeTimes_; }
  bool Vanished() const {
    return plan_.vanishAfterBytes != 0 && written_ >= plan_.vanishAfterBytes;
  }

 private:
  // The bytes as they come out of the spoilt line: flipped bits and lost bursts.
  std::vector<uint8_t> Spoil(std::span<const uint8_t> bytes);
  bool Stalled();

  Transport& inner_;
  FaultPlan plan_;
  std::mt19937 random_;
  uint64_t writes_ = 0;
  uint64_t written_ = 0;
  std::vector<int64_t> writeTimes_;
  bool failed_ = false;
  bool dropping_ = false;
  bool droppedThisWrite_ = false;
  int64_t stallEnd_ = 0;
  bool stallStarted_ = false;
  uint32_t burstLeft_ = 0;
  uint64_t corrupted_ = 0;
  uint64_t lost_ = 0;
  uint64_t dropped_ = 0;
  uint64_t echoesDamaged_ = 0;
};

}  // namespace tolle::link
