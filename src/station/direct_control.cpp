/*
 * Turns sampled key states into panel calls for a three-motor vehicle, keeping state between
 * passes so calls are emitted only on changes. Process runs Axis once per arrow key. Axis claims
 * or releases that key's axis and calls Move, which emits a direction and an on/off call for each
 * motor whose role fits the motion. The function keys follow, and they can only start tasks.
 * StartCalls produces the power settings separately from any pass.
 */
#include "station/direct_control.h"

#include <string>

namespace tolle::station {

namespace {

std::string MotorString(size_t motor) {
  // Motor indices 0..2 become "0", "1", "2". This single-digit form holds for the three motors of
  // DirectMotors.
  return std::string(1, static_cast<char>('0' + motor));
}

}  // namespace

std::vector<PanelCall> StartCalls(const DirectMotors& motors) {
  std::vector<PanelCall> calls;
  for (size_t i = 0; i < motors.size(); ++i) {
    if (motors[i].role == MotorRole::kNotUsed) continue;
    // Each used motor gets one SetPower call with source 2 and its configured power. Unused motors
    // get nothing.
    calls.push_back({PanelCall::Op::kSetPower, MotorString(i), 2, motors[i].power, 0});
  }
  return calls;
}

void DirectControl::Move(Motion motion, bool start, const DirectMotors& motors,
                         std::vector<PanelCall>& calls) {
  using Op = PanelCall::Op;
  for (size_t i = 0; i < motors.size(); ++i) {
    const DirectMotor& motor = motors[i];
    // Whether this motor takes part, and whether it turns its own "->" way.
    bool concerned = false;
    bool ownWay = true;
    switch (motion) {
      case Motion::kForward:
        // Forward and backward drive the same motors; backward only reverses their direction.
        concerned = motor.role == MotorRole::kDrive;
        break;
      case Motion::kBackward:
        concerned = motor.role == MotorRole::kDrive;
        ownWay = false;
        break;
      case Motion::kLeft:
        concerned = motor.role == MotorRole::kLeft || motor.role == MotorRole::kLeftRight;
        break;
      case Motion::kRight:
        concerned = motor.role == MotorRole::kRight || motor.role == MotorRole::kLeftRight;
        // A kRight motor turns its own way on a right turn, while a kLeftRight motor turns against
        // it. Since left turns use both roles their own way, a kLeftRight motor turns opposite
        // ways for left and right.
        ownWay = motor.role == MotorRole::kRight;
        break;
    }
    if (!concerned) continue;
    // For example, a motor set to "<-" (forward false) in a backward motion (ownWay false) gets
    // SetFwd.
    const bool fwd = motor.forward == ownWay;
    // Direction is sent before On or Off on every start and stop, so role or direction changes
    // made between motions take effect.
    calls.push_back({fwd ? Op::kSetFwd : Op::kSetRwd, MotorString(i), 0, 0, 0});
    calls.push_back({start ? Op::kOn : Op::kOff, MotorString(i), 0, 0, 0});
  }
}

void DirectControl::Axis(bool key, bool otherInControl, bool& lit, bool& inControl, bool& running,
                         bool& otherRunning, Motion motion, Motion otherMotion,
                         const DirectMotors& motors, std::vector<PanelCall>& calls) {
  // When the key is released or the other key holds the axis, this key loses its light and stops
  // its own motion if it was running.
  if (!key || otherInControl) {
    lit = false;
    if (running) Move(motion, false, motors, calls);
    running = false;
    inControl = false;
    return;
  }
  lit = true;
  // The other motion is stopped if it is still on before this one starts.
  if (otherRunning) Move(otherMotion, false, motors, calls);
  // Motors are started only on the pass where the key takes the axis; later passes while it is
  // held send nothing.
  if (!running) Move(motion, true, motors, calls);
  otherRunning = false;
  running = true;
  inControl = true;
}

std::vector<PanelCall> DirectControl::Process(const DirectKeys& keys, const DirectMotors& motors) {
  std::vector<PanelCall> calls;
  Axis(keys.left, rightHeld_, lit_.left, leftHeld_, leftTurn_, rightTurn_, Motion::kLeft,
       Motion::kRight, motors, calls);
  Axis(keys.right, leftHeld_, lit_.right, rightHeld_, rightTurn_, leftTurn_, Motion::kRight,
       Motion::kLeft, motors, calls);
  Axis(keys.up, downHeld_, lit_.up, upHeld_, forward_, backward_, Motion::kForward,
       Motion::kBackward, motors, calls);
  Axis(keys.down, upHeld_, lit_.down, downHeld_, backward_, forward_, Motion::kBackward,
       Motion::kForward, motors, calls);
  // Earlier tasks in this loop already hold this pass's state, later ones last pass's. So if F1
  // and F2 go down together, F1 wins, and F1 pressed while F2 is active stays off.
  for (size_t n = 0; n < taskActive_.size(); ++n) {
    bool otherActive = false;
    for (size_t m = 0; m < taskActive_.size(); ++m) otherActive |= m != n && taskActive_[m];
    if (keys.function[n] && !otherActive) {
      if (!taskActive_[n]) {
        // The task number travels in the integer field. Releasing the key sends no stop call.
        calls.push_back({PanelCall::Op::kStartTask, "", static_cast<int16_t>(n), 0, 0});
      }
      taskActive_[n] = true;
    } else {
      taskActive_[n] = false;
    }
    lit_.function[n] = taskActive_[n];
  }
  return calls;
}

DirectKeys KeysFromGamepad(const GamepadState& pad) {
  DirectKeys keys;
  // The dead zone is exclusive: leftX of -12001 counts as left, -12000 does not. Negative Y is up.
  keys.left = pad.dpadLeft || pad.leftX < -kStickDeadZone;
  keys.right = pad.dpadRight || pad.leftX > kStickDeadZone;
  keys.up = pad.dpadUp || pad.leftY < -kStickDeadZone;
  keys.down = pad.dpadDown || pad.leftY > kStickDeadZone;
  keys.function = pad.buttons;
  return keys;
}

}  // namespace tolle::station
