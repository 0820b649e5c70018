// What the "Simulated Brick" window shows and what its sensor controls feed the brick.
#include "station/sim_brick_view.h"

#include <gtest/gtest.h>

#include "brick/sim/sim_brick.h"

namespace tolle::station {
namespace {

using sim::BodyKind;
using sim::SimBrick;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Configures input 0 as `type` with `modeCode` (mode << 5) by a program, as a program would.
void Configure(SimBrick& brick, int type, int modeCode) {
  ASSERT_TRUE(
      brick.LoadBody(0, BodyKind::kTask, 9, Bytes({0x32, 0x00, type, 0x42, 0x00, modeCode})));
  brick.StartTask(9);
  brick.AdvanceMs(5);
}

// A control's value as the program then reads it, for each type and mode a program can set.
TEST(SimBrickViewTest, SensorControlsGiveTheValuesTheProgramReads) {
  struct Case {
    int type;
    int mode;                 // mode << 5
    std::vector<int> values;  // the control's values, one after the other
    int reads;
  };
  const std::vector<Case> cases = {
      {1, 0x20, {1}, 1},                 // touch, boolean: pressed
      {1, 0x20, {1, 0}, 0},              // released again
      {1, 0x00, {1}, kTouchPressedRaw},  // touch, raw
      {1, 0x40, {1, 0, 1, 0}, 4},        // touch, edge count: two presses
      {1, 0x60, {1, 0, 1, 0, 1}, 2},     // touch, pulse count
      {3, 0x80, {0}, 0},                 // light, percent, across its range
      {3, 0x80, {37}, 37},
      {3, 0x80, {100}, 100},
      {3, 0x80, {101}, 100},  // out of range: clamped
      {3, 0x00, {100}, 325},  // light, raw
      {3, 0x20, {100}, 1},    // light, boolean: bright is "pressed"
      {2, 0xA0, {25}, 250},   // temperature, Celsius (tenths)
      {2, 0xA0, {-19}, -190},
      {2, 0xA0, {69}, 690},
      {2, 0xC0, {25}, 770},     // temperature, Fahrenheit (tenths)
      {4, 0xE0, {16}, 16},      // rotation, angle: one turn
      {4, 0xE0, {16, -8}, -8},  // turned back past zero
      {0, 0x00, {612}, 612},    // no type: the raw reading itself
  };
  for (const Case& c : cases) {
    SimBrick brick;
    Configure(brick, c.type, c.mode);
    const SensorControl control = ControlFor(c.type);
    for (int value : c.values) ApplySensorControl(brick, 0, control, value);
    EXPECT_EQ(brick.State().sensors[0].Value(), c.reads)
        << "type " << c.type << " mode " << c.mode << " last value " << c.values.back();
    const SensorShown shown = ShowBrick(brick).sensors[0];
    EXPECT_EQ(shown.control, control);
    EXPECT_EQ(shown.value, c.reads);
    // The control finds its own value again in the reading (rotation keeps its own).
    if (control != SensorControl::kRotation) {
      const ControlRange range = RangeOf(control);
      EXPECT_EQ(ControlValueOf(control, shown.raw),
                std::clamp(c.values.back(), range.low, range.high));
    }
  }
}

TEST(SimBrickViewTest, ShowsTheBricksState) {
  SimBrick brick;
  // Task 0: var 3 = 42, motor A on backwards at power 5, datalog of 8 with var 3 logged,
  // display sensor 2, then waits; task 2 waits too.
  ASSERT_TRUE(
      brick.LoadBody(0, BodyKind::kTask, 0, Bytes({0x14, 0x03, 0x02, 0x2A, 0x00,  // var 3 = 42
                                                   0x13, 0x01, 0x02, 0x05,        // power A = 5
                                                   0xE1, 0x01,                    // A reverse
                                                   0x21, 0x81,                    // A on
                                                   0x52, 0x08, 0x00,              // datalog 8
                                                   0x62, 0x00, 0x03,              // log var 3
                                                   0x33, 0x02, 0x02, 0x00,      // display sensor 2
                                                   0x43, 0x02, 0xE8, 0x03})));  // wait 10 s
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 2, Bytes({0x43, 0x02, 0xE8, 0x03})));
  brick.StartTask(0);
  brick.StartTask(2);
  brick.SetSensorRaw(1, 300);
  brick.AdvanceMs(1000);
  const BrickShown shown = ShowBrick(brick);
  EXPECT_EQ(shown.kind, "RCX");
  EXPECT_EQ(shown.slot, "Program 1");
  EXPECT_EQ(shown.tasks, "Tasks running: 0, 2");
  EXPECT_EQ(shown.firmware, "Firmware running");
  EXPECT_EQ(shown.battery, "9.00 V");
  EXPECT_EQ(shown.display, "300");
  EXPECT_EQ(shown.motors[0].text, "on, reverse, power 5");
  EXPECT_TRUE(shown.motors[0].turning);
  EXPECT_EQ(shown.motors[1].text, "float, forward, power 7");
  EXPECT_FALSE(shown.motors[1].turning);
  EXPECT_EQ(shown.sensors[1].text, "No type, raw: 300 (raw 300)");
  EXPECT_EQ(shown.variables[3], 42);
  EXPECT_EQ(shown.timers[0], 10);
  EXPECT_EQ(shown.datalog, "1 of 8 entries");

