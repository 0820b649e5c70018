/*
 * Turns brick operations into their request or instruction bytes, opcode first and untoggled, or
 * into an Instruction whose error text says why they cannot be encoded. Every public encoder
 * checks its own arguments, such as motor lists, speed nibbles, sensor modes and source kinds, and
 * then hands the field values to Make. Make checks the opcode against the chosen brick's opcode
 * table, checks that each value fits a byte and that the count matches the table. UnlockFirmware
 * and Transfer build their byte vectors directly because their bodies can be longer than an
 * Instruction's 8 bytes. Each encoder is const and depends only on the brick kind.
 */
#include "brick/protocol/instructions.h"

#include <algorithm>
#include <cstdlib>

#include "brick/protocol/wire_values.h"

namespace tolle::protocol {
namespace {

// Indexed by Index(brick), so entry 0 applies to the RCX and entry 1 to the CyberMaster; for
// example, RCX tasks are 0..9.
constexpr int kTasks[] = {10, 4};  // per slot: RCX, CyberMaster
constexpr int kSubs[] = {8, 4};
constexpr int kProgramSlots = 5;  // RCX only
constexpr int kVariables = 32;

// Any kind other than kRcx takes the CyberMaster column of kTasks and kSubs.
int Index(BrickKind brick) {
  return brick == BrickKind::kRcx ? 0 : 1;
}

// The result keeps size 0, so bytes() of a failed instruction is empty.
Instruction Failed(std::string message) {
  Instruction inst;
  inst.error = std::move(message);
  return inst;
}

// For example, ("task", 12, 0, 9) gives "task 12 is outside 0..9".
std::string OutOfRange(std::string_view what, int value, int low, int high) {
  return std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) +
         ".." + std::to_string(high);
}

bool OneOf(int value, std::initializer_list<int> allowed) {
  for (int a : allowed) {
    if (a == value) return true;
  }
  return false;
}

std::string BadSource(int src) {
  return "source " + std::to_string(src) + " is not allowed here";
}

// There are 17 names, one for each source kind 0..16. The only caller is CheckOperand, after
// SourceOnBrick has accepted `src`, so the index is always within the array.
std::string SourceName(int src) {
  static constexpr std::string_view kNames[] = {
      "variable",    "timer",         "constant", "motor",   "random",  "tacho counter",
      "tacho speed", "motor current", "program",  "sensor",  "sensor",  "sensor",
      "sensor",      "sensor",        "watch",    "message", "receiver"};
  return std::string(kNames[static_cast<size_t>(src)]);
}

// Direction and speed nibble of a CyberMaster motor: bits 0-2 the speed, bit 3 set forward.
std::optional<uint8_t> DirectionSpeed(int v) {
  if (v < -7 || v > 7) return std::nullopt;
  // Bit 3 marks forwards and the low three bits hold the magnitude. 5 gives 0x0D, -5 gives 0x05,
  // and 0 gives 0x08, so zero counts as forwards.
  return static_cast<uint8_t>((v >= 0 ? 0x08 : 0x00) | std::abs(v));
}

}  // namespace

std::string BrickName(BrickKind brick) {
  return brick == BrickKind::kRcx ? "the RCX" : "the CyberMaster";
}

// Tacho, motor current and AGC sources exist only on the CyberMaster. Program slot, raw, boolean,
// watch and message sources exist only on the RCX. Every other kind from 0 to 16 exists on both,
// and anything outside 0..16 is rejected.
bool SourceOnBrick(int src, BrickKind brick) {
  switch (src) {
    case source::kTachoCount:
    case source::kTachoSpeed:
    case source::kMotorCurrent:
    case source::kAgc:
      return brick == BrickKind::kCyberMaster;
    case source::kProgramSlot:
    case source::kSensorRaw:
    case source::kSensorBoolean:
    case source::kWatch:
    case source::kMessage:
      return brick == BrickKind::kRcx;
    default:
      return src >= 0 && src <= 16;
  }
}

