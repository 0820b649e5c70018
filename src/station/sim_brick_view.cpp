/*
 * Builds what the simulated-brick window shows from the brick's state, and turns the window's
 * sensor controls into raw readings or shaft turns fed back to the brick. RawFor and
 * ControlValueOf convert between a control's value and a raw reading in opposite directions.
 * VariableFlash, MotorShaft and SoundFollower keep state between calls, so each is meant to be
 * called once per refresh with the current time or state.
 */
#include "station/sim_brick_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolle::station {
namespace {

constexpr const char* kSensorKinds[] = {"No type", "Touch", "Temperature", "Light", "Rotation"};
// Indexed by the mode's numeric value masked to three bits, so any mode value lands on one of
// these eight names.
constexpr const char* kSensorModes[] = {"raw",     "boolean", "edge count", "pulse count",
                                        "percent", "Celsius", "Fahrenheit", "angle"};

// Temperature: the firmware reads (785 - raw) / 8 degrees.
constexpr int kZeroCelsiusRaw = 785;
constexpr int kRawPerDegree = 8;

std::string Watch(int minutes) {
  char buffer[16];
  // Hours and minutes: 570 minutes shows as "9:30".
  std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes / 60, minutes % 60);
  return buffer;
}

MotorShown ShowMotor(const sim::Motor& motor) {
  MotorShown shown;
  shown.state = motor.mode == sim::MotorMode::kOn    ? "on"
                : motor.mode == sim::MotorMode::kOff ? "off"
                                                     : "float";
  shown.forward = motor.forward;
  shown.power = motor.power;
  shown.turning = motor.mode == sim::MotorMode::kOn;
  shown.text = shown.state + ", " + (motor.forward ? "forward" : "reverse") + ", power " +
               std::to_string(motor.power);
  return shown;
}

SensorShown ShowSensor(const sim::Sensor& sensor) {
  SensorShown shown;
  shown.type = sensor.Type();
  shown.control = ControlFor(shown.type);
  // Types outside 0..4 are clamped onto the nearest name, so a type of 7 reads as "Rotation".
  shown.kind = kSensorKinds[std::clamp(shown.type, 0, 4)];
  shown.mode = kSensorModes[static_cast<int>(sensor.Mode()) & 7];
  shown.raw = sensor.Raw();
  shown.value = sensor.Value();
  shown.text = shown.kind + ", " + shown.mode + ": " + std::to_string(shown.value) + " (raw " +
               std::to_string(shown.raw) + ")";
  return shown;
}

// What the LCD shows for a display selection: the watch, a sensor's value or an output.
std::string Display(const sim::BrickState& state) {
  const int selected = state.displayNumber;
  if (selected >= 1 && selected <= 3) {
    return std::to_string(state.sensors[static_cast<size_t>(selected - 1)].Value());
  }
  if (selected >= 4 && selected <= 6) {
    const sim::Motor& motor = state.motors[static_cast<size_t>(selected - 4)];
    // An output that is off or floating shows only its letter: selection 5 gives "B -".
    if (motor.mode != sim::MotorMode::kOn)
      return std::string(1, static_cast<char>('A' + selected - 4)) + " -";
    return std::string(1, static_cast<char>('A' + selected - 4)) + (motor.forward ? " > " : " < ") +
           std::to_string(motor.power);
  }
  return Watch(state.WatchMinutes());
}

}  // namespace

SensorControl ControlFor(int sensorType) {
  switch (sensorType) {
    case 1:
      return SensorControl::kTouch;
    case 2:
      return SensorControl::kTemperature;
    case 3:
      return SensorControl::kLight;
    case 4:
      return SensorControl::kRotation;
    default:
      return SensorControl::kRaw;
  }
}

ControlRange RangeOf(SensorControl control) {
  switch (control) {
    case SensorControl::kRaw:
      return {0, 1023};
    case SensorControl::kTouch:
      return {0, 1};
    case SensorControl::kLight:
      return {0, 100};
    case SensorControl::kTemperature:
      return {-19, 69};  // the sensor's range, -19.8 to 69.5 degrees
    case SensorControl::kRotation:
      return {-32768, 32767};
  }
  return {0, 0};
}

