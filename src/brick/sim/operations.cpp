/*
 * Carries out the brick operations that requests and program bodies share. ApplyOperation first
 * tries the output, sensor, sound and setting opcodes, then the variable, task, slot, deletion and
 * datalog ones, and answers nullopt only when neither switch knows the opcode. The public helpers
 * each check their own operand ranges and return without effect on bad input, writing into
 * BrickState through its setters. Only SetDatalog and DatalogNext produce a status byte of their
 * own. Motor masks select output m by bit m.
 */
#include "brick/sim/operations.h"

#include <limits>

#include "brick/protocol/frame.h"
#include "brick/protocol/wire_values.h"

namespace tolle::sim {
namespace {

namespace op = protocol::op;
namespace status = protocol::status;

// Keeps the low 16 bits and reads them as signed, which gives two's-complement wraparound: 32767 +
// 1 is 0x8000 and becomes -32768.
int16_t Wrap(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// With a number, only that body is checked against running tasks and then deleted. With nullopt,
// every number of the kind in the current slot is checked first, and then all of them are deleted
// at once. In both branches the Vm is consulted before the store removes the code.
void DeleteBodies(BrickState& state, Vm& vm, BodyKind kind, std::optional<int> number) {
  const int slot = state.currentSlot;
  if (number) {
    vm.StopAllIfUsed(slot, kind, *number);
    state.programs.Delete(slot, kind, *number);
    return;
  }
  const MemoryLimits& limits = state.programs.Limits();
  // Task and subroutine counts differ per brick kind; on the RCX this checks task numbers 0..9 or
  // sub numbers 0..7.
  const int count = kind == BodyKind::kTask ? limits.tasksPerSlot : limits.subsPerSlot;
  for (int n = 0; n < count; ++n) vm.StopAllIfUsed(slot, kind, n);
  state.programs.DeleteAll(slot, kind);
}

// The operations that change outputs, sensors, sounds and settings; false for any other.
bool ApplySetting(BrickState& state, const protocol::Operands& in) {
  // Every case returns true even when its helper rejects the operand, so an ignored setting still
  // counts as handled and the caller reports ok.
  switch (in.opcode()) {
    case op::kOutput:
      OutputMode(state, in.motors(), in.motorCode());
      return true;
    case op::kDirection:
      OutputDirection(state, in.motors(), in.motorCode());
      return true;
    case op::kSetPower:
      // Only a variable, constant or random source sets power; any other source is still handled
      // but changes nothing.
      if (in.source() == kSrcVariable || in.source() == kSrcConstant || in.source() == kSrcRandom) {
        OutputPower(state, in.motors(), state.Read(in.source(), in.number()));
      }
      return true;
    case op::kDrive:
      // A drive carries one speed nibble per motor, motor 0 and motor 1, each decoded by
      // DriveMotor.
      DriveMotor(state, 0, in.speed(0));
      DriveMotor(state, 1, in.speed(1));
      return true;
    case op::kClearTacho:
      ClearTachoCounters(state, in.motors());
      return true;
    case op::kPlayTone:
      PlayTone(state, in.frequency(), in.time());
      return true;
    case op::kSystemSound:
      PlaySystemSound(state, in.byte(0));
      return true;
    case op::kClearTimer:
      state.ClearTimer(in.byte(0));
      return true;
    case op::kDisplay:
      // The number is read before SelectDisplay filters the source, and the read's result is
      // simply discarded when the source is refused.
      SelectDisplay(state, in.source(), state.Read(in.source(), in.number()));
      return true;
    case op::kSetWatch:
      state.SetWatch(in.byte(0), in.byte(1));
      return true;
    case op::kTxPower:
      SetIrPower(state, in.byte(0));
      return true;
    case op::kPowerDownTime:
      state.powerDownMinutes = in.byte(0);
      return true;
    case op::kSensorType:
      SetSensorType(state, in.byte(0), in.byte(1));
      return true;
    case op::kSensorMode:
      SetSensorMode(state, in.byte(0), in.byte(1));
      return true;
    case op::kClearSensor:
      ClearSensorValue(state, in.byte(0));
      return true;
    case op::kSendMessage:
      if (in.source() == kSrcVariable || in.source() == kSrcConstant) {
        // The read value is cut to 8 bits, so a variable holding 300 broadcasts 44.
        BroadcastMessage(state, static_cast<uint8_t>(state.Read(in.source(), in.number())));
      }
      return true;
    case op::kClearMessage:
      state.message = 0;
      return true;
    default:
      return false;
  }
}

// The operations on variables, tasks, program code and the datalog.
std::optional<uint8_t> ApplyToProgram(BrickState& state, Vm& vm, const protocol::Operands& in) {
  // Returns nullopt for an unknown opcode so that ApplyOperation can pass it on unanswered.
  switch (in.opcode()) {
    case op::kSetVar:
    case op::kSumVar:
    case op::kSubVar:
    case op::kDivVar:
    case op::kMulVar:
    case op::kSgnVar:
    case op::kAbsVar:
    case op::kAndVar:
    case op::kOrVar:
      // All nine opcodes share one path: the operand is read from its source first, and the opcode
      // then picks the arithmetic in Arithmetic.
      VariableOp(state, in.opcode(), in.variable(), state.Read(in.source(), in.number()));
      return status::kOk;
    case op::kSetDatalog:
      return SetDatalog(state, in.word());
    case op::kDatalogNext:
      return DatalogNext(state, in.source(), static_cast<uint8_t>(in.number()));
    case op::kStartTask:
      vm.StartTask(state, in.byte(0));
      return status::kOk;
    case op::kStopTask:
      vm.StopTask(in.byte(0));
      return status::kOk;
    case op::kStopAllTasks:
      vm.StopAll();
      return status::kOk;
    case op::kSelectProgram:  // stops the program
      vm.StopAll();
      // Tasks stop even when the slot number is out of range; in that case the current slot stays
      // as it was.
      if (in.byte(0) < state.programs.Limits().slots) state.currentSlot = in.byte(0);
      return status::kOk;
    case op::kTurnOff:  // unless the power-down delay is 0 ("never")
      // The request still answers ok when a power-down delay of 0 keeps the brick on.
      if (state.powerDownMinutes != 0) {
        vm.StopAll();
        state.poweredOn = false;
      }
      return status::kOk;
    case op::kDeleteTask:
      DeleteBodies(state, vm, BodyKind::kTask, in.byte(0));
      return status::kOk;
    case op::kDeleteAllTasks:
      DeleteBodies(state, vm, BodyKind::kTask, std::nullopt);
      return status::kOk;
    case op::kDeleteSub:
      DeleteBodies(state, vm, BodyKind::kSub, in.byte(0));
      return status::kOk;
    case op::kDeleteAllSubs:
      DeleteBodies(state, vm, BodyKind::kSub, std::nullopt);
      return status::kOk;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<uint8_t> ApplyOperation(BrickState& state, Vm& vm, const protocol::Operands& in) {
  // An opcode that ApplySetting does not know falls through to ApplyToProgram, which answers
  // nullopt if it does not know it either.
  if (ApplySetting(state, in)) return status::kOk;
  return ApplyToProgram(state, vm, in);
}

// Sums, differences, quotients and products are computed in 32 bits and then wrapped. For example,
// 300 * 300 = 90000 = 0x15F90 keeps 0x5F90, which is 24464.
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
      // Wrap also covers -32768 / -1, whose 32-bit result 32768 becomes -32768.
      return Wrap(int32_t{current} / operand);
    case op::kMulVar:
      return Wrap(int32_t{current} * operand);
    case op::kSgnVar:
      // Sign and abs look only at the operand and replace the variable's old value.
      return static_cast<int16_t>(operand > 0 ? 1 : operand < 0 ? -1 : 0);
    case op::kAbsVar:
      // Negating -32768 does not fit in 16 bits, so that case gives 32767 instead.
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
  // Out-of-range variable numbers leave every variable unchanged.
  if (variable < 0 || variable >= BrickState::kVariables) return;
  auto& v = state.variables[static_cast<size_t>(variable)];
  v = Arithmetic(opcode, v, operand);
}

void OutputMode(BrickState& state, uint8_t motors, uint8_t code) {
  MotorMode mode;
  // Any code other than these three returns before the loop, so no output changes.
  switch (code) {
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
    if (motors & (1 << m)) state.SetMotorMode(m, mode);
  }
}

void OutputDirection(BrickState& state, uint8_t motors, uint8_t code) {
  for (int m = 0; m < BrickState::kOutputs; ++m) {
    if (!(motors & (1 << m))) continue;
    switch (code) {
      case 0x80:
        state.SetMotorDirection(m, true);
        break;
      case 0x00:
        state.SetMotorDirection(m, false);
        break;
      case 0x40:
        // Flip reads each selected output's own current direction, so outputs with different
        // directions each reverse.
        state.SetMotorDirection(m, !state.motors[static_cast<size_t>(m)].forward);
        break;
      default:
        break;
    }
  }
}

void OutputPower(BrickState& state, uint8_t mask, int16_t power) {
  // The range is checked once, before any output is touched, so a bad power changes none of them.
  if (power < 0 || power > 7) return;
  for (int m = 0; m < BrickState::kOutputs; ++m) {
    if (mask & (1 << m)) state.SetMotorPower(m, power);
  }
}

void PlayTone(BrickState& state, uint16_t frequency, uint8_t duration) {
  SoundEvent e;
  // The event time is the simulated clock in milliseconds, truncated from microseconds.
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
  // Display numbers run 0..6; anything else leaves both the display source and the display number
  // as they were.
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
  // One record more than requested is reserved: 10 entries need 11 * kBytesPerEntry bytes. Free
  // space is taken with no datalog bytes subtracted, so the old log does not count against the new
  // one.
  const int needed = (entries + 1) * Datalog::kBytesPerEntry;
  if (needed > state.programs.FreeBytes(0)) return status::kNoMemory;
  state.datalog.Create(entries);
  return status::kOk;
}

uint8_t DatalogNext(BrickState& state, uint8_t source, uint8_t number) {
  uint8_t type;
  // The type byte keeps the number in its low bits and marks the source above it. Variables use
  // the number as is, timer 2 gives 0x22, sensor 1 gives 0x41, and the watch gives 0x80.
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
  // A full log makes Append fail, which reports the same status as an unloggable source.
  return state.datalog.Append({type, state.Read(source, number)}) ? status::kOk : status::kNoMemory;
}

void BroadcastMessage(BrickState& state, uint8_t value) {
  // The size is checked before appending, so the buffer can grow past the limit by one frame
  // before further messages are dropped.
  if (state.broadcasts.size() >= BrickState::kMaxBroadcastBytes) return;
  const uint8_t payload[] = {op::kMessage, value};
  protocol::AppendFrame(state.broadcasts, state.kind, payload);
}

void DriveMotor(BrickState& state, int motor, uint8_t nibble) {
  // Nibble 0x0B gives speed 3 with bit 3 set, so the motor runs forward at power 3. Nibble 0x08
  // has speed 0 and brakes whatever its direction bit says.
  const int speed = nibble & 0x07;
  if (speed == 0) {
    state.SetMotorMode(motor, MotorMode::kOff);
    return;
  }
  // Direction and power are set before the motor is switched on.
  state.SetMotorDirection(motor, (nibble & 0x08) != 0);
  state.SetMotorPower(motor, speed);
  state.SetMotorMode(motor, MotorMode::kOn);
}

void ClearTachoCounters(BrickState& state, uint8_t mask) {
  // Only mask bits 0 and 1 are looked at; higher bits select nothing here.
  for (int m = 0; m < 2; ++m) {
    if (mask & (1 << m)) state.ClearTacho(m);
  }
}

}  // namespace tolle::sim
