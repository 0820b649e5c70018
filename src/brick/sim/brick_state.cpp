/*
 * Computes the brick's readings on demand and applies its output changes. Timers, the watch and
 * the tacho counts are worked out from nowMicros against a stored start time or base, so nothing
 * has to tick. Any change to a motor's mode or power first folds in the counts run up at the old
 * speed. Poll maps a source and number to a value, or to nullopt for this brick kind, and Read
 * builds on Poll for instructions.
 */
#include "brick/sim/brick_state.h"

namespace tolle::sim {
namespace {

// Elapsed time is turned into whole minutes and added to the base SetWatch stored.
constexpr int64_t kMicrosPerMinute = 60'000'000;
// CyberMaster tachos: a running motor turns at (power + 1) × 90 / 8 counts per second,
// so full power reads the documented top speed of about 90; counts wrap after 32767.
constexpr int kTopTachoSpeed = 90;
// Motor current readings: 0 floating, 1 braked, power while running, 280 when stalled.
constexpr int kStalledCurrent = 280;

}  // namespace

uint8_t Motor::Status() const {
  // Power fills bits 2-0: power 5, on and reverse give 0x80 | 0x08 | 5 = 0x8D; float sets neither
  // high bit.
  uint8_t status = power & 0x07;
  if (mode == MotorMode::kOn) status |= 0x80;
  if (mode == MotorMode::kOff) status |= 0x40;
  if (!forward) status |= 0x08;
  return status;
}

BrickState::BrickState(BrickKind k)
    : kind(k), programs(k == BrickKind::kCyberMaster ? kCyberMasterLimits : kRcxLimits) {}

int16_t BrickState::TimerValue(int timer) const {
  // Whole 1/10 s ticks since the last clear: 2.35 s elapsed gives 2,350,000 / 100,000 = 23, and
  // the 15-bit mask wraps the value to 0 after 32767 ticks.
  const int64_t ticks = (nowMicros - timerStart[static_cast<size_t>(timer)]) / kMicrosPerTick;
  return static_cast<int16_t>(ticks & 0x7FFF);
}

void BrickState::ClearTimer(int timer) {
  // A timer number out of range is ignored.
  if (timer >= 0 && timer < kTimers) timerStart[static_cast<size_t>(timer)] = nowMicros;
}

int BrickState::WatchMinutes() const {
  // Wraps at a day: set to 9:30 (570), the watch reads 1570 % 1440 = 130, or 2:10, 1000 minutes
  // later.
  return static_cast<int>((watchBase + (nowMicros - watchSetAt) / kMicrosPerMinute) %
                          kMinutesPerDay);
}

void BrickState::SetWatch(int hours, int minutes) {
  // An invalid time leaves the watch as it was.
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return;
  watchBase = hours * 60 + minutes;
  watchSetAt = nowMicros;
}

int16_t BrickState::TachoSpeed(int motor) const {
  if (motor < 0 || motor > 1) return 0;
  const Motor& m = motors[static_cast<size_t>(motor)];
  if (m.mode != MotorMode::kOn || stalled[static_cast<size_t>(motor)]) return 0;
  // Integer arithmetic: power 7 gives 8 × 90 / 8 = 90, and power 0 gives 90 / 8 = 11; a floating,
  // braked or stalled motor reads 0.
  return static_cast<int16_t>((m.power + 1) * kTopTachoSpeed / 8);
}

int16_t BrickState::TachoCount(int motor) const {
  if (motor < 0 || motor > 1) return 0;
  const auto i = static_cast<size_t>(motor);
  // The accumulator holds counts × 10^6 up to tachoSince_, and the current speed covers only the
  // time since then; speed 90 for 2 s adds 180,000,000, which reads as 180 counts.
  const int64_t micro = tachoMicroCounts_[i] + TachoSpeed(motor) * (nowMicros - tachoSince_[i]);
  return static_cast<int16_t>((micro / 1'000'000) % 32768);
}

void BrickState::FoldTacho(int motor) {
  if (motor < 0 || motor > 1) return;
  const auto i = static_cast<size_t>(motor);
  // Runs before a mode or power change because TachoSpeed uses the present settings; without the
  // fold, the new speed would be applied to all the time since tachoSince_.
  tachoMicroCounts_[i] += TachoSpeed(motor) * (nowMicros - tachoSince_[i]);
  // Reducing by 32768 whole counts keeps the accumulator bounded without changing what TachoCount
  // reads.
  tachoMicroCounts_[i] %= int64_t{32768} * 1'000'000;
  tachoSince_[i] = nowMicros;
}

void BrickState::ClearTacho(int motor) {
  if (motor < 0 || motor > 1) return;
  tachoMicroCounts_[static_cast<size_t>(motor)] = 0;
  tachoSince_[static_cast<size_t>(motor)] = nowMicros;
}

int16_t BrickState::MotorCurrent(int motor) const {
  if (motor < 0 || motor >= kOutputs) return 0;
  const Motor& m = motors[static_cast<size_t>(motor)];
  switch (m.mode) {
    case MotorMode::kFloat:
      return 0;
    case MotorMode::kOff:
      return 1;
    case MotorMode::kOn:
      // A running motor reads its power, or 280 while it is stalled.
      return static_cast<int16_t>(stalled[static_cast<size_t>(motor)] ? kStalledCurrent : m.power);
  }
  // Reached only for a mode value outside the enum.
  return 0;
}

void BrickState::SetMotorMode(int motor, MotorMode mode) {
  FoldTacho(motor);
  motors[static_cast<size_t>(motor)].mode = mode;
}

void BrickState::SetMotorDirection(int motor, bool forward) {
  motors[static_cast<size_t>(motor)].forward = forward;
}

void BrickState::SetMotorPower(int motor, int power) {
  FoldTacho(motor);
  motors[static_cast<size_t>(motor)].power = static_cast<uint8_t>(power);
}

void BrickState::Log(SoundEvent event) {
  // Once the log holds kMaxSounds events, the oldest 2048 are erased in one go and counted in
  // soundsDropped, so the erase happens once per 2048 appends rather than on each one.
  if (sounds.size() >= kMaxSounds) {
    const auto half = static_cast<ptrdiff_t>(kMaxSounds / 2);
    sounds.erase(sounds.begin(), sounds.begin() + half);
    soundsDropped += static_cast<uint64_t>(half);
  }
  sounds.push_back(event);
}

uint16_t BrickState::NextRandom() {
  // xorshift32: cheap, deterministic for a given seed, good enough for a toy's dice.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // Returns bits 8 to 23 of the 32-bit state.
  return static_cast<uint16_t>(random_ >> 8);
}

std::optional<int16_t> BrickState::Poll(int source, int number) {
  // Each source checks its own number range and brick kind: tacho, current and AGC exist only on a
  // CyberMaster, and slot, raw, boolean, watch and message only on an RCX.
  const bool cm = IsCyberMaster();
  const bool sensor = number >= 0 && number < kSensors;
  switch (source) {
    case kSrcVariable:
      if (number < 0 || number >= kVariables) return std::nullopt;
      return variables[static_cast<size_t>(number)];
    case kSrcTimer:
      if (number < 0 || number >= kTimers) return std::nullopt;
      return TimerValue(number);
    case kSrcMotorStatus:
      if (number < 0 || number >= kOutputs) return std::nullopt;
      return motors[static_cast<size_t>(number)].Status();
    case kSrcTachoCount:
      if (!cm || number < 0 || number > 1) return std::nullopt;
      return TachoCount(number);
    case kSrcTachoSpeed:
      if (!cm || number < 0 || number > 1) return std::nullopt;
      return TachoSpeed(number);
    case kSrcMotorCurrent:
      if (!cm || number < 0 || number >= kOutputs) return std::nullopt;
      return MotorCurrent(number);
    case kSrcProgramSlot:
      // Sources with a single instance accept only number 0.
      if (cm || number != 0) return std::nullopt;
      return static_cast<int16_t>(currentSlot);
    case kSrcSensorValue:
      if (!sensor) return std::nullopt;
      return sensors[static_cast<size_t>(number)].Value();
    case kSrcSensorType:
      if (!sensor) return std::nullopt;
      return static_cast<int16_t>(sensors[static_cast<size_t>(number)].Type());
    case kSrcSensorMode:
      if (!sensor) return std::nullopt;
      return static_cast<int16_t>(sensors[static_cast<size_t>(number)].ModeCode());
    case kSrcSensorRaw:
      if (cm || !sensor) return std::nullopt;
      return static_cast<int16_t>(sensors[static_cast<size_t>(number)].Raw());
    case kSrcSensorBoolean:
      if (cm || !sensor) return std::nullopt;
      return static_cast<int16_t>(sensors[static_cast<size_t>(number)].Boolean());
    case kSrcWatch:
      if (cm || number != 0) return std::nullopt;
      return static_cast<int16_t>(WatchMinutes());
    case kSrcMessage:
      if (cm || number != 0) return std::nullopt;
      return static_cast<int16_t>(message);
    case kSrcAgc:
      if (!cm || number != 0) return std::nullopt;
      return static_cast<int16_t>(agc);
    // Constant, random and unknown sources all end here.
    default:
      return std::nullopt;
  }
}

int16_t BrickState::Read(int source, int number) {
  // The two sources a program may use but a poll may not.
  if (source == kSrcConstant) return static_cast<int16_t>(number);
  if (source == kSrcRandom) {
    // A random number from 0 to number inclusive (0 for a negative maximum).
    if (number <= 0) return 0;
    // A maximum of 5 gives NextRandom() % 6, so 0 to 5; each call advances the generator.
    return static_cast<int16_t>(NextRandom() % (static_cast<uint32_t>(number) + 1));
  }
  if (source == kSrcVariable && number >= 0 && number < kVariables) {
    return variables[static_cast<size_t>(number)];
  }
  // Every other source goes through Poll, and nullopt reads as 0.
  return Poll(source, number).value_or(0);
}

}  // namespace tolle::sim
