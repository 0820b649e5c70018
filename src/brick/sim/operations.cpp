#include "brick/sim/operations.h"

#include <limits>

#include "brick/protocol/frame.h"
#include "brick/protocol/wire_values.h"

namespace tolle::sim {
namespace {

namespace op = protocol::op;
namespace status = protocol::status;

int16_t Wrap(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace

int16_t Arithmetic(uint8_t opcode, int16_t current, int16_t operand) {
  switch (opcode) {
    case op::kSetVar:
      return operand;
    case op::kSumVar:
      return Wrap(int32_t{current} + operand);
    case op::kSubVar:
      return Wrap(int32_t{current} - operand);
    case op::kDivVar:
      if (operand == 0) return current;
      return Wrap(int32_t{current} / operand);
    case op::kMulVar:
      return Wrap(int32_t{current} * operand);
    case op::kSgnVar:
      return static_cast<int16_t>(operand > 0 ? 1 : operand < 0 ? -1 : 0);
    case op::kAbsVar:
      if (operand == std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::max();
      return static_cast<int16_t>(operand < 0 ? -operand : operand);
    case op::kAndVar:
      return static_cast<int16_t>(current & operand);
    case op::kOrVar:
      return static_cast<int16_t>(current | operand);
    default:
      return current;
  }
}

void VariableOp(BrickState& state, uint8_t opcode, int variable, int16_t operand) {
  if (variable < 0 || variable >= BrickState::kVariables) return;
  auto& v = state.variables[static_cast<size_t>(variable)];
  v = Arithmetic(opcode, v, operand);
}

void OutputMode(BrickState& state, uint8_t code) {
  MotorMode mode;
  switch (code & 0xC0) {
    case 0x80:
      mode = MotorMode::kOn;
      break;
    case 0x40:
      mode = MotorMode::kOff;
      break;
    case 0x00:
      mode = MotorMode::kFloat;
      break;
    default:
      return;
  }
  for (int m = 0; m < BrickState::kOutputs; ++m) {
    if (code & (1 << m)) state.SetMotorMode(m, mode);
  }
}

void OutputDirection(BrickState& state, uint8_t code) {
  for (int m = 0; m < BrickState::kOutputs; ++m) {
    if (!(code & (1 << m))) continue;
    switch (code & 0xC0) {
      case 0x80:
        state.SetMotorDirection(m, true);
        break;
      case 0x00:
        state.SetMotorDirection(m, false);
        break;
      case 0x40:
        state.SetMotorDirection(m, !state.motors[static_cast<size_t>(m)].forward);
        break;
      default:
        break;
    }
  }
}

void OutputPower(BrickState& state, uint8_t mask, int16_t power) {
  if (power < 0 || power > 7) return;
  for (int m = 0; m < BrickState::kOutputs; ++m) {
    if (mask & (1 << m)) state.SetMotorPower(m, power);
  }
}

void PlayTone(BrickState& state, uint16_t frequency, uint8_t duration) {
  SoundEvent e;
  e.timeMs = state.nowMicros / 1000;
  e.kind = SoundEvent::Kind::kTone;
  e.frequency = frequency;
  e.duration = duration;
  state.Log(e);
}

void PlaySystemSound(BrickState& state, uint8_t sound) {
  if (sound > 5) return;
  SoundEvent e;
  e.timeMs = state.nowMicros / 1000;
  e.kind = SoundEvent::Kind::kSystem;
  e.sound = sound;
  state.Log(e);
}

void SetSensorType(BrickState& state, uint8_t sensor, uint8_t type) {
  if (sensor < BrickState::kSensors) state.sensors[sensor].SetType(type);
}

void SetSensorMode(BrickState& state, uint8_t sensor, uint8_t code) {
  if (sensor >= BrickState::kSensors) return;
  // The CyberMaster knows the modes raw to percent only.
  if (state.IsCyberMaster() && (code >> 5) > 4) return;
  state.sensors[sensor].SetModeCode(code);
}

void ClearSensorValue(BrickState& state, uint8_t sensor) {
  if (sensor < BrickState::kSensors) state.sensors[sensor].ClearValue();
}

void SelectDisplay(BrickState& state, uint8_t source, int16_t value) {
  if (source != kSrcVariable && source != kSrcConstant) return;
  if (value < 0 || value > 6) return;
  state.displaySource = source;
  state.displayNumber = value;
}

void SetIrPower(BrickState& state, uint8_t range) {
  if (range <= 1) state.irPower = range;
}

uint8_t SetDatalog(BrickState& state, int16_t entries) {
  if (entries <= 0) {
    // 0 removes the log; a negative size is read as "no room" and leaves the log alone.
    if (entries < 0) return status::kNoMemory;
    state.datalog.Create(0);
    return status::kOk;
  }
  const int needed = (entries + 1) * Datalog::kBytesPerEntry;
  if (needed > state.programs.FreeBytes(0)) return status::kNoMemory;
  state.datalog.Create(entries);
  return status::kOk;
}

uint8_t DatalogNext(BrickState& state, uint8_t source, uint8_t number) {
  uint8_t type;
  switch (source) {
    case kSrcVariable:
      if (number >= BrickState::kVariables) return status::kNoMemory;
      type = number;
      break;
    case kSrcTimer:
      if (number >= BrickState::kTimers) return status::kNoMemory;
      type = static_cast<uint8_t>(0x20 | number);
      break;
    case kSrcSensorValue:
      if (number >= BrickState::kSensors) return status::kNoMemory;
      type = static_cast<uint8_t>(0x40 | number);
      break;
    case kSrcWatch:
      if (number != 0) return status::kNoMemory;
      type = 0x80;
      break;
    default:
      return status::kNoMemory;
  }
  return state.datalog.Append({type, state.Read(source, number)}) ? status::kOk : status::kNoMemory;
}

void BroadcastMessage(BrickState& state, uint8_t value) {
  if (state.broadcasts.size() >= BrickState::kMaxBroadcastBytes) return;
  const uint8_t payload[] = {op::kMessage, value};
  protocol::AppendFrame(state.broadcasts, state.kind, payload);
}

void DriveMotor(BrickState& state, int motor, uint8_t nibble) {
  const int speed = nibble & 0x07;
  if (speed == 0) {
    state.SetMotorMode(motor, MotorMode::kOff);
    return;
  }
  state.SetMotorDirection(motor, (nibble & 0x08) != 0);
  state.SetMotorPower(motor, speed);
  state.SetMotorMode(motor, MotorMode::kOn);
}

void ClearTachoCounters(BrickState& state, uint8_t mask) {
  for (int m = 0; m < 2; ++m) {
    if (mask & (1 << m)) state.ClearTacho(m);
  }
}

}  // namespace tolle::sim
