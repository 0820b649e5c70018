// Brick operations shared by immediate requests and program instructions: the same byte
// does the same thing whether it arrives over the air or from a downloaded body.
#pragma once

#include <cstdint>
#include <optional>

#include "brick/protocol/operands.h"
#include "brick/sim/brick_state.h"
#include "brick/sim/vm.h"

namespace tolle::sim {

// Applies an operation that requests and program instructions share to the brick and its
// tasks: the one path both take. Answers the status byte of the operations that report one
// (SetDataLog, DatalogNext) and 0 for the others; nullopt when `in` is none of them. The
// request handler keeps what only a host asks (queries, downloads, firmware), the VM the
// flow control that only a body holds (tests, jumps, loops, waits, calls, timed drives).
//
// Deleting a task or subroutine (one or all of a kind) acts on the current slot. When some
// task executes code being deleted, all tasks stop; deleting code no task runs stops nothing.
// That is the firmware's rule for a running task, and it holds alike for a request and for
// a program that deletes (its own task included). NQC stops all tasks itself before it
// deletes anything, so its downloads never depend on the difference.
std::optional<uint8_t> ApplyOperation(BrickState& state, Vm& vm, const protocol::Operands& in);

// Variable arithmetic as the firmware does it: 16-bit two's complement, wrapping on
// overflow; division truncates toward zero and a division by zero leaves the variable
// unchanged; sign gives -1/0/1; abs(-32768) is 32767. `opcode` is the untoggled opcode
// (0x14 set, 0x24 sum, 0x34 sub, 0x44 div, 0x54 mul, 0x64 sgn, 0x74 abs, 0x84 and, 0x94 or).
// Variable numbers outside 0..31 are ignored.
void VariableOp(BrickState& state, uint8_t opcode, int variable, int16_t operand);
int16_t Arithmetic(uint8_t opcode, int16_t current, int16_t operand);

// Outputs in `motors` (A 01, B 02, C 04) to `code` 0x80 on, 0x40 off (brake), 0x00 float.
// Both high bits set is not a mode and changes nothing.
void OutputMode(BrickState& state, uint8_t motors, uint8_t code);
// Outputs in `motors` to `code` 0x80 forward, 0x00 reverse, 0x40 flip.
void OutputDirection(BrickState& state, uint8_t motors, uint8_t code);
// Power 0..7 for the outputs in `mask`; other values are ignored.
void OutputPower(BrickState& state, uint8_t mask, int16_t power);

void PlayTone(BrickState& state, uint16_t frequency, uint8_t duration);
// System sounds 0..5; other numbers play nothing.
void PlaySystemSound(BrickState& state, uint8_t sound);

// Sensor 0..2; other numbers are ignored.
void SetSensorType(BrickState& state, uint8_t sensor, uint8_t type);
void SetSensorMode(BrickState& state, uint8_t sensor, uint8_t code);
void ClearSensorValue(BrickState& state, uint8_t sensor);

// Display 0 watch, 1-3 sensor, 4-6 output; the number comes from a variable (source 0)
// or a constant (source 2); other sources and values are ignored.
void SelectDisplay(BrickState& state, uint8_t source, int16_t value);
// 0 short range, 1 long range; other values are ignored.
void SetIrPower(BrickState& state, uint8_t range);

// Creates a datalog of `entries` records if it fits into free memory; 0 removes the log.
// Returns the status byte: 0 ok, 1 not enough memory.
uint8_t SetDatalog(BrickState& state, int16_t entries);
// Logs a variable (0), timer (1), sensor value (9) or the watch (14). Status 0 ok, 1 when
// there is no room (or the source cannot be logged).
uint8_t DatalogNext(BrickState& state, uint8_t source, uint8_t number);

// The broadcast frame of SendPBMessage: an `F7 v` message frame as another brick sees it.
void BroadcastMessage(BrickState& state, uint8_t value);

// CyberMaster drives. A nibble holds speed 0..7 in bits 0-2 and forward in bit 3; speed 0
// brakes the motor, otherwise it runs forward or reverse at that power.
void DriveMotor(BrickState& state, int motor, uint8_t nibble);
void ClearTachoCounters(BrickState& state, uint8_t mask);

}  // namespace tolle::sim
