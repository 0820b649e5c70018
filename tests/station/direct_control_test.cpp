/*
 * Drives DirectControl pass by pass with sets of held keys and checks the calls each pass sends
 * and the indicators it lights. StartCalls sets the power of the used motors. Process starts
 * motors when a key goes down and stops them when it is released, lets only one direction of an
 * axis run at a time, and starts a task for a newly pressed function key. A gamepad maps onto the
 * same keys once a stick is past the dead zone.
 */
#include "station/direct_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolle::station {
namespace {

// '<', '>', '^' and 'v' stand for the arrows, and '1' to '4' for function keys 0 to 3. Any other
// character is ignored.
DirectKeys Keys(std::string_view down) {
  DirectKeys keys;
  for (char c : down) {
    switch (c) {
      case '<':
        keys.left = true;
        break;
      case '>':
        keys.right = true;
        break;
      case '^':
        keys.up = true;
        break;
      case 'v':
        keys.down = true;
        break;
      default:
        if (c >= '1' && c <= '4') keys.function[static_cast<size_t>(c - '1')] = true;
    }
  }
  return keys;
}

// A: Drive "->", B: Drive "<-", C: Left/Right "->".
DirectMotors Vehicle() {
  DirectMotors motors;
  // Each motor has a role, a forward flag and a power; the power shows up in the SetPower calls
  // that StartCalls produces.
  motors[0] = {MotorRole::kDrive, true, 8};
  motors[1] = {MotorRole::kDrive, false, 5};
  motors[2] = {MotorRole::kLeftRight, true, 3};
  return motors;
}

TEST(DirectControl, StartSetsThePowerOfUsedMotorsOnly) {
  DirectMotors motors = Vehicle();
  motors[1].role = MotorRole::kNotUsed;
  // Motor 1 is not used, so it gets no SetPower call, and a set with no used motors gives no calls
  // at all.
  EXPECT_EQ(Dump(StartCalls(motors)), "SetPower 0 2,8; SetPower 2 2,3");
  EXPECT_EQ(Dump(StartCalls(DirectMotors{})), "");
}

TEST(DirectControl, KeySequences) {
  struct Step {
    const char* down;   // keys down at this pass
    const char* calls;  // calls sent by the pass
    const char* lit;    // indicator lines red after it
  };
  struct Case {
    const char* name;
    DirectMotors motors;
    std::vector<Step> steps;
  } cases[] = {
      {"no motor used: lines light, nothing is sent",
       DirectMotors{},
       {{"^", "", "^"}, {"^<", "", "^<"}, {"", "", ""}}},
      {"held arrow sends once; release stops",
       Vehicle(),
       {{"^", "SetFwd 0; On 0; SetRwd 1; On 1", "^"},
        {"^", "", "^"},
        {"", "SetFwd 0; Off 0; SetRwd 1; Off 1", ""}}},
      {"up then down: up keeps the axis; down takes it once up is released",
       Vehicle(),
       {{"^", "SetFwd 0; On 0; SetRwd 1; On 1", "^"},
        {"^v", "", "^"},
        {"v", "SetFwd 0; Off 0; SetRwd 1; Off 1; SetRwd 0; On 0; SetFwd 1; On 1", "v"}}},
      {"right then left: left waits a pass for right to let go",
       Vehicle(),
       {{">", "SetRwd 2; On 2", ">"},
        {"<>", "", ">"},
        {"<", "SetRwd 2; Off 2", ""},
        {"<", "SetFwd 2; On 2", "<"}}},
      {"left/right motor turns its own way for left, the other way for right",
       Vehicle(),
       {{"<", "SetFwd 2; On 2", "<"}, {"", "SetFwd 2; Off 2", ""}}},
      {"left and right motors each go forward for their own turn",
       DirectMotors{{{MotorRole::kLeft, true, 8}, {MotorRole::kRight, false, 8}, {}}},
       {{"<", "SetFwd 0; On 0", "<"}, {"", "SetFwd 0; Off 0", ""}, {">", "SetRwd 1; On 1", ">"}}},
      {"both axes at once",
       Vehicle(),
       {{"^<", "SetFwd 2; On 2; SetFwd 0; On 0; SetRwd 1; On 1", "^<"}}},
      {"F1 held starts task 0 once; F2 meanwhile does nothing",
       Vehicle(),
       {{"1", "StartTask 0", "1"},
        {"1", "", "1"},
        {"12", "", "1"},
        {"2", "StartTask 1", "2"},
        {"", "", ""},
        {"4", "StartTask 3", "4"}}},
  };
  // A fresh control is used for each case, and its steps run in order, because Process keeps which
  // keys were held and which motors run between passes.
  for (const auto& c : cases) {
    DirectControl control;
    int pass = 0;
    for (const Step& step : c.steps) {
      ++pass;
      EXPECT_EQ(Dump(control.Process(Keys(step.down), c.motors)), step.calls)
          << c.name << ", pass " << pass;
      EXPECT_EQ(control.Indicators(), Keys(step.lit)) << c.name << ", pass " << pass;
    }
  }
}

TEST(DirectControl, RolesAreReadAtEachStartAndStop) {
  DirectControl control;
  DirectMotors motors = Vehicle();
  EXPECT_EQ(Dump(control.Process(Keys("^"), motors)), "SetFwd 0; On 0; SetRwd 1; On 1");
  motors[0].forward = false;  // changed while running: the stop names the new direction
  EXPECT_EQ(Dump(control.Process(Keys(""), motors)), "SetRwd 0; Off 0; SetRwd 1; Off 1");
  // After the release, ForwardRunning reports that no forward drive is running.
  EXPECT_FALSE(control.ForwardRunning());
}

TEST(DirectControl, GamepadStandsForKeysBeyondTheDeadZone) {
  GamepadState pad;
  // A value equal to kStickDeadZone still counts as inside the zone. A negative leftY reads as up,
  // and buttons[2] is function key 3.
  pad.leftX = kStickDeadZone;  // on the edge: not yet
  pad.leftY = -20000;
  pad.buttons[2] = true;
  EXPECT_EQ(KeysFromGamepad(pad), Keys("^3"));
  pad = {};
  // Full left on the stick is read as the left arrow.
  pad.leftX = -32768;
  pad.dpadDown = true;
  EXPECT_EQ(KeysFromGamepad(pad), Keys("<v"));
  EXPECT_EQ(KeysFromGamepad(GamepadState{}), DirectKeys{});
}

}  // namespace
}  // namespace tolle::station
