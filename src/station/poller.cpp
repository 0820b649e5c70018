/*
 * Provides the poller's logic without a window. It builds the fixed table of pollable values and
 * turns readings into text, decoding motor status bits through hexadecimal and binary text. It
 * also supplies the interval choices, keeps the window's ticks and regular-poll state, and runs a
 * single pass over the ticked values. A pass sorts each failed read by the link's cause, and
 * PassStatus turns the pass result into one status line.
 */
#include "station/poller.h"

#include <charconv>

#include "brick/link/link_messages.h"
#include "brick/protocol/instructions.h"
#include "station/poller_texts.h"

namespace tolle::station {

namespace {

constexpr int16_t kSourceVariable = protocol::source::kVariable;
constexpr int16_t kSourceTimer = protocol::source::kTimer;
constexpr int16_t kSourceMotor = protocol::source::kMotorStatus;
constexpr int16_t kSourceSensor = protocol::source::kSensorValue;
constexpr int16_t kSourceMessage = protocol::source::kMessage;

std::array<PollSlot, kPollCount> MakeSlots() {
  std::array<PollSlot, kPollCount> slots;
  const auto set = [&slots](int index, std::string caption, int16_t source, int number) {
    slots.at(static_cast<size_t>(index)) = {std::move(caption), source,
                                            static_cast<int16_t>(number), source == kSourceMotor};
  };
  // The indices are 0..31 for variables and 32..34 for sensors, which are captioned from 1 but
  // asked for by number 0..2. Motors take 35..37 and timers 38..41. Only motor slots are flagged
  // for decoding.
  for (int i = 0; i < 32; ++i) set(i, "Var " + std::to_string(i), kSourceVariable, i);
  for (int i = 0; i < 3; ++i) set(32 + i, "Sensor " + std::to_string(i + 1), kSourceSensor, i);
  for (int i = 0; i < 3; ++i) set(35 + i, std::string("Motor ") + char('A' + i), kSourceMotor, i);
  for (int i = 0; i < 4; ++i) set(38 + i, "Timer " + std::to_string(i), kSourceTimer, i);
  set(kPollMessage, "Message", kSourceMessage, 0);
  return slots;
}

// The value's hexadecimal text as the brick's 16-bit integer gives it: upper case, no leading
// zeros, a negative value as its four two's-complement digits.
std::string HexText(int16_t value) {
  std::array<char, 8> digits{};
  // Casting to unsigned makes -1 come out as 0xFFFF, i.e. "FFFF", instead of a minus sign.
  const auto bits = static_cast<uint16_t>(value);
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), bits, 16).ptr;
  std::string hex(digits.data(), end);
  for (char& c : hex) {
    // to_chars writes lower-case digits, so they are raised here.
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return hex;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

const std::array<PollSlot, kPollCount>& PollSlots() {
  static const std::array<PollSlot, kPollCount> slots = MakeSlots();
  return slots;
}

std::string Hex2Bin(std::string_view hex) {
  static constexpr std::string_view kTable =
      "0000000100100011010001010110011110001001101010111100110111101111";
  std::string binary;
  for (char c : hex) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    // Each digit value owns four characters of kTable, starting at 4 × digit.
    if (digit >= 0) binary += kTable.substr(4 * static_cast<size_t>(digit), 4);
  }
  return binary;
}

std::string MotorStatusText(int16_t status) {
  std::string bits = Hex2Bin(HexText(status));
  // HexText drops leading zeros, so a single hex digit would leave fewer than the eight positions
  // read below. For example, status 5 gives "0101", padded to "00000101".
  if (bits.size() == 4) bits = "0000" + bits;
  const auto digit = [&bits](size_t position) { return bits[position - 1] == '1' ? 1 : 0; };
  std::string text;
  text += digit(1) != 0 ? "ON " : "OFF ";
  text += digit(2) != 0 ? "Brake " : "Float ";
  text += digit(5) != 0 ? "CW " : "CCW ";
  // Example: status 0x85 gives "85" and then "10000101", which reads as "ON Float CCW Power: 5"
  // (4×1 + 2×0 + 1).
  text += "Power: " + std::to_string(4 * digit(6) + 2 * digit(7) + digit(8));
  return text;
}

std::string PollValueText(int index, int16_t value) {
  if (PollSlots().at(static_cast<size_t>(index)).motor) return MotorStatusText(value);
  return std::to_string(value);
}

const std::vector<std::string>& PollIntervals() {
  // The list built below has 23 entries; index 9 holds "10 seconds".
  static const std::vector<std::string> intervals = [] {
    std::vector<std::string> list{"1 second"};
    for (int seconds :
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50, 55, 60}) {
      list.push_back(std::to_string(seconds) + " seconds");
    }
    return list;
  }();
  return intervals;
}

int32_t IntervalSeconds(std::string_view text) {
  int32_t seconds = 0;
  // Parsing stops at the first non-digit, so "10 seconds" gives 10. On a text without leading
  // digits, from_chars leaves seconds at 0.
  std::from_chars(text.data(), text.data() + text.size(), seconds);
  return seconds;
}

