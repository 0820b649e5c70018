// What the brick poller decides, without a window: the 43 values it can read and where each
// comes from, how a motor's status byte reads as text, the interval list, which controls are
// enabled, and the poll pass itself.
//
// A pass reads the ticked values in index order, one Poll each. A read that fails although the
// brick answered (an unusable reply, a refused request) skips only its own value. A read that
// fails because the brick did not answer ends the pass there: with the brick gone, every further
// read would wait out the link's whole timeout. The link's failure cause tells the two apart:
// an unusable or damaged reply and a refusal had an answer; any other cause (no answer, no
// firmware, a tower that echoes nothing, a device that cannot be opened) did not. A component
// that names no cause is taken to have had an answer, so the pass goes on.
//
// The link lets window events run while it waits for a reply, so a click or a timer can ask
// for a pass while one is running; such a request is refused, never nested.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/brick_control.h"

namespace tolle::station {

inline constexpr int kPollCount = 43;
inline constexpr int kPollMessage = 42;  // the one value a CyberMaster does not have

// One value of the poller: its caption ("Var 0", "Motor A", ...) and what Poll is asked.
struct PollSlot {
  std::string caption;
  int16_t source = 0;
  int16_t number = 0;
  bool motor = false;  // shown decoded as a status byte
};

// The 43 values in index order: Var 0..31, Sensor 1..3, Motor A..C, Timer 0..3, Message.
const std::array<PollSlot, kPollCount>& PollSlots();

// The frames the values sit in, as index ranges [first, last].
struct PollGroup {
  int first;
  int last;
};
inline constexpr std::array<PollGroup, 5> kPollGroups{
    {{0, 31}, {32, 34}, {35, 37}, {38, 41}, {42, 42}}};

// Each hexadecimal digit of hex as its four binary digits, left to right ("A3" gives
// "10100011"). A character that is no hexadecimal digit gives nothing.
std::string Hex2Bin(std::string_view hex);

// A motor's status as the poller shows it: "ON "/"OFF ", "Brake "/"Float ", "CW "/"CCW ",
// "Power: " and the power 0..7, read from the binary digits of the value's hexadecimal text
// (digit 1 = on, 2 = brake, 5 = CW, 6..8 = power). A negative value has 16 digits, and the
// positions count from the left of those.
std::string MotorStatusText(int16_t status);

// How value index shows a reading: decimal, or decoded for a motor.
std::string PollValueText(int index, int16_t value);

// The interval list, "1 second" to "60 seconds", and the entry shown at first (index 9,
// "10 seconds", which is also the interval until one is chosen).
const std::vector<std::string>& PollIntervals();
inline constexpr int kDefaultIntervalIndex = 9;
// The number at the start of an interval text (10 for "10 seconds"; 0 when there is none).
int32_t IntervalSeconds(std::string_view text);

// The window's state and the enabling rules that follow from it.
class PollerState {
 public:
  explicit PollerState(bool cyberMaster);

  bool Ticked(int index) const { return ticked_.at(static_cast<size_t>(index)); }
  void SetTicked(int index, bool ticked) { ticked_.at(static_cast<size_t>(index)) = ticked; }
  const std::array<bool, kPollCount>& Ticks() const { return ticked_; }
  // chkEnable(index) can be used (the message is not there on a CyberMaster).
  bool BoxEnabled(int index) const { return !(cyberMaster_ && index == kPollMessage); }
  // Ticks every value in order, then unticks a disabled one again.
  void CheckAll();
  void CheckNone();

  // The chosen interval: seconds from the list's text; 10 until one is chosen.
  void ChooseInterval(std::string_view text);
  int32_t IntervalSeconds() const { return intervalSeconds_; }
  int IntervalMs() const { return static_cast<int>(intervalSeconds_) * 1000; }

  // Poll Regular / Stop Poll.
  void ToggleRegular() { regular_ = !regular_; }
  bool Regular() const { return regular_; }
  std::string_view RegularCaption() const;
  // Poll Now, Check All and Check None are enabled only while not polling regularly.
  bool ButtonsEnabled() const { return !regular_; }

 private:
  bool cyberMaster_;
  std::array<bool, kPollCount> ticked_{};
  int32_t intervalSeconds_ = 10;
  bool regular_ = false;
};

// Why a read failed, from the link's failure cause.
enum class ReadFailure : uint8_t {
  kValueOnly,    // the brick answered (or nothing is known): only this value is skipped
  kBrickSilent,  // the brick did not answer: the rest of the pass is skipped
  kLinkBusy,     // another exchange holds the link: the rest of the pass is skipped
};
ReadFailure ClassifyReadFailure(std::string_view cause);

using PollValues = std::array<std::optional<int16_t>, kPollCount>;

struct PollPassResult {
  enum class End : uint8_t { kComplete, kBrickSilent, kLinkBusy, kStopped };
  End end = End::kComplete;
  PollValues values{};  // what this pass read; nothing for a value not read
  int ticked = 0;       // values the pass was to read
  int read = 0;         // values read
  int unreadable = 0;   // reads that failed although the brick answered
  int endedAt = -1;     // the value whose read ended the pass early
  std::string cause;    // the link's cause for that read
};

// The line the window shows after a pass.
std::string PassStatus(const PollPassResult& result);

// Runs passes over a brick, one at a time.
class PollPass {
 public:
  // Shown for each value read, as soon as it is read.
  using Show = std::function<void(int index, const std::string& text)>;

  explicit PollPass(BrickControl& brick) : brick_(brick) {}

  // One pass over the ticked values; nothing when a pass is running already.
  std::optional<PollPassResult> Run(const std::array<bool, kPollCount>& ticked, const Show& show);
  bool Running() const { return running_; }
  // A running pass ends after its current read (the window is closing).
  void Stop() { stop_ = true; }

 private:
  BrickControl& brick_;
  bool running_ = false;
  bool stop_ = false;
};

}  // namespace tolle::station
