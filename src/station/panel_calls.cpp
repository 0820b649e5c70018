/*
 * Gives each panel call its one-line text, maps a power box onto the brick's range, and replays a
 * list of calls on a BrickControl.
 */
#include "station/panel_calls.h"

#include <algorithm>

namespace tolle::station {

std::string PanelCall::Dump() const {
  const auto n = [](int16_t v) { return std::to_string(v); };
  switch (op) {
    case Op::kSetFwd:
      return "SetFwd " + motors;
    case Op::kSetRwd:
      return "SetRwd " + motors;
    case Op::kSetPower:
      return "SetPower " + motors + " " + n(a) + "," + n(b);
    case Op::kOn:
      return "On " + motors;
    case Op::kOff:
      return "Off " + motors;
    case Op::kStartTask:
      return "StartTask " + n(a);
    case Op::kSetSensorType:
      return "SetSensorType " + n(a) + " " + n(b);
    case Op::kSetSensorMode:
      return "SetSensorMode " + n(a) + " " + n(b) + "," + n(c);
  }
  // Every case returns, so this is reached only for an op value outside the enumerators.
  return "?";
}

int16_t BrickPower(int box) {
  // Clamps to 0..7: box 8 gives 7, box 3 stays 3, and a negative box gives 0.
  return static_cast<int16_t>(std::clamp(box, 0, 7));
}

std::string Dump(const std::vector<PanelCall>& calls) {
  std::string out;
  for (const PanelCall& call : calls) {
    // The separator goes only between calls, so a single call has none and an empty list gives an
    // empty string.
    if (!out.empty()) out += "; ";
    out += call.Dump();
  }
  return out;
}

void Send(BrickControl& brick, const std::vector<PanelCall>& calls) {
  using Op = PanelCall::Op;
  // Calls go in list order, each to the BrickControl method of the same name, with motors, a, b
  // and c passed as the fields the op uses.
  for (const PanelCall& call : calls) {
    switch (call.op) {
      case Op::kSetFwd:
        brick.SetFwd(call.motors);
        break;
      case Op::kSetRwd:
        brick.SetRwd(call.motors);
        break;
      case Op::kSetPower:
        brick.SetPower(call.motors, call.a, call.b);
        break;
      case Op::kOn:
        brick.On(call.motors);
        break;
      case Op::kOff:
        brick.Off(call.motors);
        break;
      case Op::kStartTask:
        brick.StartTask(call.a);
        break;
      case Op::kSetSensorType:
        brick.SetSensorType(call.a, call.b);
        break;
      case Op::kSetSensorMode:
        brick.SetSensorMode(call.a, call.b, call.c);
        break;
    }
  }
}

}  // namespace tolle::station