// The source check comes first, so a kind the brick lacks reports a bad source rather than a range
// error.
std::string CheckOperand(int src, int number, BrickKind brick) {
  if (!SourceOnBrick(src, brick)) return BadSource(src);
  int high = 0;
  switch (src) {
    case source::kConstant:
      // A constant travels as the number itself, so any value passes here. Make later rejects it
      // where the field is a single byte.
      return {};
    case source::kVariable:
      high = kVariables - 1;
      break;
    case source::kTimer:
      high = 3;
      break;
    case source::kRandom:
      // The number is an int16 at every call site, so 32767 only enforces the lower bound of 0.
      high = 32767;
      break;
    case source::kTachoCount:
    case source::kTachoSpeed:
      high = 1;
      break;
    case source::kMotorStatus:
    case source::kMotorCurrent:
    case source::kSensorValue:
    case source::kSensorType:
    case source::kSensorMode:
    case source::kSensorRaw:
    case source::kSensorBoolean:
      high = 2;
      break;
    default:
      // This branch also covers the AGC kind, which, like the other single items, allows only
      // number 0.
      high = 0;
      break;  // program slot, watch, message, receiver: one each
  }
  if (number < 0 || number > high) {
    return OutOfRange(SourceName(src), number, 0, high);
  }
  return {};
}

// The digits are OR-ed, so "02" gives 0x05, a repeated digit changes nothing, and any other
// character, such as '3', rejects the whole list.
std::optional<uint8_t> MotorMask(std::string_view motorList) {
  uint8_t mask = 0;
  for (char c : motorList) {
    if (c < '0' || c > '2') return std::nullopt;
    mask |= static_cast<uint8_t>(1 << (c - '0'));
  }
  return mask;
}

// When the brick does not know the opcode, the other brick's table is tried only to name the
// operation in the message. The code falls back to the decimal opcode when neither table has it.
Instruction Encoder::Make(uint8_t opcode, std::initializer_list<int> params) const {
  const Opcode* row = FindOpcode(opcode, brick_);
  if (row == nullptr) {
    const Opcode* other =
        FindOpcode(opcode, brick_ == BrickKind::kRcx ? BrickKind::kCyberMaster : BrickKind::kRcx);
    std::string name = other ? std::string(other->mnemonic) : std::to_string(opcode);
    return Failed(name + " is not an operation of " + BrickName(brick_));
  }
  Instruction inst;
  inst.code[0] = opcode;
  inst.size = 1;
  for (int p : params) {
    // The size test stops writes past the 8-byte array before the parameter count is compared.
    if (p < 0 || p > 255 || inst.size == inst.code.size()) {
      return Failed("parameter " + std::to_string(p) + " does not fit a byte");
    }
    inst.code[inst.size++] = static_cast<uint8_t>(p);
  }
  // The table's parameter count must match exactly, so an encoder that builds too few or too many
  // fields fails here instead of sending a malformed request.
  if (inst.size != 1 + row->params) return Failed("wrong parameter count");
  return inst;
}

Instruction Encoder::ByteOp(uint8_t opcode, int16_t value, int max, std::string_view what) const {
  if (value < 0 || value > max) return Failed(OutOfRange(what, value, 0, max));
  return Make(opcode, {value});
}

// `high` carries the operation's mode bits above the mask. For example, On("01") sends 0x80 | 0x03
// = 0x83.
Instruction Encoder::MotorOp(uint8_t opcode, uint8_t high, std::string_view motorList) const {
  std::optional<uint8_t> mask = MotorMask(motorList);
  if (!mask) return Failed("invalid motor list \"" + std::string(motorList) + "\"");
  return Make(opcode, {high | *mask});
}

