/*
 * Keeps the first and the latest progress report of one transfer and derives the time left from
 * the bytes sent between them. Update only records. SecondsLeft and Text compute on demand, so
 * they can be called at any time, even before the first Update.
 */
#include "station/transfer_progress.h"

#include <algorithm>

namespace tolle::station {

void TransferProgress::Update(int64_t done, int64_t total, int64_t nowMs) {
  if (!started_) {
    started_ = true;
    firstDone_ = done;
    firstMs_ = nowMs;
  }
  done_ = done;
  total_ = total;
  nowMs_ = nowMs;
}

std::optional<int64_t> TransferProgress::SecondsLeft() const {
  if (!started_ || total_ <= 0) return std::nullopt;
  if (done_ >= total_) return 0;
  // Bytes already done at the first report add nothing to the pace.
  const int64_t sent = done_ - firstDone_;
  const int64_t elapsedMs = nowMs_ - firstMs_;
  if (sent <= 0 || elapsedMs <= 0) return std::nullopt;
  // E.g. 1000 bytes left after 500 sent in 2000 ms: (2000000 + 499999) / 500000 = 4 seconds.
  const int64_t left = total_ - done_;
  // Rounded up: "0:00 left" only when nothing is.
  return (left * elapsedMs + sent * 1000 - 1) / (sent * 1000);
}

std::string TransferProgress::Text() const {
  std::string text = std::to_string(std::max<int64_t>(done_, 0)) + " of " +
                     std::to_string(std::max<int64_t>(total_, 0)) + " bytes sent";
  // The time is shown only while bytes remain, so a finished transfer shows none.
  if (const std::optional<int64_t> left = SecondsLeft(); left && done_ < total_) {
    text += ", about " + MinutesSeconds(*left) + " left";
  }
  return text;
}

std::string MinutesSeconds(int64_t seconds) {
  seconds = std::max<int64_t>(seconds, 0);
  const int64_t s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace tolle::station