int RawFor(SensorControl control, int value) {
  const ControlRange range = RangeOf(control);
  // Clamping first keeps every result in the control's range: a light value of 150 is taken as 100
  // and a temperature of 80 as 69.
  value = std::clamp(value, range.low, range.high);
  switch (control) {
    case SensorControl::kRaw:
      return value;
    case SensorControl::kTouch:
      return value != 0 ? kTouchPressedRaw : kTouchReleasedRaw;
    // Example: 50 % gives (146 - 50) * 7 + 3 = 675, the middle of 672..678, which all read back as
    // 50; 0 % would give 1025, so the result is capped at sim::Sensor::kOpenRaw.
    case SensorControl::kLight:
      // The firmware reads 146 - raw / 7 percent: the middle of the raws that give `value`.
      return std::min((146 - value) * 7 + 3, sim::Sensor::kOpenRaw);
    case SensorControl::kTemperature:
      // 20 degrees gives 785 - 160 = 625; -19 gives 937 and 69 gives 233.
      return kZeroCelsiusRaw - value * kRawPerDegree;
    case SensorControl::kRotation:
      // Rotation leaves the input open; its angle changes through RotateSensor instead.
      return sim::Sensor::kOpenRaw;
  }
  return sim::Sensor::kOpenRaw;
}

int ControlValueOf(SensorControl control, int raw) {
  switch (control) {
    case SensorControl::kRaw:
      return raw;
    case SensorControl::kTouch:
      // The threshold sits halfway between the two touch raws, (50 + 1023) / 2 = 536, so a raw
      // below 536 reads as pressed.
      return raw < (kTouchPressedRaw + kTouchReleasedRaw) / 2 ? 1 : 0;
    case SensorControl::kLight:
      // Integer division truncates before subtracting: raw 675 gives 146 - 96 = 50, and raws from
      // 1022 up give 0.
      return std::clamp(146 - raw / 7, 0, 100);
    case SensorControl::kTemperature: {
      const ControlRange range = RangeOf(control);
      // Rounded to the nearest degree: raw 630 gives 155 / 8 = 19.375, shown as 19.
      return std::clamp(static_cast<int>(std::lround((kZeroCelsiusRaw - raw) /
                                                     static_cast<double>(kRawPerDegree))),
                        range.low, range.high);
    }
    case SensorControl::kRotation:
      // The angle cannot be told from a raw reading, so rotation always gives 0 here.
      return 0;
  }
  return 0;
}

void ApplySensorControl(sim::SimBrick& brick, int sensor, SensorControl control, int value) {
  // A sensor index outside the brick's inputs is ignored.
  if (sensor < 0 || sensor >= sim::BrickState::kSensors) return;
  if (control == SensorControl::kRotation) {
    const sim::Sensor& input = brick.State().sensors[static_cast<size_t>(sensor)];
    // The angle counts only in angle mode; in others the turn still moves the shaft.
    const int now = input.Mode() == sim::SensorMode::kAngle ? input.Value() : 0;
    // Example: in angle mode reading 16, asking for 20 turns the shaft by 4; outside angle mode
    // the whole asked value is turned.
    brick.RotateSensor(sensor, value - now);
    return;
  }
  brick.SetSensorRaw(sensor, RawFor(control, value));
}

BrickShown ShowBrick(const sim::SimBrick& brick) {
  const sim::BrickState& state = brick.State();
  BrickShown shown;
  shown.kind = state.IsCyberMaster() ? "CyberMaster" : "RCX";
  shown.slot = "Program " + std::to_string(state.currentSlot + 1);
  std::string tasks;
  for (int task = 0; task < sim::Vm::kMaxTasks; ++task) {
    if (!brick.Tasks().Running(task)) continue;
    tasks += (tasks.empty() ? "" : ", ") + std::to_string(task);
  }
  shown.tasks = tasks.empty() ? "No task running" : "Tasks running: " + tasks;
  if (brick.Tasks().Paused()) shown.tasks += " (held at a line)";  // stepping through them
  char battery[16];
  std::snprintf(battery, sizeof battery, "%.2f V", state.batteryMillivolts / 1000.0);
  shown.battery = battery;
  switch (brick.Firmware()) {
    case sim::FirmwareState::kNone:
      shown.firmware = "No firmware";
      break;
    case sim::FirmwareState::kLoaded:
      shown.firmware = "Firmware loaded, not started";
      break;
    case sim::FirmwareState::kRunning:
      shown.firmware = "Firmware running";
      break;
  }
  // Without firmware the ROM shows nothing of the program's world.
  shown.display = brick.Firmware() == sim::FirmwareState::kRunning ? Display(state) : "";
  for (size_t i = 0; i < shown.motors.size(); ++i) shown.motors[i] = ShowMotor(state.motors[i]);
  for (size_t i = 0; i < shown.sensors.size(); ++i) shown.sensors[i] = ShowSensor(state.sensors[i]);
  shown.variables = state.variables;
  for (int t = 0; t < sim::BrickState::kTimers; ++t) {
    shown.timers[static_cast<size_t>(t)] = state.TimerValue(t);
  }
  shown.message = state.message;
  shown.datalogCapacity = state.datalog.Capacity();
  // The used count is Size() less one; a log that does not exist counts 0 and shows "No datalog".
  shown.datalogUsed = state.datalog.Exists() ? state.datalog.Size() - 1 : 0;
  shown.datalog = state.datalog.Exists() ? std::to_string(shown.datalogUsed) + " of " +
                                               std::to_string(shown.datalogCapacity) + " entries"
                                         : "No datalog";
  return shown;
}

