// The value watch: the host polls each watched value when it is due and raises
// VariableChange when it differs from the value polled before. Nothing runs on its own; the
// owner calls Tick() from its idle time.
//
// A watch shares the link with every other caller: it polls only while no exchange runs, so
// bytes never interleave, and a poll is one attempt, so a brick that has gone costs one reply
// time per interval and the watch simply tries again at the next one. Each poll is reported
// through WatchPolled, answered or not. While a poll waits, all events run; an exchange started
// from them takes the poll's reply wait over instead of failing (see FinishWatchPoll), so the
// person's input is never held back for a poll.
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
  watch.last = WatchPoll(source, number);
  watch.dueMs = NowMs() + static_cast<uint32_t>(watch.intervalMs);
  watches_.push_back(watch);
}

void RcxLink::StopValueWatch(int16_t source, int16_t number) {
  std::erase_if(watches_, [&](const Watch& w) { return w.source == source && w.number == number; });
}

std::optional<int16_t> RcxLink::WatchPoll(int16_t source, int16_t number) {
  watchPolling_ = true;
  watchTakenOver_ = false;
  const std::optional<int16_t> value = PollValue(source, number, Patience::kOnce);
  watchPolling_ = false;
  watchTakenOver_ = false;
  return value;
}

void RcxLink::Tick() {
  // Also not while a poll whose reply wait was taken over has yet to return.
  if (busy_ || watchPolling_) return;
  if (transport_ != nullptr && transport_->IsOpen()) transport_->KeepAlive();
  for (size_t i = 0; i < watches_.size(); ++i) {
    // Unsigned difference: the tick count may wrap.
    if (static_cast<int32_t>(NowMs() - watches_[i].dueMs) < 0) continue;
    const int16_t source = watches_[i].source;
    const int16_t number = watches_[i].number;
    const uint32_t due = watches_[i].dueMs;
    const std::optional<int16_t> value = WatchPoll(source, number);
    // The events may have stopped or started watches meanwhile; find ours again.
    auto it = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) {
      return w.source == source && w.number == number;
    });
    if (it == watches_.end()) continue;
    // Polled again from inside the events (a watch restarted meanwhile): that poll counts.
    if (it->dueMs != due) continue;
    const auto interval = static_cast<uint32_t>(it->intervalMs);
    it->dueMs = due + interval;
    const uint32_t now = NowMs();
    if (static_cast<int32_t>(now - it->dueMs) >= 0) it->dueMs = now + interval;
    const bool changed = value && it->last && *it->last != *value;
    if (value) it->last = value;
    // The events may start or stop watches: `it` is not used after them.
    if (events_ == nullptr) continue;
    events_->WatchPolled(source, number, value.has_value());
    if (changed) events_->VariableChange(source, number);
  }
}

}  // namespace tolle::link
