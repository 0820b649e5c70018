// The brick operations the interactive panels send, as values: a panel's rule answers the
// calls to make, the window sends them, and tests read them in their one-line form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/brick_control.h"

namespace tolle::station {

struct PanelCall {
  enum class Op : uint8_t {
    kSetFwd,
    kSetRwd,
    kSetPower,
    kOn,
    kOff,
    kStartTask,
    kSetSensorType,
    kSetSensorMode
  };
  Op op = Op::kOn;
  std::string motors;  // motor list of the output operations
  int16_t a = 0;       // StartTask: task; SetPower: source; sensor calls: sensor number
  int16_t b = 0;       // SetPower: number; SetSensorType: type; SetSensorMode: mode
  int16_t c = 0;       // SetSensorMode: slope

  // "SetFwd 0", "SetPower 1 2,8", "StartTask 3", "SetSensorMode 1 5,0".
  std::string Dump() const;
  friend bool operator==(const PanelCall&, const PanelCall&) = default;
};

// The power a panel's power box ("1" to "8") sends: the number shown, except that "8" sends
// the brick's top power 7 (the brick takes 0..7; 8 would be out of its range).
int16_t BrickPower(int box);

// The calls in their one-line forms, joined by "; ".
std::string Dump(const std::vector<PanelCall>& calls);

// Makes the calls in order; the brick's answers are not examined (the panels never look at
// them). A brick that is busy with another exchange refuses a call at once.
void Send(BrickControl& brick, const std::vector<PanelCall>& calls);

}  // namespace tolle::station