Instruction Encoder::Arith(uint8_t opcode, int16_t var, int16_t src, int16_t number) const {
  if (var < 0 || var >= kVariables) return Failed(OutOfRange("variable", var, 0, kVariables - 1));
  // SetVar accepts every source the brick has. The arithmetic operations accept only a variable or
  // a constant.
  if (opcode != op::kSetVar && !OneOf(src, {source::kVariable, source::kConstant})) {
    return Failed(BadSource(src));
  }
  if (std::string error = CheckOperand(src, number, brick_); !error.empty()) return Failed(error);
  // The 16-bit number is split low byte first into two parameter bytes.
  return Make(opcode, {var, src, LowByte(number), HighByte(number)});
}

Instruction Encoder::Ping() const {
  return Make(op::kPing, {});
}

Instruction Encoder::Poll(int16_t src, int16_t number) const {
  // Constant and random are excluded even though the brick has them, so only sources with a
  // current value can be polled.
  if (OneOf(src, {source::kConstant, source::kRandom})) return Failed(BadSource(src));
  if (std::string error = CheckOperand(src, number, brick_); !error.empty()) return Failed(error);
  return Make(op::kPoll, {src, number});
}

Instruction Encoder::PBBattery() const {
  return Make(op::kBattery, {});
}

Instruction Encoder::FirmwareVersion() const {
  const auto& k = kVersionKey;
  return Make(op::kVersions, {k[0], k[1], k[2], k[3], k[4]});
}

Instruction Encoder::MemMap() const {
  return Make(op::kMemMap, {});
}

Instruction Encoder::UploadDatalog(int16_t from, int16_t count) const {
  if (from < 0 || count < 0) return Failed("datalog range must not be negative");
  // Start and count are both sent as two bytes, low byte first.
  return Make(op::kUploadDatalog, {LowByte(from), HighByte(from), LowByte(count), HighByte(count)});
}

Instruction Encoder::PcMessage(int16_t value) const {
  return ByteOp(op::kMessage, value, 255, "message");
}

Instruction Encoder::BeginTask(int16_t task, uint16_t length) const {
  int limit = kTasks[Index(brick_)];
  if (task < 0 || task >= limit) return Failed(OutOfRange("task", task, 0, limit - 1));
  // The zero bytes around the task number are fixed fields of the request. The length is the body
  // size that the Transfer blocks will then carry.
  return Make(op::kBeginTask, {0, task, 0, LowByte(length), HighByte(length)});
}

Instruction Encoder::BeginSub(int16_t sub, uint16_t length) const {
  int limit = kSubs[Index(brick_)];
  if (sub < 0 || sub >= limit) return Failed(OutOfRange("subroutine", sub, 0, limit - 1));
  return Make(op::kBeginSub, {0, sub, 0, LowByte(length), HighByte(length)});
}

Instruction Encoder::DeleteFirmware() const {
  const auto& k = kVersionKey;
  return Make(op::kDeleteFirmware, {k[0], k[1], k[2], k[3], k[4]});
}

Instruction Encoder::StartFirmware(uint16_t address, uint16_t checksum) const {
  return Make(op::kStartFirmware,
              {LowByte(address), HighByte(address), LowByte(checksum), HighByte(checksum), 0});
}

// The parameters bypass Make and its opcode-table check. This is needed because the CyberMaster
// text does not fit the 8-byte Instruction.
std::vector<uint8_t> Encoder::UnlockFirmware() const {
  std::span<const uint8_t> key = kUnlockKey;
  std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(kCyberMasterUnlockText.data()),
                                kCyberMasterUnlockText.size());
  std::span<const uint8_t> params = brick_ == BrickKind::kRcx ? key : text;
  std::vector<uint8_t> bytes(1 + params.size());
  bytes[0] = op::kUnlock;
  std::copy(params.begin(), params.end(), bytes.begin() + 1);
  return bytes;
}

std::vector<uint8_t> Encoder::Transfer(uint16_t index, std::span<const uint8_t> data) const {
  // The length field is the data size cast to 16 bits.
  auto length = static_cast<uint16_t>(data.size());
  std::vector<uint8_t> bytes(5 + data.size() + 1);
  bytes[0] = op::kTransfer;
  bytes[1] = LowByte(index);
  bytes[2] = HighByte(index);
  bytes[3] = LowByte(length);
  bytes[4] = HighByte(length);
  unsigned sum = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    bytes[5 + i] = data[i];
    sum += data[i];
  }
  // The trailing byte is the sum of the data bytes only, modulo 256. For example, data {1, 2, 255}
  // sums to 258 and gives 0x02. Index and length are not part of this sum.
  bytes.back() = static_cast<uint8_t>(sum);
  return bytes;
}