  brick.Reset();
  const BrickShown reset = ShowBrick(brick);
  EXPECT_EQ(reset.firmware, "No firmware");
  EXPECT_EQ(reset.tasks, "No task running");
  EXPECT_EQ(reset.display, "");
  EXPECT_EQ(reset.datalog, "No datalog");
}

TEST(SimBrickViewTest, TheDisplayShowsTheWatchUntilAnotherValueIsChosen) {
  SimBrick brick;
  EXPECT_EQ(ShowBrick(brick).display, "0:00");
  brick.AdvanceMs(61 * 60 * 1000);
  EXPECT_EQ(ShowBrick(brick).display, "1:01");
}

TEST(SimBrickViewTest, AChangedVariableFlashesForAWhile) {
  std::array<int16_t, 32> values{};
  VariableFlash flash;
  flash.Update(values, 0);
  EXPECT_FALSE(flash.Flashing(4, 0));  // the first look changes nothing
  values[4] = 9;
  flash.Update(values, 100);
  EXPECT_TRUE(flash.Flashing(4, 100));
  EXPECT_FALSE(flash.Flashing(5, 100));
  flash.Update(values, 500);
  EXPECT_TRUE(flash.Flashing(4, 500));
  EXPECT_FALSE(flash.Flashing(4, 100 + VariableFlash::kFlashMs));
}

TEST(SimBrickViewTest, ARunningMotorsShaftTurns) {
  MotorShown motor;
  MotorShaft shaft;
  shaft.Advance(motor, 1000);
  EXPECT_EQ(shaft.Degrees(), 0);  // floating: still
  motor.turning = true;
  motor.power = 1;
  shaft.Advance(motor, 1000);
  EXPECT_DOUBLE_EQ(shaft.Degrees(), 90);
  motor.forward = false;
  shaft.Advance(motor, 2000);
  EXPECT_DOUBLE_EQ(shaft.Degrees(), 270);
}

TEST(SimBrickViewTest, SoundsLoggedSinceTheLastLookArePlayedOnce) {
  SimBrick brick;
  // Before the window opened: not played.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Bytes({0x51, 0x01})));
  brick.StartTask(0);
  brick.AdvanceMs(10);
  SoundFollower follower;
  EXPECT_TRUE(follower.Take(brick.State()).empty());
  // A tone of 440 Hz for 0.2 s and the sweep up.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Bytes({0x23, 0xB8, 0x01, 0x14, 0x51, 0x03})));
  brick.StartTask(1);
  brick.AdvanceMs(10);
  std::vector<ToneStep> expected = {{440, 200}};
  for (const ToneStep& step : StepsOf({0, sim::SoundEvent::Kind::kSystem, 0, 0, 3})) {
    expected.push_back(step);
  }
  EXPECT_EQ(follower.Take(brick.State()), expected);
  EXPECT_TRUE(follower.Take(brick.State()).empty());
  // After a reset the log starts again.
  brick.Reset();
  EXPECT_TRUE(follower.Take(brick.State()).empty());
}

TEST(SimBrickViewTest, ABeepingLoopGivesABoundedNumberOfSteps) {
  SimBrick brick;
  SoundFollower follower;
  follower.Take(brick.State());
  // Beep forever: PlaySystemSound(1), jump back.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Bytes({0x51, 0x01, 0x27, 0x83})));
  brick.StartTask(0);
  brick.AdvanceMs(60'000);
  EXPECT_EQ(follower.Take(brick.State()).size(), SoundFollower::kMostSteps);
  EXPECT_TRUE(follower.Take(brick.State()).empty());
}

}  // namespace
}  // namespace tolle::station
