// The value watch: the host polls each watched value when it is due and raises
// VariableChange when it differs from the value polled before. Nothing runs on its own; the
// owner calls Tick() from its idle time.
#include <algorithm>

#include "brick/link/rcx_link.h"

namespace tolle::link {

uint32_t RcxLink::NowMs() {
  if (screen_ != nullptr) return screen_->TickCount();
  if (transport_ != nullptr) return static_cast<uint32_t>(transport_->NowMicros() / 1000);
  return 0;
}

void RcxLink::StartValueWatch(int16_t source, int16_t number, int32_t intervalMs) {
  StopValueWatch(source, number);
  Watch watch{source, number, std::max<int32_t>(intervalMs, 1), 0, std::nullopt};
  watch.last = Poll(source, number);
  watch.dueMs = NowMs() + static_cast<uint32_t>(watch.intervalMs);
  watches_.push_back(watch);
}

void RcxLink::StopValueWatch(int16_t source, int16_t number) {
  std::erase_if(watches_, [&](const Watch& w) { return w.source == source && w.number == number; });
}

void RcxLink::Tick() {
  if (busy_) return;
  if (transport_ != nullptr && transport_->IsOpen()) transport_->KeepAlive();
  for (size_t i = 0; i < watches_.size(); ++i) {
    const uint32_t now = NowMs();
    // Unsigned difference: the tick count may wrap.
    if (static_cast<int32_t>(now - watches_[i].dueMs) < 0) continue;
    const int16_t source = watches_[i].source;
    const int16_t number = watches_[i].number;
    const std::optional<int16_t> value = Poll(source, number);
    // The events may have stopped or started watches meanwhile; find ours again.
    auto it = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) {
      return w.source == source && w.number == number;
    });
    if (it == watches_.end()) continue;
    it->dueMs = NowMs() + static_cast<uint32_t>(it->intervalMs);
    if (!value) continue;
    const bool changed = it->last && *it->last != *value;
    it->last = value;
    if (changed && events_ != nullptr) events_->VariableChange(source, number);
  }
}

}  // namespace tolle::link
