// A gamepad for direct control, behind a small interface so that tests feed one without a
// device. The real one uses SDL2's game-controller API, started only when it is first asked
// (so a station whose direct control is never opened never starts SDL).
#pragma once

#include <memory>
#include <optional>

#include "station/direct_control.h"

namespace tolle::panels {

class Gamepad {
 public:
  virtual ~Gamepad() = default;
  // Looks for gamepads plugged in or pulled out since the last call; true while one is there.
  virtual bool Present() = 0;
  // The state of the first gamepad; nothing when none is there.
  virtual std::optional<station::GamepadState> Read() = 0;
};

// The computer's gamepads through SDL2.
std::unique_ptr<Gamepad> MakeSdlGamepad();

}  // namespace tolle::panels
