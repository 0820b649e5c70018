// Encoders of the brick's operations: the bytes of one request body or program instruction
// (they are the same bytes), opcode first, untoggled.
//
// Arguments come in the order and units of the brick-control operations: motor lists as the
// text of motor digits, sources and numbers as 16-bit integers. The encoder checks what the
// bytes themselves need (a number that must fit a byte, a source the field can carry, an
// operation the chosen brick knows) and answers an error text instead of bytes otherwise;
// it never truncates a number silently.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brick/protocol/opcodes.h"

namespace tolle::protocol {

// Source kinds of a source/number operand.
namespace source {
inline constexpr int kVariable = 0, kTimer = 1, kConstant = 2, kMotorStatus = 3, kRandom = 4,
                     kTachoCount = 5, kTachoSpeed = 6, kMotorCurrent = 7, kProgramSlot = 8,
                     kSensorValue = 9, kSensorType = 10, kSensorMode = 11, kSensorRaw = 12,
                     kSensorBoolean = 13, kWatch = 14, kMessage = 15, kAgc = 16;
}  // namespace source

// True when `src` is a source kind the brick has.
bool SourceOnBrick(int src, BrickKind brick);

// Checks a source/number operand: a source kind of the brick and a number that names one of
// its items (variable 0..31, timer 0..3, motor 0..2, sensor 0..2, tacho 0..1, the single
// watch, message, program slot and receiver as 0; a random maximum not below 0; constants
// any). Empty when fine, else the reason.
std::string CheckOperand(int src, int number, BrickKind brick);

// Motor mask of a motor list: "0" = A (01), "1" = B (02), "2" = C (04), OR-ed; "" = 00.
std::optional<uint8_t> MotorMask(std::string_view motorList);

// One encoded instruction (at most 8 bytes), or the reason it cannot be encoded.
struct Instruction {
  std::array<uint8_t, 8> code{};
  uint8_t size = 0;
  std::string error;

  bool ok() const { return error.empty(); }
  std::span<const uint8_t> bytes() const { return {code.data(), size}; }
  std::vector<uint8_t> ToVector() const { return {code.begin(), code.begin() + size}; }
};

// The CyberMaster's unlock text and the fixed keys of the RCX ROM.
inline constexpr std::string_view kCyberMasterUnlockText = "Do you byte, when I knock?";
inline constexpr std::array<uint8_t, 5> kVersionKey = {0x01, 0x03, 0x05, 0x07, 0x0B};
inline constexpr std::array<uint8_t, 5> kUnlockKey = {0x4C, 0x45, 0x47, 0x4F, 0xAE};  // "LEGO" AE

class Encoder {
 public:
  explicit Encoder(BrickKind brick) : brick_(brick) {}
  BrickKind brick() const { return brick_; }

  // Queries and system requests (immediate only).
  Instruction Ping() const;
  Instruction Poll(int16_t src, int16_t number) const;
  Instruction PBBattery() const;
  Instruction FirmwareVersion() const;
  Instruction MemMap() const;
  Instruction UploadDatalog(int16_t from, int16_t count) const;
  // A message from the PC: sets the message of every brick in range (never answered).
  Instruction PcMessage(int16_t value) const;
  Instruction BeginTask(int16_t task, uint16_t length) const;
  Instruction BeginSub(int16_t sub, uint16_t length) const;
  Instruction DeleteFirmware() const;
  Instruction StartFirmware(uint16_t address, uint16_t checksum) const;
  // RCX: the ROM's key; CyberMaster: the unlock text (27 bytes, hence a vector).
  std::vector<uint8_t> UnlockFirmware() const;
  // A block of a program or firmware download; index 0 marks the last block.
  std::vector<uint8_t> Transfer(uint16_t index, std::span<const uint8_t> data) const;