Instruction Encoder::SetVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kSetVar, v, s, n);
}
Instruction Encoder::SumVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kSumVar, v, s, n);
}
Instruction Encoder::SubVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kSubVar, v, s, n);
}
Instruction Encoder::MulVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kMulVar, v, s, n);
}
Instruction Encoder::DivVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kDivVar, v, s, n);
}
Instruction Encoder::SgnVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kSgnVar, v, s, n);
}
Instruction Encoder::AbsVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kAbsVar, v, s, n);
}
Instruction Encoder::AndVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kAndVar, v, s, n);
}
Instruction Encoder::OrVar(int16_t v, int16_t s, int16_t n) const {
  return Arith(op::kOrVar, v, s, n);
}

Instruction Encoder::StartTask(int16_t task) const {
  return ByteOp(op::kStartTask, task, kTasks[Index(brick_)] - 1, "task");
}
Instruction Encoder::StopTask(int16_t task) const {
  return ByteOp(op::kStopTask, task, kTasks[Index(brick_)] - 1, "task");
}
Instruction Encoder::StopAllTasks() const {
  return Make(op::kStopAllTasks, {});
}
Instruction Encoder::DeleteTask(int16_t task) const {
  return ByteOp(op::kDeleteTask, task, kTasks[Index(brick_)] - 1, "task");
}
Instruction Encoder::DeleteAllTasks() const {
  return Make(op::kDeleteAllTasks, {});
}
Instruction Encoder::DeleteSub(int16_t sub) const {
  return ByteOp(op::kDeleteSub, sub, kSubs[Index(brick_)] - 1, "subroutine");
}
Instruction Encoder::DeleteAllSubs() const {
  return Make(op::kDeleteAllSubs, {});
}
Instruction Encoder::SelectPrgm(int16_t slot) const {
  return ByteOp(op::kSelectProgram, slot, kProgramSlots - 1, "program");
}
Instruction Encoder::GoSub(int16_t sub) const {
  return ByteOp(op::kGoSub, sub, kSubs[Index(brick_)] - 1, "subroutine");
}

Instruction Encoder::Wait(int16_t src, int16_t number) const {
  // The wait time may be a variable, a constant or a random value. Its number is the full 16-bit
  // operand and fits in two bytes.
  if (!OneOf(src, {source::kVariable, source::kConstant, source::kRandom})) {
    return Failed(BadSource(src));
  }
  if (std::string error = CheckOperand(src, number, brick_); !error.empty()) return Failed(error);
  return Make(op::kWait, {src, LowByte(number), HighByte(number)});
}

Instruction Encoder::On(std::string_view list) const {
  return MotorOp(op::kOutput, 0x80, list);
}
Instruction Encoder::Off(std::string_view list) const {
  return MotorOp(op::kOutput, 0x40, list);
}
Instruction Encoder::Float(std::string_view list) const {
  return MotorOp(op::kOutput, 0x00, list);
}
Instruction Encoder::SetFwd(std::string_view list) const {
  return MotorOp(op::kDirection, 0x80, list);
}
Instruction Encoder::SetRwd(std::string_view list) const {
  return MotorOp(op::kDirection, 0x00, list);
}
Instruction Encoder::AlterDir(std::string_view list) const {
  return MotorOp(op::kDirection, 0x40, list);
}

