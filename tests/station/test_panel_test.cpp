/*
 * Checks the helpers behind the motor and sensor test panel. They decide whether an active motor
 * lacks its run time, turn the motor and input settings into brick calls (compared as Dump text),
 * map a power box to a brick power, and count the run time in tenths of a second.
 */
#include "station/test_panel.h"

#include <gtest/gtest.h>

namespace tolle::station {
namespace {

TEST(TestPanel, TimeMissingOnlyForActiveMotors) {
  TestMotors motors;
  EXPECT_FALSE(TimeMissing(motors));  // nothing active
  // Motor 1 is active and has a time. Motor 2 is inactive, so its empty time is not checked.
  motors[1] = {true, 3, true, "20"};
  motors[2].time = "";  // inactive and empty: no matter
  EXPECT_FALSE(TimeMissing(motors));
  motors[0] = {true, 1, true, ""};
  EXPECT_TRUE(TimeMissing(motors));
  // A time of all zeros counts as missing, the same as an empty one.
  motors[0].time = "000";
  EXPECT_TRUE(TimeMissing(motors));
  // TimeValue holds an over-long digit string at the value of nine nines instead of overflowing.
  EXPECT_EQ(TimeValue("99999999999999"), TimeValue("999999999"));  // held, no overflow
}

TEST(TestPanel, MotorCallsInMotorOrder) {
  TestMotors motors;
  motors[0] = {true, 8, true, "5"};
  motors[2] = {true, 2, false, "5"};
  // Only the active motors 0 and 2 produce calls, in motor order. Each gets its direction call and
  // then SetPower with source 2 and the box's power as the number, so motor 0 with power 8 sends
  // 2,8.
  EXPECT_EQ(Dump(MotorParameterCalls(motors)),
            "SetFwd 0; SetPower 0 2,8; SetRwd 2; SetPower 2 2,2");
  EXPECT_EQ(Dump(MotorOnCalls(motors)), "On 0; On 2");
  EXPECT_EQ(Dump(AllOffCalls()), "Off 0; Off 12");
}

TEST(TestPanel, PowerBoxesSendTheirNumberWithEightAsTheTopPower) {
  EXPECT_EQ(BrickPower(1), 1);
  EXPECT_EQ(BrickPower(7), 7);
  EXPECT_EQ(BrickPower(8), 7);
}

TEST(TestPanel, SensorTypesAndModes) {
  struct Case {
    TestSensor type;
    bool fahrenheit;
    const char* calls;
  } cases[] = {
      {TestSensor::kTouch, true, "SetSensorType 1 1; SetSensorMode 1 1,0"},
      {TestSensor::kTemp, false, "SetSensorType 1 2; SetSensorMode 1 5,0"},
      {TestSensor::kTemp, true, "SetSensorType 1 2; SetSensorMode 1 6,0"},
      {TestSensor::kLight, true, "SetSensorType 1 3; SetSensorMode 1 4,0"},
      {TestSensor::kAngle, false, "SetSensorType 1 4; SetSensorMode 1 7,0"},
  };
  for (const auto& c : cases) {
    TestInputs inputs;
    inputs[1] = {true, c.type, c.fahrenheit};
    // An inactive input sends no calls, even with a type set. The Fahrenheit flag changes only the
    // temperature mode (5 or 6).
    inputs[2] = {false, TestSensor::kLight, true};  // inactive: nothing sent
    EXPECT_EQ(Dump(SensorCalls(inputs)), c.calls);
  }
}

// Each tick adds one to the count. A set-time test of "3" stops on the third tick, and the text
// shows the count. A press test never stops, whatever the set time.
TEST(TestPanel, RunTimeCountsTenthsAndStopsOnlyASetTimeTest) {
  int32_t count = 0;
  EXPECT_FALSE(RunTimeTick(count, TestKind::kSetTime, "3"));
  EXPECT_FALSE(RunTimeTick(count, TestKind::kSetTime, "3"));
  EXPECT_TRUE(RunTimeTick(count, TestKind::kSetTime, "3"));
  EXPECT_EQ(RunTimeText(count), "{3}1/10s");
  int32_t pressed = 0;
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(RunTimeTick(pressed, TestKind::kPress, "3"));
  EXPECT_EQ(pressed, 50);  // a press test counts on until the button is released
}

}  // namespace
}  // namespace tolle::station