// The first call only records the values and puts every change time far in the past, so nothing
// flashes at the first look; later calls stamp nowMs on each variable whose value differs from the
// previous call.
void VariableFlash::Update(const std::array<int16_t, sim::BrickState::kVariables>& values,
                           int64_t nowMs) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (seen_ && values[i] != last_[i]) changedAt_[i] = nowMs;
  }
  // INT64_MIN / 2 keeps nowMs - changedAt_ in Flashing from overflowing while still far beyond
  // kFlashMs.
  if (!seen_) changedAt_.fill(INT64_MIN / 2);
  last_ = values;
  seen_ = true;
}

bool VariableFlash::Flashing(int variable, int64_t nowMs) const {
  if (variable < 0 || variable >= sim::BrickState::kVariables) return false;
  return nowMs - changedAt_[static_cast<size_t>(variable)] < kFlashMs;
}

void MotorShaft::Advance(const MotorShown& motor, int64_t elapsedMs) {
  if (!motor.turning || elapsedMs <= 0) return;
  // Speed is 45 degrees a second times (power + 1): power 7 turns 360 degrees a second.
  const double perSecond = kDegreesPerSecondPerStep * (motor.power + 1);
  degrees_ += (motor.forward ? 1 : -1) * perSecond * static_cast<double>(elapsedMs) / 1000.0;
  // fmod keeps the sign of degrees_, so a reverse turn below zero is brought back into 0..360.
  degrees_ = std::fmod(degrees_, 360.0);
  if (degrees_ < 0) degrees_ += 360.0;
}

std::vector<ToneStep> StepsOf(const sim::SoundEvent& sound) {
  if (sound.kind == sim::SoundEvent::Kind::kTone) {
    // A tone's duration is in hundredths of a second: 50 gives 500 ms.
    return {{sound.frequency, sound.duration * 10}};
  }
  switch (sound.sound) {
    case 0:
      return {{1400, 30}};
    case 1:
      return {{1047, 100}};
    case 2:
      return {{1568, 60}, {1319, 60}, {1047, 60}, {880, 60}, {698, 60}, {523, 60}};
    case 3:
      return {{523, 60}, {698, 60}, {880, 60}, {1047, 60}, {1319, 60}, {1568, 60}};
    case 4:
      return {{110, 300}};
    case 5:
      return {{523, 25}, {698, 25}, {880, 25}, {1047, 25}, {1319, 25}, {1568, 25}, {2093, 25}};
    default:
      return {};
  }
}

std::vector<ToneStep> SoundFollower::Take(const sim::BrickState& state) {
  const uint64_t total = state.soundsDropped + state.sounds.size();
  std::vector<ToneStep> steps;
  // The first look, or a total smaller than seen (a reset brick), only records the count and plays
  // nothing.
  if (!started_ || total < seen_) {
    started_ = true;
    seen_ = total;
    return steps;
  }
  // Sounds the log dropped cannot be played, so fresh is capped at what the log still holds: 10
  // new sounds with 4 kept give 4.
  const uint64_t fresh = std::min<uint64_t>(total - seen_, state.sounds.size());
  seen_ = total;
  for (size_t i = state.sounds.size() - fresh; i < state.sounds.size(); ++i) {
    for (const ToneStep& step : StepsOf(state.sounds[i])) {
      // Stops at kMostSteps steps; seen_ has already moved past all fresh sounds, so the cut-off
      // ones are never played.
      if (steps.size() >= kMostSteps) return steps;
      steps.push_back(step);
    }
  }
  return steps;
}

}  // namespace tolle::station