Instruction Encoder::SetPower(std::string_view list, int16_t src, int16_t number) const {
  std::optional<uint8_t> mask = MotorMask(list);
  if (!mask) return Failed("invalid motor list \"" + std::string(list) + "\"");
  if (!OneOf(src, {source::kVariable, source::kConstant, source::kRandom})) {
    return Failed(BadSource(src));
  }
  // The range is checked here directly instead of through CheckOperand. Variables allow 0..31,
  // while constant and random power levels both stop at 7.
  int max = src == source::kVariable ? kVariables - 1 : 7;
  if (number < 0 || number > max) return Failed(OutOfRange("power", number, 0, max));
  return Make(op::kSetPower, {*mask, src, number});
}

Instruction Encoder::Drive(int16_t number0, int16_t number1) const {
  std::optional<uint8_t> d0 = DirectionSpeed(number0), d1 = DirectionSpeed(number1);
  if (!d0 || !d1) return Failed("drive speeds must lie within -7..7");
  // For example, Drive(3, -2) gives d0 = 0x0B and d1 = 0x02, so the byte is 0x2B.
  return Make(op::kDrive, {(*d1 << 4) | *d0});
}

Instruction Encoder::OnWait(std::string_view list, int16_t number, int16_t time) const {
  std::optional<uint8_t> mask = MotorMask(list);
  if (!mask) return Failed("invalid motor list \"" + std::string(list) + "\"");
  std::optional<uint8_t> d = DirectionSpeed(number);
  if (!d) return Failed("drive speeds must lie within -7..7");
  if (time < 0 || time > 255) return Failed(OutOfRange("time", time, 0, 255));
  // The mask fills the high nibble and the speed the low nibble. For example, "01" at speed -3
  // gives 0x33.
  return Make(op::kOnWait, {(*mask << 4) | *d, time});
}

Instruction Encoder::OnWaitDifferent(std::string_view list, int16_t number0, int16_t number1,
                                     int16_t number2, int16_t time) const {
  std::optional<uint8_t> mask = MotorMask(list);
  if (!mask) return Failed("invalid motor list \"" + std::string(list) + "\"");
  std::optional<uint8_t> d0 = DirectionSpeed(number0), d1 = DirectionSpeed(number1),
                         d2 = DirectionSpeed(number2);
  if (!d0 || !d1 || !d2) return Failed("drive speeds must lie within -7..7");
  if (time < 0 || time > 255) return Failed(OutOfRange("time", time, 0, 255));
  // The first byte pairs the mask with number0. The second byte puts number1 in the high nibble
  // and number2 in the low one.
  return Make(op::kOnWaitDifferent, {(*mask << 4) | *d0, (*d1 << 4) | *d2, time});
}

Instruction Encoder::ClearTachoCounter(std::string_view list) const {
  return MotorOp(op::kClearTacho, 0x00, list);
}

Instruction Encoder::SetSensorType(int16_t sensor, int16_t type) const {
  if (sensor < 0 || sensor > 2) return Failed(OutOfRange("sensor", sensor, 0, 2));
  if (type < 0 || type > 4) return Failed(OutOfRange("sensor type", type, 0, 4));
  return Make(op::kSensorType, {sensor, type});
}

Instruction Encoder::SetSensorMode(int16_t sensor, int16_t mode, int16_t slope) const {
  // The RCX allows sensor modes 0..7 and the CyberMaster allows 0..4. Both share one byte with the
  // slope.
  int maxMode = brick_ == BrickKind::kRcx ? 7 : 4;
  if (sensor < 0 || sensor > 2) return Failed(OutOfRange("sensor", sensor, 0, 2));
  if (mode < 0 || mode > maxMode) return Failed(OutOfRange("sensor mode", mode, 0, maxMode));
  if (slope < 0 || slope > 31) return Failed(OutOfRange("slope", slope, 0, 31));
  // The mode occupies bits 5-7 and the slope bits 0-4. For example, mode 4 with slope 10 gives
  // 0x8A.
  return Make(op::kSensorMode, {sensor, (mode << 5) | slope});
}

Instruction Encoder::ClearSensorValue(int16_t sensor) const {
  return ByteOp(op::kClearSensor, sensor, 2, "sensor");
}
Instruction Encoder::ClearTimer(int16_t timer) const {
  return ByteOp(op::kClearTimer, timer, 3, "timer");
}

