// Direct control: a vehicle driven live from the arrow keys (or a gamepad), tasks 0..3 started
// from F1..F4. The window samples the keys that are down; one pass of Process() turns the
// sampled keys into the motor commands to send and the indicator lines to light.
//
// Each arrow pair is one axis: the first key of the pair to go down keeps the axis until it is
// released; the other is ignored meanwhile. A motion's motors are switched on when its key
// takes the axis and off when it lets go, so commands go out only when a key's state changes,
// never again while a key is held. A function key starts its task once when it goes down
// while no other function key is active; holding it sends nothing more (sending StartTask on
// every pass would restart the task over and over).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "station/panel_calls.h"

namespace tolle::station {

// A motor's role, in the order of its option group.
enum class MotorRole : uint8_t { kDrive = 0, kLeft = 1, kRight = 2, kNotUsed = 3, kLeftRight = 4 };

struct DirectMotor {
  MotorRole role = MotorRole::kNotUsed;
  bool forward = true;  // direction "->"
  int16_t power = 8;    // 1..8
};
using DirectMotors = std::array<DirectMotor, 3>;  // A, B, C

// The keys that are down.
struct DirectKeys {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  std::array<bool, 4> function{};  // F1..F4
  friend bool operator==(const DirectKeys&, const DirectKeys&) = default;
};

// Which indicator lines are red.
using DirectIndicators = DirectKeys;

// The SetPower calls of Start: each motor that is used, A to C, with source 2 and its power.
std::vector<PanelCall> StartCalls(const DirectMotors& motors);

class DirectControl {
 public:
  // One pass over the keys, in the order Left, Right, Up, Down, F1..F4: the calls to send.
  // Roles and directions are read from motors at each start or stop of a motion.
  std::vector<PanelCall> Process(const DirectKeys& keys, const DirectMotors& motors);

  const DirectIndicators& Indicators() const { return lit_; }
  // Which motions have their motors switched on (the motors keep running after a Stop).
  bool ForwardRunning() const { return forward_; }
  bool BackwardRunning() const { return backward_; }
  bool LeftRunning() const { return leftTurn_; }
  bool RightRunning() const { return rightTurn_; }

 private:
  enum class Motion : uint8_t { kForward, kBackward, kLeft, kRight };
  static void Move(Motion motion, bool start, const DirectMotors& motors,
                   std::vector<PanelCall>& calls);
  // One key of an axis: key is this key's state, otherInControl the other key's hold.
  static void Axis(bool key, bool otherInControl, bool& lit, bool& inControl, bool& running,
                   bool& otherRunning, Motion motion, Motion otherMotion,
                   const DirectMotors& motors, std::vector<PanelCall>& calls);

  DirectIndicators lit_;
  bool leftHeld_ = false, rightHeld_ = false, upHeld_ = false, downHeld_ = false;
  bool forward_ = false, backward_ = false, leftTurn_ = false, rightTurn_ = false;
  std::array<bool, 4> taskActive_{};
};

// A gamepad as the SDL game-controller API reports it.
struct GamepadState {
  int16_t leftX = 0;  // -32768 (left) .. 32767 (right)
  int16_t leftY = 0;  // -32768 (up) .. 32767 (down)
  bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
  std::array<bool, 4> buttons{};  // buttons 1..4 (south, east, west, north)
};
// A stick must leave the middle by this much before it counts as a key.
inline constexpr int16_t kStickDeadZone = 12000;
// The keys a gamepad stands for: the d-pad or the left stick beyond the dead zone for the
// arrows, buttons 1..4 for F1..F4.
DirectKeys KeysFromGamepad(const GamepadState& pad);

}  // namespace tolle::station
