/*
 * Turns the test panel's motor and sensor choices into PanelCall lists and keeps its run-time
 * count. Each builder walks the three entries in index order and skips inactive ones, so entry i
 * always becomes motor or sensor number i. RunTimeTick parses the time box again at every tick and
 * compares it with the raised count.
 */
#include "station/test_panel.h"

#include <limits>

namespace tolle::station {

namespace {

// The digit of a motor index; correct for 0..9, which covers the three-entry arrays.
std::string MotorString(size_t motor) {
  return std::string(1, static_cast<char>('0' + motor));
}

}  // namespace

int32_t TimeValue(std::string_view box) {
  // The cap is a tenth of INT32_MAX, so value * 10 cannot overflow before the check; e.g. a box of
  // twelve 9s answers 214748364.
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max() / 10;
  int32_t value = 0;
  for (char c : box) {
    // Parsing stops at the first non-digit: "12a5" is 12, "x" and "" are 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value >= kMost) return kMost;
  }
  return value;
}

bool TimeMissing(const TestMotors& motors) {
  for (const TestMotor& motor : motors) {
    if (motor.active && TimeValue(motor.time) <= 0) return true;
  }
  return false;
}

std::vector<PanelCall> MotorParameterCalls(const TestMotors& motors) {
  using Op = PanelCall::Op;
  std::vector<PanelCall> calls;
  for (size_t i = 0; i < motors.size(); ++i) {
    if (!motors[i].active) continue;
    // Direction first, then power with source 2; the last field stays 0 in both.
    calls.push_back({motors[i].forward ? Op::kSetFwd : Op::kSetRwd, MotorString(i), 0, 0, 0});
    calls.push_back({Op::kSetPower, MotorString(i), 2, motors[i].power, 0});
  }
  return calls;
}

std::vector<PanelCall> MotorOnCalls(const TestMotors& motors) {
  std::vector<PanelCall> calls;
  for (size_t i = 0; i < motors.size(); ++i) {
    if (motors[i].active) calls.push_back({PanelCall::Op::kOn, MotorString(i), 0, 0, 0});
  }
  return calls;
}

std::vector<PanelCall> AllOffCalls() {
  return {{PanelCall::Op::kOff, "0", 0, 0, 0}, {PanelCall::Op::kOff, "12", 0, 0, 0}};
}

int16_t SensorMode(TestSensor type, bool fahrenheit) {
  switch (type) {
    case TestSensor::kTouch:
      return 1;
    case TestSensor::kTemp:
      return fahrenheit ? 6 : 5;
    case TestSensor::kLight:
      return 4;
    case TestSensor::kAngle:
      return 7;
  }
  // Reached only by a value outside the four enumerators.
  return 0;
}

std::vector<PanelCall> SensorCalls(const TestInputs& inputs) {
  using Op = PanelCall::Op;
  std::vector<PanelCall> calls;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i].active) continue;
    const auto sensor = static_cast<int16_t>(i);
    // The type is the list position plus one: Touch 1, Temp 2, Light 3, Angle 4.
    const auto type = static_cast<int16_t>(static_cast<int>(inputs[i].type) + 1);
    calls.push_back({Op::kSetSensorType, "", sensor, type, 0});
    calls.push_back(
        {Op::kSetSensorMode, "", sensor, SensorMode(inputs[i].type, inputs[i].fahrenheit), 0});
  }
  return calls;
}

bool RunTimeTick(int32_t& count, TestKind kind, std::string_view timeBox) {
  // The count stops at INT32_MAX instead of wrapping. With a box of "3", ticks 1 and 2 answer
  // false, tick 3 answers true and every later tick false again.
  if (count < std::numeric_limits<int32_t>::max()) ++count;
  return kind == TestKind::kSetTime && TimeValue(timeBox) == count;
}

std::string RunTimeText(int32_t count) {
  return "{" + std::to_string(count) + "}1/10s";
}

}  // namespace tolle::station