Instruction Encoder::PlayTone(int16_t frequency, int16_t time) const {
  // Only the lower bound needs a check because an int16 frequency cannot exceed 32767.
  if (frequency < 0) return Failed(OutOfRange("frequency", frequency, 0, 32767));
  if (time < 0 || time > 255) return Failed(OutOfRange("time", time, 0, 255));
  return Make(op::kPlayTone, {LowByte(frequency), HighByte(frequency), time});
}

Instruction Encoder::PlaySystemSound(int16_t sound) const {
  return ByteOp(op::kSystemSound, sound, 5, "system sound");
}

Instruction Encoder::SendPBMessage(int16_t src, int16_t number) const {
  if (!OneOf(src, {source::kVariable, source::kConstant})) return Failed(BadSource(src));
  if (std::string error = CheckOperand(src, number, brick_); !error.empty()) return Failed(error);
  // The number goes out as one byte, so a constant such as 300 passes CheckOperand but then fails
  // in Make.
  return Make(op::kSendMessage, {src, number});
}

Instruction Encoder::ClearPBMessage() const {
  return Make(op::kClearMessage, {});
}

Instruction Encoder::SelectDisplay(int16_t src, int16_t number) const {
  if (!OneOf(src, {source::kVariable, source::kConstant})) return Failed(BadSource(src));
  if (std::string error = CheckOperand(src, number, brick_); !error.empty()) return Failed(error);
  // Unlike SendPBMessage, the display number takes two bytes.
  return Make(op::kDisplay, {src, LowByte(number), HighByte(number)});
}

Instruction Encoder::SetWatch(int16_t hours, int16_t minutes) const {
  if (hours < 0 || hours > 23) return Failed(OutOfRange("hours", hours, 0, 23));
  if (minutes < 0 || minutes > 59) return Failed(OutOfRange("minutes", minutes, 0, 59));
  return Make(op::kSetWatch, {hours, minutes});
}

Instruction Encoder::PBTxPower(int16_t number) const {
  if (number != 0 && number != 1) return Failed(OutOfRange("transmitter power", number, 0, 1));
  // The station's 1 (short range) becomes the brick's 0, and 0 (long range) becomes 1.
  return Make(op::kTxPower, {number == 1 ? 0 : 1});
}

Instruction Encoder::PBTurnOff() const {
  return Make(op::kTurnOff, {});
}

Instruction Encoder::SetPowerDownTime(int16_t minutes) const {
  return ByteOp(op::kPowerDownTime, minutes, 255, "minutes");
}

Instruction Encoder::SetDataLog(int16_t size) const {
  // A non-negative int16 already fits the two-byte field, so only negative sizes need rejecting.
  if (size < 0) return Failed(OutOfRange("datalog size", size, 0, 32767));
  return Make(op::kSetDatalog, {LowByte(size), HighByte(size)});
}

Instruction Encoder::DatalogNext(int16_t src, int16_t number) const {
  // Only sources with a current value can be logged. Watch and sensor value then go through
  // CheckOperand, which for the watch accepts only number 0 and only on the RCX.
  if (!OneOf(src, {source::kVariable, source::kTimer, source::kSensorValue, source::kWatch})) {
    return Failed(BadSource(src));
  }
  if (std::string error = CheckOperand(src, number, brick_); !error.empty()) return Failed(error);
  return Make(op::kDatalogNext, {src, number});
}

Instruction Encoder::SetLoopCounter(int16_t src, int16_t number) const {
  if (!OneOf(src, {source::kVariable, source::kConstant, source::kRandom})) {
    return Failed(BadSource(src));
  }
  if (std::string error = CheckOperand(src, number, brick_); !error.empty()) return Failed(error);
  // The number occupies a single byte here, so any value above 255 fails in Make even for a
  // constant.
  return Make(op::kSetLoop, {src, number});
}

}  // namespace tolle::protocol