  // Variables: var op= value of (src, number).
  Instruction SetVar(int16_t var, int16_t src, int16_t number) const;
  Instruction SumVar(int16_t var, int16_t src, int16_t number) const;
  Instruction SubVar(int16_t var, int16_t src, int16_t number) const;
  Instruction MulVar(int16_t var, int16_t src, int16_t number) const;
  Instruction DivVar(int16_t var, int16_t src, int16_t number) const;
  Instruction SgnVar(int16_t var, int16_t src, int16_t number) const;
  Instruction AbsVar(int16_t var, int16_t src, int16_t number) const;
  Instruction AndVar(int16_t var, int16_t src, int16_t number) const;
  Instruction OrVar(int16_t var, int16_t src, int16_t number) const;

  // Tasks, subroutines, program slot.
  Instruction StartTask(int16_t task) const;
  Instruction StopTask(int16_t task) const;
  Instruction StopAllTasks() const;
  Instruction DeleteTask(int16_t task) const;
  Instruction DeleteAllTasks() const;
  Instruction DeleteSub(int16_t sub) const;
  Instruction DeleteAllSubs() const;
  Instruction SelectPrgm(int16_t slot) const;
  Instruction GoSub(int16_t sub) const;                 // program only
  Instruction Wait(int16_t src, int16_t number) const;  // program only; 1/100 s

  // Outputs.
  Instruction On(std::string_view motorList) const;
  Instruction Off(std::string_view motorList) const;
  Instruction Float(std::string_view motorList) const;
  Instruction SetFwd(std::string_view motorList) const;
  Instruction SetRwd(std::string_view motorList) const;
  Instruction AlterDir(std::string_view motorList) const;
  Instruction SetPower(std::string_view motorList, int16_t src, int16_t number) const;
  // CyberMaster drive commands: speeds -7..7, negative = backwards; times in 1/10 s. Each
  // speed travels as a nibble: bits 0-2 the speed, bit 3 set for forwards (0 counts as
  // forwards). Drive puts number0 (motor A) in the low nibble and number1 (motor B) in the
  // high one. OnWaitDifferent sends number0 beside the motor mask and number1, number2 in the
  // next byte; the brick gives them to motors A, B and C in that order.
  Instruction Drive(int16_t number0, int16_t number1) const;
  Instruction OnWait(std::string_view motorList, int16_t number, int16_t time) const;
  Instruction OnWaitDifferent(std::string_view motorList, int16_t number0, int16_t number1,
                              int16_t number2, int16_t time) const;
  Instruction ClearTachoCounter(std::string_view motorList) const;

  // Sensors, timers, sound, display, messages, system.
  Instruction SetSensorType(int16_t sensor, int16_t type) const;
  Instruction SetSensorMode(int16_t sensor, int16_t mode, int16_t slope) const;
  Instruction ClearSensorValue(int16_t sensor) const;
  Instruction ClearTimer(int16_t timer) const;
  Instruction PlayTone(int16_t frequency, int16_t time) const;
  Instruction PlaySystemSound(int16_t sound) const;
  Instruction SendPBMessage(int16_t src, int16_t number) const;  // program only
  Instruction ClearPBMessage() const;                            // program only
  Instruction SelectDisplay(int16_t src, int16_t number) const;
  Instruction SetWatch(int16_t hours, int16_t minutes) const;
  // The station's convention: 1 = short range, 0 = long range. The brick's own codes are the
  // other way round (0 short, 1 long), so the number is inverted here, for immediate and
  // program use alike.
  Instruction PBTxPower(int16_t number) const;
  Instruction PBTurnOff() const;
  Instruction SetPowerDownTime(int16_t minutes) const;
  Instruction SetDataLog(int16_t size) const;
  Instruction DatalogNext(int16_t src, int16_t number) const;

  // Structure instructions with their offsets already known (the assembler's raw material).
  Instruction SetLoopCounter(int16_t src, int16_t number) const;

 private:
  Instruction Make(uint8_t opcode, std::initializer_list<int> params) const;
  Instruction Arith(uint8_t opcode, int16_t var, int16_t src, int16_t number) const;
  Instruction ByteOp(uint8_t opcode, int16_t value, int max, std::string_view what) const;
  Instruction MotorOp(uint8_t opcode, uint8_t high, std::string_view motorList) const;

  BrickKind brick_;
};

// Shared error texts of the encoders and the assembler.
std::string BrickName(BrickKind brick);

}  // namespace tolle::protocol
