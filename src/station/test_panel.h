// The test panel's rules: the calls that set up motors and sensors, the set-time check, the
// run-time count and what its display shows. The window keeps the controls and the timers.
//
// Run time is counted in tenths of a second, as its display says: the run-time timers tick
// every 100 ms, and a set-time test switches a motor off at the tick whose count equals the
// number in its time box.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "station/panel_calls.h"

namespace tolle::station {

inline constexpr int kRunTimeTickMs = 100;
// Interval of the input polling timers.
inline constexpr int kInputCheckMs = 50;

enum class TestKind : uint8_t { kNone = 0, kPress = 1, kSetTime = 2 };

struct TestMotor {
  bool active = false;
  int16_t power = 1;    // 1..8
  bool forward = true;  // "FWD >"
  std::string time;     // the time box: digits only, may be empty
};
using TestMotors = std::array<TestMotor, 3>;

// Sensor types in list order.
enum class TestSensor : uint8_t { kTouch = 0, kTemp = 1, kLight = 2, kAngle = 3 };
struct TestInput {
  bool active = false;
  TestSensor type = TestSensor::kTouch;
  bool fahrenheit = true;
};
using TestInputs = std::array<TestInput, 3>;

// The set-time of a time box in tenths of a second: an empty box is 0; digits beyond what the
// counter can reach are held at its largest value.
int32_t TimeValue(std::string_view box);
// True when an active motor's time box holds no time greater than zero (the set-time test
// must not start then).
bool TimeMissing(const TestMotors& motors);

// Before either motor test: for each active motor, SetFwd or SetRwd, then SetPower with
// source 2 and its power.
std::vector<PanelCall> MotorParameterCalls(const TestMotors& motors);
// On each active motor (A to C), one call each.
std::vector<PanelCall> MotorOnCalls(const TestMotors& motors);
// Stop and the end of a press test: Off "0", then Off "12".
std::vector<PanelCall> AllOffCalls();

// The sensor mode for a type: Touch 1, Light 4, Angle 7, Temp 6 in Fahrenheit else 5.
int16_t SensorMode(TestSensor type, bool fahrenheit);
// For each active input i: SetSensorType(i, type + 1), SetSensorMode(i, mode, 0).
std::vector<PanelCall> SensorCalls(const TestInputs& inputs);

// One run-time tick of a motor: the count goes up by one; answers true when a set-time test
// has reached the motor's set time (its motor goes off and its timer stops).
bool RunTimeTick(int32_t& count, TestKind kind, std::string_view timeBox);
// The run-time display: "{" count "}1/10s".
std::string RunTimeText(int32_t count);

}  // namespace tolle::station