// ---- Window state -----------------------------------------------------------------------------

PollerState::PollerState(bool cyberMaster) : cyberMaster_(cyberMaster) {}

void PollerState::CheckAll() {
  for (int i = 0; i < kPollCount; ++i) SetTicked(i, true);
  for (int i = 0; i < kPollCount; ++i) {
    // On a CyberMaster this leaves the message, index 42, unticked.
    if (!BoxEnabled(i)) SetTicked(i, false);
  }
}

void PollerState::CheckNone() {
  ticked_.fill(false);
}

void PollerState::ChooseInterval(std::string_view text) {
  // A text without a number leaves the timer as it was rather than at no interval at all.
  if (const int32_t seconds = station::IntervalSeconds(text); seconds > 0) {
    intervalSeconds_ = seconds;
  }
}

std::string_view PollerState::RegularCaption() const {
  return regular_ ? text::poller::kStopPoll : text::poller::kPollRegular;
}

// ---- The pass ---------------------------------------------------------------------------------

ReadFailure ClassifyReadFailure(std::string_view cause) {
  namespace link = tolle::link::text;
  // The busy cause must match exactly; the answered causes below match by prefix.
  if (cause == link::kLinkBusy) return ReadFailure::kLinkBusy;
  // The brick's reply was there (if unusable, damaged or a refusal), or nothing is known.
  if (cause.empty() || StartsWith(cause, link::kDamagedReply) ||
      StartsWith(cause, link::kBrickRefused)) {
    return ReadFailure::kValueOnly;
  }
  // No answer, no firmware, no tower echo, no device: every further read would fail the same way.
  return ReadFailure::kBrickSilent;
}

std::optional<PollPassResult> PollPass::Run(const std::array<bool, kPollCount>& ticked,
                                            const Show& show) {
  // Because the link lets window events run while it waits, a second Run can arrive here during a
  // pass; it returns nothing.
  if (running_) return std::nullopt;
  running_ = true;
  // Clearing the flag here means a Stop made while no pass is running does not affect the next
  // pass.
  stop_ = false;
  PollPassResult result;
  // ticked counts every ticked value, including those left unread when the pass ends early.
  for (bool on : ticked) result.ticked += on ? 1 : 0;
  for (int i = 0; i < kPollCount; ++i) {
    if (!ticked.at(static_cast<size_t>(i))) continue;
    // The stop flag is checked only between reads, so the read in progress always completes.
    if (stop_) {
      result.end = PollPassResult::End::kStopped;
      break;
    }
    const PollSlot& slot = PollSlots().at(static_cast<size_t>(i));
    const std::optional<int16_t> value = brick_.Poll(slot.source, slot.number);
    if (value) {
      result.values.at(static_cast<size_t>(i)) = value;
      ++result.read;
      if (show) show(i, PollValueText(i, *value));
      continue;
    }
    // The cause is copied before classifying and is kept in the result for PassStatus.
    const std::string cause(brick_.FailureCause());
    const ReadFailure failure = ClassifyReadFailure(cause);
    if (failure == ReadFailure::kValueOnly) {
      ++result.unreadable;
      continue;
    }
    // Only these two endings set endedAt; a stopped pass leaves it at -1.
    result.end = failure == ReadFailure::kLinkBusy ? PollPassResult::End::kLinkBusy
                                                   : PollPassResult::End::kBrickSilent;
    result.endedAt = i;
    result.cause = cause;
    break;
  }
  running_ = false;
  return result;
}

std::string PassStatus(const PollPassResult& result) {
  namespace t = text::poller;
  // caption is called only for the silent and busy endings, where endedAt names a real slot.
  const auto caption = [&result] {
    return PollSlots().at(static_cast<size_t>(result.endedAt)).caption;
  };
  switch (result.end) {
    case PollPassResult::End::kBrickSilent: {
      std::string line = std::string(t::kSilentPrefix) + caption();
      // A plain no-answer cause adds nothing beyond the prefix, so only other causes are shown in
      // parentheses.
      if (result.cause != tolle::link::text::kNoAnswer) line += " (" + result.cause + ")";
      return line + std::string(t::kSilentSuffix);
    }
    case PollPassResult::End::kLinkBusy:
      return std::string(t::kBusyPrefix) + caption() + std::string(t::kBusySuffix);
    case PollPassResult::End::kStopped:
      return std::string(t::kStopped);
    case PollPassResult::End::kComplete:
      break;
  }
  // Example: 3 values read and 1 unreadable gives "Last pass: 3 values read, 1 could not be read."
  if (result.ticked == 0) return std::string(t::kNothingTicked);
  std::string line = std::string(t::kReadPrefix) + std::to_string(result.read) +
                     std::string(result.read == 1 ? t::kValueRead : t::kValuesRead);
  if (result.unreadable > 0) {
    line += ", " + std::to_string(result.unreadable) + std::string(t::kUnreadable);
  }
  return line + ".";
}

}  // namespace tolle::station
