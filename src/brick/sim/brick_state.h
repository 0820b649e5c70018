// Everything the simulated brick remembers apart from the running tasks: variables, timers,
// outputs, sensors, watch, message, display, sounds, settings, the datalog and the program
// memory. Both the request handler and the bytecode interpreter act on one BrickState.
//
// Time is the brick's simulated clock in microseconds since power-on. Timers, the watch
// and the tacho counters are kept as a base and the time they were set, so reading them is
// exact at any moment and advancing the clock costs nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "brick/protocol/opcodes.h"
#include "brick/sim/datalog.h"
#include "brick/sim/program_store.h"
#include "brick/sim/sensor.h"

namespace tolle::sim {

using protocol::BrickKind;

// Source kinds of an operand (what a poll or an instruction reads).
enum Source : uint8_t {
  kSrcVariable = 0,
  kSrcTimer = 1,
  kSrcConstant = 2,
  kSrcMotorStatus = 3,
  kSrcRandom = 4,
  kSrcTachoCount = 5,
  kSrcTachoSpeed = 6,
  kSrcMotorCurrent = 7,
  kSrcProgramSlot = 8,
  kSrcSensorValue = 9,
  kSrcSensorType = 10,
  kSrcSensorMode = 11,
  kSrcSensorRaw = 12,
  kSrcSensorBoolean = 13,
  kSrcWatch = 14,
  kSrcMessage = 15,
  kSrcAgc = 16,
};

enum class MotorMode : uint8_t { kFloat, kOff, kOn };

struct Motor {
  MotorMode mode = MotorMode::kFloat;
  bool forward = true;
  uint8_t power = 7;
  // Motor status byte: 0x80 on, 0x40 brake (neither = float), 0x08 reverse, bits 2-0 power.
  uint8_t Status() const;
};

struct SoundEvent {
  enum class Kind : uint8_t { kTone, kSystem };
  int64_t timeMs = 0;  // simulated time it was started
  Kind kind = Kind::kTone;
  uint16_t frequency = 0;  // tone: Hz
  uint8_t duration = 0;    // tone: 1/100 s
  uint8_t sound = 0;       // system sound 0..5
  friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

struct BrickState {
  static constexpr int kVariables = 32;
  static constexpr int kTimers = 4;
  static constexpr int kOutputs = 3;
  static constexpr int kSensors = 3;
  static constexpr int kMinutesPerDay = 24 * 60;
  static constexpr int64_t kMicrosPerTick = 100'000;  // timers count 1/10 s

  explicit BrickState(BrickKind kind);

  bool IsCyberMaster() const { return kind == BrickKind::kCyberMaster; }

  // The value an instruction reads. Sources or numbers the brick lacks read 0.
  int16_t Read(int source, int number);
  // The watch reads minutes since midnight (9:30 is 570), as the firmware keeps it.
  // The value a poll request answers; nullopt for sources or numbers the brick lacks (and for
  // the constant and random sources, which a poll cannot name), so the request goes unanswered.
  std::optional<int16_t> Poll(int source, int number);

  int16_t TimerValue(int timer) const;
  void ClearTimer(int timer);
  // Minutes since midnight.
  int WatchMinutes() const;
  void SetWatch(int hours, int minutes);
  // CyberMaster tacho counter of motor 0/1 (direction-blind, counts wrap after 32767) and
  // speed (0 when stopped).
  int16_t TachoCount(int motor) const;
  int16_t TachoSpeed(int motor) const;
  void ClearTacho(int motor);
  int16_t MotorCurrent(int motor) const;
  // Changes an output (folds the tacho counts of the old state first).
  void SetMotorMode(int motor, MotorMode mode);
  void SetMotorDirection(int motor, bool forward);
  void SetMotorPower(int motor, int power);
  uint16_t NextRandom();

  // Keeps the sound log bounded: a program that beeps in a tight loop for hours must not eat
  // the station's memory, so past kMaxSounds the older half of the log is dropped.
  static constexpr size_t kMaxSounds = 4096;
  void Log(SoundEvent event);

  BrickKind kind;
  int64_t nowMicros = 0;
  std::array<int16_t, kVariables> variables{};
  std::array<int64_t, kTimers> timerStart{};
  std::array<Motor, kOutputs> motors{};
  std::array<Sensor, kSensors> sensors{};
  uint8_t message = 0;
  int watchBase = 0;
  int64_t watchSetAt = 0;
  // Display selection (source 0 or 2 and number): 0 watch, 1-3 sensor, 4-6 output.
  uint8_t displaySource = kSrcConstant;
  int16_t displayNumber = 0;
  uint8_t irPower = 0;  // 0 short range, 1 long range
  uint8_t powerDownMinutes = 15;
  bool poweredOn = true;
  uint16_t batteryMillivolts = 9000;
  uint8_t agc = 0;
  std::array<bool, kOutputs> stalled{};
  int currentSlot = 0;
  std::vector<SoundEvent> sounds;
  // Message frames a program broadcast (SendPBMessage), to be sent on the wire; what does
  // not fit in kMaxBroadcastBytes before it is sent is lost, like unheard infrared.
  static constexpr size_t kMaxBroadcastBytes = 16 * 1024;
  std::vector<uint8_t> broadcasts;
  uint64_t soundsDropped = 0;
  Datalog datalog;
  ProgramStore programs;

 private:
  void FoldTacho(int motor);
  std::array<int64_t, 2> tachoMicroCounts_{};  // counts × 10^6 accumulated until tachoSince_
  std::array<int64_t, 2> tachoSince_{};
  uint32_t random_ = 0x2545F491u;
};

}  // namespace tolle::sim
