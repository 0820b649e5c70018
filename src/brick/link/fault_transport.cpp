#include "brick/link/fault_transport.h"

namespace tolle::link {

FaultTransport::FaultTransport(Transport& inner, FaultPlan plan)
    : inner_(inner), plan_(std::move(plan)), random_(plan_.seed) {}

bool FaultTransport::Open() {
  if (inner_.Open()) return true;
  return Fail(inner_.LastError(), inner_.ErrorText());
}

void FaultTransport::Corrupt(std::vector<uint8_t>& bytes) {
  if (plan_.corruptRate <= 0.0) return;
  std::bernoulli_distribution hit(plan_.corruptRate);
  std::uniform_int_distribution<int> bit(0, 7);
  for (uint8_t& byte : bytes) {
    if (!hit(random_)) continue;
    byte = static_cast<uint8_t>(byte ^ (1u << bit(random_)));
    ++corrupted_;
  }
}

bool FaultTransport::Write(std::span<const uint8_t> bytes) {
  if (plan_.failAfterBytes != 0 && written_ >= plan_.failAfterBytes) failed_ = true;
  if (failed_) return Fail(TransportError::kGone, "the device failed");
  const bool vanishedBefore = Vanished();
  writeTimes_.push_back(inner_.NowMicros());
  written_ += bytes.size();
  const uint64_t write = writes_++;
  dropping_ = plan_.dropAfterWrite.count(write) != 0;
  droppedThisWrite_ = false;
  if (!dropping_ && plan_.dropRate > 0.0) {
    dropping_ = std::bernoulli_distribution(plan_.dropRate)(random_);
  }
  if (plan_.badEchoOnWrite.count(write) != 0) {
    return Fail(TransportError::kEchoFailed, "the tower's echo was damaged");
  }
  if (vanishedBefore) return true;
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  Corrupt(copy);
  if (!inner_.Write(copy)) return Fail(inner_.LastError(), inner_.ErrorText());
  return true;
}

bool FaultTransport::Read(std::vector<uint8_t>& out, int64_t timeoutMicros) {
  if (failed_) return Fail(TransportError::kGone, "the device failed");
  if (plan_.delayMicros > 0) inner_.Wait(plan_.delayMicros);
  std::vector<uint8_t> got;
  if (!inner_.Read(got, timeoutMicros)) return Fail(inner_.LastError(), inner_.ErrorText());
  if (Vanished()) return true;
  if (dropping_) {
    if (!got.empty() && !droppedThisWrite_) ++dropped_;
    droppedThisWrite_ = droppedThisWrite_ || !got.empty();
    return true;
  }
  Corrupt(got);
  out.insert(out.end(), got.begin(), got.end());
  return true;
}

}  // namespace tolle::link
