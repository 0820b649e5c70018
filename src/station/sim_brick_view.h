// What the "Simulated Brick" window shows of the built-in brick, and how its sensor controls
// turn into readings of the brick's inputs. The window takes a snapshot (ShowBrick) at each
// refresh and only copies it into its widgets; a sensor control's change goes to the brick
// at once through ApplySensorControl, so the running program reads it on its next
// instruction.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "brick/sim/sim_brick.h"

namespace tolle::station {

// The control that fits a sensor's configured type.
enum class SensorControl : uint8_t {
  kRaw,          // no type set: a spin box of the raw reading 0..1023
  kTouch,        // a button to press or latch
  kLight,        // a slider 0..100 %
  kTemperature,  // a slider in whole degrees Celsius
  kRotation,     // a spin box of the angle in sixteenths of a turn
};

struct ControlRange {
  int low = 0;
  int high = 0;
};
ControlRange RangeOf(SensorControl control);
SensorControl ControlFor(int sensorType);

// Raw readings the controls give: a pressed touch sensor closes its contact.
inline constexpr int kTouchPressedRaw = 50;
inline constexpr int kTouchReleasedRaw = 1023;

// The raw reading for a control's value (touch: 1 pressed, 0 released; light: percent;
// temperature: degrees Celsius; raw: itself). Rotation has no raw reading: see
// ApplySensorControl.
int RawFor(SensorControl control, int value);
// The control's value that a raw reading gives back (what the window shows when a program
// changed the type, or at the first look).
int ControlValueOf(SensorControl control, int raw);

// Feeds a control's new value to input `sensor` (0..2): a reading for most, for rotation the
// turn from the angle the sensor counts now to the one asked for.
void ApplySensorControl(sim::SimBrick& brick, int sensor, SensorControl control, int value);

struct MotorShown {
  std::string state;  // "on", "off" (brake) or "float"
  bool forward = true;
  int power = 7;  // 0..7
  bool turning = false;
  std::string text;  // "on, forward, power 7"
};

struct SensorShown {
  int type = 0;
  SensorControl control = SensorControl::kRaw;
  std::string kind;  // "Touch", "Light", ...
  std::string mode;  // "boolean", "percent", ...
  int raw = 0;
  int value = 0;     // as the program reads it
  std::string text;  // "Touch, boolean: 1 (raw 50)"
};

struct BrickShown {
  std::string kind;      // "RCX" or "CyberMaster"
  std::string slot;      // "Program 1"
  std::string tasks;     // "Tasks running: 0, 3" or "No task running"
  std::string display;   // the brick's own display: the watch "9:30" or the selected value
  std::string battery;   // "9.00 V"
  std::string firmware;  // "Firmware running", "Firmware loaded, not started", "No firmware"
  std::array<MotorShown, sim::BrickState::kOutputs> motors;
  std::array<SensorShown, sim::BrickState::kSensors> sensors;
  std::array<int16_t, sim::BrickState::kVariables> variables{};
  std::array<int16_t, sim::BrickState::kTimers> timers{};
  int message = 0;
  std::string datalog;  // "No datalog" or "3 of 20 entries"
  int datalogUsed = 0;
  int datalogCapacity = 0;
};

BrickShown ShowBrick(const sim::SimBrick& brick);

// Variables that changed since the last look stay marked for kFlashMs.
class VariableFlash {
 public:
  static constexpr int64_t kFlashMs = 600;
  void Update(const std::array<int16_t, sim::BrickState::kVariables>& values, int64_t nowMs);
  bool Flashing(int variable, int64_t nowMs) const;

 private:
  bool seen_ = false;
  std::array<int16_t, sim::BrickState::kVariables> last_{};
  std::array<int64_t, sim::BrickState::kVariables> changedAt_{};
};

// The drawn angle of a motor's shaft: it turns while the motor is on, faster with more power,
// backwards in reverse.
class MotorShaft {
 public:
  // Degrees a second at power 0; each power step adds as much again.
  static constexpr double kDegreesPerSecondPerStep = 45.0;
  void Advance(const MotorShown& motor, int64_t elapsedMs);
  double Degrees() const { return degrees_; }

 private:
  double degrees_ = 0;
};

// A step of what the computer plays for the brick's sounds: hertz (0 a rest) and milliseconds.
struct ToneStep {
  int hz = 0;
  int ms = 0;
  friend bool operator==(const ToneStep&, const ToneStep&) = default;
};

// The steps of one sound: a tone as the program asked (its length in 1/100 s), a system sound
// as a short figure like the brick's (0 key click, 1 beep, 2 sweep down, 3 sweep up, 4 error
// buzz, 5 fast sweep up).
std::vector<ToneStep> StepsOf(const sim::SoundEvent& sound);

// Follows the brick's sound log: each look gives the steps of the sounds logged since the
// previous one. Sounds from before the first look are not played again; a brick that was
// reset (its log shorter than seen) starts afresh.
class SoundFollower {
 public:
  // At most this many steps come out of one look; a program beeping in a tight loop at ten
  // times real time must not queue minutes of sound.
  static constexpr size_t kMostSteps = 64;
  std::vector<ToneStep> Take(const sim::BrickState& state);

 private:
  bool started_ = false;
  uint64_t seen_ = 0;
};

}  // namespace tolle::station
