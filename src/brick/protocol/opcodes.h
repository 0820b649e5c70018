// The brick's opcodes: one constant row per opcode.
//
// The same byte values serve as immediate requests (sent in a frame and answered) and as
// program instructions (stored in a task or subroutine body); an instruction is exactly the
// request body. Encoder, frame decoder, disassembler and the simulated brick's VM all read
// these rows, so they cannot drift apart.
//
// Most opcodes exist in a second form with bit 0x08 set (the "toggled" form a host uses for a
// repeated command, see frame.h). Every base opcode has bit 0x08 clear, so looking up
// `byte & ~0x08` finds the row of either form. The reply opcode of a request is the complement
// of the request byte as sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "shared/brick_kind.h"

namespace tolle::protocol {

using tolle::BrickKind;

// How the parameter bytes of an opcode are laid out. "src num8" is a source kind followed by
// a one-byte number; "numLE16" a 16-bit little-endian number; "mask" a motor mask (A 01,
// B 02, C 04).
enum class Layout : uint8_t {
  kNone,             // no parameters
  kByte,             // one byte: task, sub, timer, sensor, sound, slot, minutes, range, message
  kTwoBytes,         // two bytes: watch (h m), sensor type (s t), sensor mode (s mode<<5|slope)
  kWord,             // numLE16
  kMotorState,       // (80 on | 40 off | 00 float) | mask
  kMotorDirection,   // (80 forward | 00 reverse | 40 flip) | mask
  kMotorMask,        // mask
  kSourceByte,       // src num8
  kMaskSourceByte,   // mask src num8
  kSourceWord,       // src numLE16
  kVarSourceWord,    // var src numLE16
  kTone,             // frequencyLE16 duration (1/100 s)
  kKey,              // a fixed 5-byte key
  kUnlockText,       // the CyberMaster's 26-byte unlock text
  kTestNear,         // (rel<<6 | src1) src2 num1LE16 num2 offset8
  kTestFar,          // (rel<<6 | src1) src2 num1LE16 num2 offsetLE16 (signed)
  kJumpNear,         // sign-magnitude offset byte
  kJumpFar,          // sign-magnitude offset: (b0 & 7F) + 128 * b1, sign in bit 7 of b0
  kLoopExitNear,     // offset8
  kLoopExitFar,      // offsetLE16 (unsigned)
  kDrive,            // (dir/speed of motor 1)<<4 | dir/speed of motor 0
  kOnWait,           // (mask<<4 | dir/speed) time (1/10 s)
  kOnWaitDifferent,  // (mask<<4 | dir/speed0) (dir/speed1<<4 | dir/speed2) time
  kBeginDownload,    // 00 numberLE16 lengthLE16
  kTransfer,         // indexLE16 lengthLE16 data[length] dataChecksum
  kFirmwareStart,    // addressLE16 checksumLE16 00
  kUploadDatalog,    // fromLE16 countLE16
};

// Where an opcode may be used.
inline constexpr uint8_t kDirect = 1;   // immediate request, answered by the brick
inline constexpr uint8_t kProgram = 2;  // instruction in a task or subroutine body

// Which bricks know it.
inline constexpr uint8_t kOnRcx = 1;
inline constexpr uint8_t kOnCyberMaster = 2;
inline constexpr uint8_t kOnBoth = kOnRcx | kOnCyberMaster;

// Reply payload lengths (bytes after the reply opcode) that are not a fixed count.
inline constexpr int16_t kNoReply = -1;           // the brick never answers
inline constexpr int16_t kReplyFromRequest = -2;  // computed from the request, see ReplyLength

struct Opcode {
  uint8_t code;               // base byte value (bit 0x08 clear)
  std::string_view mnemonic;  // disassembly name
  uint8_t params;             // parameter bytes after the opcode (Transfer: fixed part only)
  Layout layout;
  uint8_t use;         // kDirect | kProgram
  uint8_t bricks;      // kOnRcx | kOnCyberMaster
  int16_t replyBytes;  // reply payload bytes, or kNoReply / kReplyFromRequest
};

// clang-format off
inline constexpr std::array kOpcodes = {
  // code  mnemonic     params layout                    use                 bricks          reply
  Opcode{0x10, "ping",      0, Layout::kNone,            kDirect,            kOnBoth,         0},  // is the brick alive
  Opcode{0x11, "clrtacho",  1, Layout::kMotorMask,       kDirect | kProgram, kOnCyberMaster,  0},  // clear tacho counters: mask
  Opcode{0x12, "poll",      2, Layout::kSourceByte,      kDirect,            kOnBoth,         2},  // read a value: src num8 -> valueLE16 (signed)
  Opcode{0x13, "pwr",       3, Layout::kMaskSourceByte,  kDirect | kProgram, kOnBoth,         0},  // output power: mask src num8 (src 0,2,4; 0..7)
  Opcode{0x14, "setv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var = value (any source)
  Opcode{0x15, "ver",       5, Layout::kKey,             kDirect,            kOnBoth,         8},  // versions: key 01 03 05 07 0B -> ROM, firmware (BE16 major, minor each)
  Opcode{0x17, "gosub",     1, Layout::kByte,            kProgram,           kOnBoth,         kNoReply},  // call subroutine: sub
  Opcode{0x20, "memmap",    0, Layout::kNone,            kDirect,            kOnRcx,        188},  // memory map: 94 BE16 words
  Opcode{0x20, "memmap",    0, Layout::kNone,            kDirect,            kOnCyberMaster, 20},  // memory map: 10 BE16 words
  Opcode{0x21, "out",       1, Layout::kMotorState,      kDirect | kProgram, kOnBoth,         0},  // on / off (brake) / float
  Opcode{0x22, "watch",     2, Layout::kTwoBytes,        kDirect | kProgram, kOnRcx,          0},  // set watch: hours minutes
  Opcode{0x23, "tone",      3, Layout::kTone,            kDirect | kProgram, kOnBoth,         0},  // play tone: HzLE16 duration8 (1/100 s)
  Opcode{0x24, "sumv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var += value (src 0, 2)
  Opcode{0x25, "begint",    5, Layout::kBeginDownload,   kDirect,            kOnBoth,         1},  // begin task download -> status
  Opcode{0x27, "jmp",       1, Layout::kJumpNear,        kProgram,           kOnBoth,         kNoReply},  // jump, near
  Opcode{0x30, "batt",      0, Layout::kNone,            kDirect,            kOnBoth,         2},  // battery -> millivolts LE16
  Opcode{0x31, "txpwr",     1, Layout::kByte,            kDirect | kProgram, kOnRcx,          0},  // IR range: 0 short, 1 long
  Opcode{0x32, "senstype",  2, Layout::kTwoBytes,        kDirect | kProgram, kOnRcx,          0},  // sensor type: sensor type
  Opcode{0x33, "disp",      3, Layout::kSourceWord,      kDirect | kProgram, kOnRcx,          0},  // display: src numLE16 (src 0, 2)
  Opcode{0x34, "subv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var -= value
  Opcode{0x35, "begins",    5, Layout::kBeginDownload,   kDirect,            kOnBoth,         1},  // begin subroutine download -> status
  Opcode{0x37, "loopexit",  1, Layout::kLoopExitNear,    kProgram,           kOnBoth,         kNoReply},  // decrement loop counter, exit near when < 0
  Opcode{0x40, "deltasks",  0, Layout::kNone,            kDirect | kProgram, kOnBoth,         0},  // delete all tasks
  Opcode{0x41, "drive",     1, Layout::kDrive,           kDirect | kProgram, kOnCyberMaster,  0},  // drive both internal motors
  Opcode{0x42, "sensmode",  2, Layout::kTwoBytes,        kDirect | kProgram, kOnBoth,         0},  // sensor mode: sensor mode<<5|slope
  Opcode{0x43, "wait",      3, Layout::kSourceWord,      kProgram,           kOnBoth,         kNoReply},  // wait: src numLE16 (1/100 s; src 0, 2, 4)
  Opcode{0x44, "divv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var /= value (divisor 0 leaves var)
  Opcode{0x45, "xfer",      4, Layout::kTransfer,        kDirect,            kOnBoth,         1},  // transfer data block -> status
  Opcode{0x50, "stopall",   0, Layout::kNone,            kDirect | kProgram, kOnBoth,         0},  // stop all tasks
  Opcode{0x51, "sound",     1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // system sound 0..5
  Opcode{0x52, "logsize",   2, Layout::kWord,            kDirect | kProgram, kOnRcx,          1},  // set datalog size: nLE16 -> status
  Opcode{0x53, "onwaitdif", 3, Layout::kOnWaitDifferent, kProgram,           kOnCyberMaster,  kNoReply},  // on for a time, speeds per motor
  Opcode{0x54, "mulv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var *= value
  Opcode{0x60, "turnoff",   0, Layout::kNone,            kDirect | kProgram, kOnBoth,         0},  // switch the brick off
  Opcode{0x61, "deltask",   1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // delete task
  Opcode{0x62, "log",       2, Layout::kSourceByte,      kDirect | kProgram, kOnRcx,          1},  // datalog next: src num8 (src 0,1,9,14) -> status
  Opcode{0x64, "sgnv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var = sign(value)
  Opcode{0x65, "delfirm",   5, Layout::kKey,             kDirect,            kOnRcx,          0},  // delete firmware: key 01 03 05 07 0B
  Opcode{0x70, "delsubs",   0, Layout::kNone,            kDirect | kProgram, kOnBoth,         0},  // delete all subroutines
  Opcode{0x71, "start",     1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // start (or restart) task
  Opcode{0x72, "jmpl",      2, Layout::kJumpFar,         kProgram,           kOnBoth,         kNoReply},  // jump, far
  Opcode{0x74, "absv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var = abs(value)
  Opcode{0x75, "startfirm", 5, Layout::kFirmwareStart,   kDirect,            kOnRcx,          1},  // start firmware download -> status
  Opcode{0x81, "stop",      1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // stop task
  Opcode{0x82, "setloop",   2, Layout::kSourceByte,      kProgram,           kOnBoth,         kNoReply},  // push loop counter: src num8 (src 0, 2, 4)
  Opcode{0x84, "andv",      4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var &= value
  Opcode{0x85, "chk",       6, Layout::kTestNear,        kProgram,           kOnBoth,         kNoReply},  // branch when relation holds, near
  Opcode{0x90, "clrmsg",    0, Layout::kNone,            kProgram,           kOnRcx,          kNoReply},  // message = 0
  Opcode{0x91, "prgm",      1, Layout::kByte,            kDirect | kProgram, kOnRcx,          0},  // select program slot 0..4 (stops execution)
  Opcode{0x92, "loopexitl", 2, Layout::kLoopExitFar,     kProgram,           kOnBoth,         kNoReply},  // decrement loop counter, exit far when < 0
  Opcode{0x94, "orv",       4, Layout::kVarSourceWord,   kDirect | kProgram, kOnBoth,         0},  // var |= value
  Opcode{0x95, "chkl",      7, Layout::kTestFar,         kProgram,           kOnBoth,         kNoReply},  // branch when relation holds, far
  Opcode{0xA1, "clrtimer",  1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // timer = 0
  Opcode{0xA4, "uplog",     4, Layout::kUploadDatalog,   kDirect,            kOnRcx,          kReplyFromRequest},  // datalog entries: 3 bytes each
  Opcode{0xA5, "unlock",    5, Layout::kKey,             kDirect,            kOnRcx,         25},  // unlock firmware: "LEGO" AE -> 25-char text
  Opcode{0xA5, "unlock",   26, Layout::kUnlockText,      kDirect,            kOnCyberMaster, 25},  // unlock: 26-char text -> 25-char text
  Opcode{0xB1, "offtime",   1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // power-down minutes (0 = never)
  Opcode{0xB2, "sendmsg",   2, Layout::kSourceByte,      kProgram,           kOnRcx,          kNoReply},  // broadcast message: src num8 (src 0, 2)
  Opcode{0xC1, "delsub",    1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // delete subroutine
  Opcode{0xC2, "onwait",    2, Layout::kOnWait,          kProgram,           kOnCyberMaster,  kNoReply},  // on for a time (1/10 s)
  Opcode{0xD1, "clrsens",   1, Layout::kByte,            kDirect | kProgram, kOnBoth,         0},  // clear sensor value
  Opcode{0xE1, "dir",       1, Layout::kMotorDirection,  kDirect | kProgram, kOnBoth,         0},  // forward / reverse / flip
  Opcode{0xF6, "ret",       0, Layout::kNone,            kProgram,           kOnBoth,         kNoReply},  // return from subroutine
  Opcode{0xF7, "msg",       1, Layout::kByte,            kDirect,            kOnRcx,          kNoReply},  // message from the PC (never answered)
};
// clang-format on

// Base opcode values, named for the encoders and the VM.
namespace op {
inline constexpr uint8_t kPing = 0x10, kClearTacho = 0x11, kPoll = 0x12, kSetPower = 0x13,
                         kSetVar = 0x14, kVersions = 0x15, kGoSub = 0x17, kMemMap = 0x20,
                         kOutput = 0x21, kSetWatch = 0x22, kPlayTone = 0x23, kSumVar = 0x24,
                         kBeginTask = 0x25, kJumpNear = 0x27, kBattery = 0x30, kTxPower = 0x31,
                         kSensorType = 0x32, kDisplay = 0x33, kSubVar = 0x34, kBeginSub = 0x35,
                         kLoopExitNear = 0x37, kDeleteAllTasks = 0x40, kDrive = 0x41,
                         kSensorMode = 0x42, kWait = 0x43, kDivVar = 0x44, kTransfer = 0x45,
                         kStopAllTasks = 0x50, kSystemSound = 0x51, kSetDatalog = 0x52,
                         kOnWaitDifferent = 0x53, kMulVar = 0x54, kTurnOff = 0x60,
                         kDeleteTask = 0x61, kDatalogNext = 0x62, kSgnVar = 0x64,
                         kDeleteFirmware = 0x65, kDeleteAllSubs = 0x70, kStartTask = 0x71,
                         kJumpFar = 0x72, kAbsVar = 0x74, kStartFirmware = 0x75, kStopTask = 0x81,
                         kSetLoop = 0x82, kAndVar = 0x84, kTestNear = 0x85, kClearMessage = 0x90,
                         kSelectProgram = 0x91, kLoopExitFar = 0x92, kOrVar = 0x94, kTestFar = 0x95,
                         kClearTimer = 0xA1, kUploadDatalog = 0xA4, kUnlock = 0xA5,
                         kPowerDownTime = 0xB1, kSendMessage = 0xB2, kDeleteSub = 0xC1,
                         kOnWait = 0xC2, kClearSensor = 0xD1, kDirection = 0xE1, kReturn = 0xF6,
                         kMessage = 0xF7;
}  // namespace op

// The bit that tells a repeated command from its predecessor.
inline constexpr uint8_t kToggleBit = 0x08;

// The opcode of either form of a byte, with the alternating bit clear.
constexpr uint8_t BaseOpcode(uint8_t byte) {
  return static_cast<uint8_t>(byte & ~kToggleBit);
}

// The row for a byte value (either form, toggled or not) on a brick; nullptr for a byte that
// is no opcode of that brick.
const Opcode* FindOpcode(uint8_t byte, BrickKind brick);

// Parameter bytes of the request or instruction whose first bytes are `head` (opcode first).
// For Transfer the count includes the data and its checksum and needs the first 5 bytes;
// nullopt while `head` is too short to tell, or when the opcode is unknown.
std::optional<size_t> ParamCount(std::span<const uint8_t> head, BrickKind brick);

// Data bytes carried by a Transfer request (either form of the alternating bit) whose first
// 5 bytes are in `head`, as its length field says; 0 for any other request or a shorter head.
size_t TransferDataLength(std::span<const uint8_t> head);

// Reply payload length for a complete request (opcode first), or kNoReply.
int32_t ReplyLength(std::span<const uint8_t> request, BrickKind brick);

// The reply opcode for a request byte as sent.
constexpr uint8_t ReplyOpcode(uint8_t sent) {
  return static_cast<uint8_t>(~sent);
}

}  // namespace tolle::protocol
