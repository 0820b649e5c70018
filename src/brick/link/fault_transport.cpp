/*
 * Passes traffic through to an inner transport and spoils it as a FaultPlan says, drawing every
 * random choice from one seeded generator, so the same plan and the same calls repeat a run
 * exactly. Write decides, for each write, whether a stall begins and whether the replies to that
 * write are dropped. It then spoils the bytes once on the way to the brick and again for the echo,
 * which it compares with the request. Read takes what the inner transport received and discards it
 * while the brick is vanished, stalled or dropping; otherwise it spoils the bytes once more. The
 * burst counter carries over between calls, so one burst can span several writes and reads.
 */
#include "brick/link/fault_transport.h"

#include <algorithm>

namespace tolle::link {

FaultTransport::FaultTransport(Transport& inner, FaultPlan plan)
    : inner_(inner), plan_(std::move(plan)), random_(plan_.seed) {}

bool FaultTransport::Open() {
  if (inner_.Open()) return true;
  return Fail(inner_.LastError(), inner_.ErrorText());
}

std::vector<uint8_t> FaultTransport::Spoil(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size());
  for (uint8_t byte : bytes) {
    // A new burst can start only after the previous one is used up, and the test runs before every
    // byte.
    if (burstLeft_ == 0 && plan_.burstRate > 0.0 &&
        std::bernoulli_distribution(plan_.burstRate)(random_)) {
      // A burstBytes of 0 still loses one byte.
      burstLeft_ = std::max<uint32_t>(plan_.burstBytes, 1);
    }
    if (burstLeft_ > 0) {
      --burstLeft_;
      ++lost_;
      continue;
    }
    if (plan_.corruptRate > 0.0 && std::bernoulli_distribution(plan_.corruptRate)(random_)) {
      // Flips exactly one bit of the eight, chosen uniformly.
      byte = static_cast<uint8_t>(byte ^ (1u << std::uniform_int_distribution<int>(0, 7)(random_)));
      ++corrupted_;
    }
    out.push_back(byte);
  }
  return out;
}

bool FaultTransport::Stalled() {
  return stallStarted_ && inner_.NowMicros() < stallEnd_;
}

bool FaultTransport::Write(std::span<const uint8_t> bytes) {
  // This is tested before the write is counted. With failAfterBytes 10 and 6-byte writes, the
  // second write (6 < 10) still goes through and the third fails. failed_ then stays set for Read
  // too.
  if (plan_.failAfterBytes != 0 && written_ >= plan_.failAfterBytes) failed_ = true;
  if (failed_) return Fail(TransportError::kGone, "the device failed");
  // Taken before written_ grows, so the write that crosses vanishAfterBytes still reaches the
  // brick.
  const bool vanishedBefore = Vanished();
  const int64_t now = inner_.NowMicros();
  writeTimes_.push_back(now);
  written_ += bytes.size();
  const uint64_t write = writes_++;
  if (plan_.stallAtWrite >= 0 && write == static_cast<uint64_t>(plan_.stallAtWrite)) {
    stallStarted_ = true;
    stallEnd_ = now + plan_.stallMicros;
  }
  // Decided anew on every write; the decision holds for every Read until the next write.
  dropping_ = plan_.dropAfterWrite.count(write) != 0;
  droppedThisWrite_ = false;
  if (!dropping_ && plan_.dropRate > 0.0) {
    dropping_ = std::bernoulli_distribution(plan_.dropRate)(random_);
  }
  // What reaches the brick, and what the tower hears back of it.
  std::vector<uint8_t> echo;
  if (vanishedBefore || Stalled()) {
    echo = Spoil(bytes);
  } else {
    const std::vector<uint8_t> delivered = Spoil(bytes);
    if (!inner_.Write(delivered)) return Fail(inner_.LastError(), inner_.ErrorText());
    // The echo is spoilt a second time, so it carries faults from both directions.
    echo = Spoil(delivered);
  }
  if (echo.empty()) {
    return Fail(TransportError::kEchoFailed, "the tower did not echo what was sent");
  }
  // With both ranges given, std::equal also fails on a length difference, so a lost burst counts
  // as damage.
  const bool damaged = plan_.badEchoOnWrite.count(write) != 0 ||
                       !std::equal(echo.begin(), echo.end(), bytes.begin(), bytes.end());
  if (damaged) ++echoesDamaged_;
  NoteEcho(damaged);
  return true;
}

bool FaultTransport::Read(std::vector<uint8_t>& out, int64_t timeoutMicros) {
  if (failed_) return Fail(TransportError::kGone, "the device failed");
  if (plan_.delayMicros > 0) inner_.Wait(plan_.delayMicros);
  std::vector<uint8_t> got;
  if (!inner_.Read(got, timeoutMicros)) return Fail(inner_.LastError(), inner_.ErrorText());
  if (Vanished() || Stalled()) return true;
  if (dropping_) {
    // A dropped write is counted once, at the first non-empty read after it.
    if (!got.empty() && !droppedThisWrite_) ++dropped_;
    droppedThisWrite_ = droppedThisWrite_ || !got.empty();
    return true;
  }
  const std::vector<uint8_t> spoilt = Spoil(got);
  out.insert(out.end(), spoilt.begin(), spoilt.end());
  return true;
}

}  // namespace tolle::link
