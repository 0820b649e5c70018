/*
 * Turns brick bytecode into one-line texts. DumpInstruction looks up the opcode row for the byte
 * at `pc`, asks ParamCount how many parameter bytes follow, and passes exactly those bytes to
 * OperandText. OperandText chooses the operand format from the row's layout and reads the fields
 * through the Operands accessors. Disassemble walks a whole body with DumpInstruction, puts a
 * three-digit address before each line and moves on by the reported length. The small helpers
 * format motor masks, speeds, hex bytes and addresses the same way for every layout.
 */
#include "brick/protocol/disassembler.h"

#include <cstdio>

#include "brick/protocol/operands.h"
#include "brick/protocol/wire_values.h"

namespace tolle::protocol {
namespace {

// Indexed by the source code. SourceText falls back to "source<n>" for any code outside these 17
// names, so source 17 with number 5 reads "source17 5".
constexpr std::string_view kSourceNames[] = {
    "var",        "timer",    "const",   "motor",   "random",   "tacho",
    "tachospeed", "current",  "program", "sensor",  "senstype", "sensmode",
    "sensraw",    "sensbool", "watch",   "message", "agc"};

// The brick's test relations (branch when it holds), by code.
constexpr std::string_view kRelations[] = {"<=", ">=", "<>", "=="};

// Joins texts by appending (no temporaries built from a literal on the left).
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  // The fold below expands to ((text += p1) += p2) ..., appending each part in order to the one
  // string. With no parts it answers the empty text.
  std::string text;
  (text += ... += parts);
  return text;
}

// Bits 0..2 of the mask stand for outputs A..C, and higher bits are ignored. Mask 5 gives "AC"; a
// mask with none of these bits gives "-".
std::string Motors(uint8_t mask) {
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if (mask & (1 << i)) text += static_cast<char>('A' + i);
  }
  return text.empty() ? "-" : text;
}

std::string Hex(uint8_t b) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02x", b);
  return buf;
}

// Pads to at least three digits, so 7 becomes "007", which keeps the golden lines aligned. Larger
// addresses print all their digits.
std::string Address(long a) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03ld", a);
  return buf;
}

// Bit 3 gives the sign and bits 0..2 the magnitude. Nibble 0xB gives "+3"; nibble 3 gives "-3".
std::string Speed(uint8_t nibble) {
  int v = nibble & 7;
  return Cat((nibble & 8) ? "+" : "-", std::to_string(v));
}

// Operand text of the instruction `in` at `pc`.
std::string OperandText(const Operands& in, size_t pc) {
  using std::to_string;
  // Target is given the instruction's own address, so the shown target is absolute.
  const auto at = static_cast<int>(pc);
  switch (in.row().layout) {
    case Layout::kNone:
      return {};
    case Layout::kByte:
      return to_string(in.byte(0));
    case Layout::kTwoBytes:
      // Sensor mode packs the mode into the top three bits of the second byte and the slope into
      // the low five. 0x8A gives "mode 4 slope 10".
      if (in.opcode() == op::kSensorMode) {
        return Cat(to_string(in.byte(0)), ", mode ", to_string(in.byte(1) >> 5), " slope ",
                   to_string(in.byte(1) & 0x1F));
      }
      return Cat(to_string(in.byte(0)), ", ", to_string(in.byte(1)));
    case Layout::kWord:
      return to_string(in.word());
    case Layout::kMotorState: {
      const uint8_t code = in.motorCode();
      // Bit 7 is tested before bit 6, so a code with both bits set reads "on"; a code with neither
      // reads "float".
      std::string_view state = (code & 0x80) ? "on" : (code & 0x40) ? "off" : "float";
      return Cat(state, " ", Motors(in.motors()));
    }
    case Layout::kMotorDirection: {
      const uint8_t code = in.motorCode();
      std::string_view dir = (code & 0x80) ? "fwd" : (code & 0x40) ? "flip" : "rev";
      return Cat(dir, " ", Motors(in.motors()));
    }
    case Layout::kMotorMask:
      return Motors(in.motors());
    case Layout::kSourceByte:
    case Layout::kSourceWord:
      return SourceText(in.source(), in.number());
    case Layout::kMaskSourceByte:
      return Cat(Motors(in.motors()), ", ", SourceText(in.source(), in.number()));
    case Layout::kVarSourceWord:
      return Cat("var ", to_string(in.variable()), ", ", SourceText(in.source(), in.number()));
    case Layout::kTone:
      return Cat(to_string(in.frequency()), " Hz, ", to_string(in.time()));
    case Layout::kKey:
    case Layout::kUnlockText:
      return HexBytes(in.params());
    case Layout::kTestNear:
    case Layout::kTestFar:
      // The relation text is the one under which the brick branches, as the header promises.
      return Cat(SourceText(in.source(), in.number()), " ", kRelations[in.relation()], " ",
                 SourceText(in.source2(), in.number2()), " -> ", Address(in.Target(at)));
    case Layout::kJumpNear:
    case Layout::kJumpFar:
    case Layout::kLoopExitNear:
    case Layout::kLoopExitFar:
      return Cat("-> ", Address(in.Target(at)));
    case Layout::kDrive:
      return Cat(Speed(in.speed(0)), " ", Speed(in.speed(1)));
    case Layout::kOnWait:
      return Cat(Motors(in.motors()), " ", Speed(in.speed(0)), ", ", to_string(in.time()));
    case Layout::kOnWaitDifferent:
      return Cat(Motors(in.motors()), " ", Speed(in.speed(0)), " ", Speed(in.speed(1)), " ",
                 Speed(in.speed(2)), ", ", to_string(in.time()));
    case Layout::kBeginDownload:
      return Cat(to_string(in.body()), ", ", to_string(in.length()), " bytes");
    case Layout::kTransfer:
      return Cat("block ", to_string(in.index()), ", ", to_string(in.length()), " bytes");
    case Layout::kFirmwareStart:
      return Cat("0x", Hex(HighByte(in.address())), Hex(LowByte(in.address())), ", checksum 0x",
                 Hex(HighByte(in.checksum())), Hex(LowByte(in.checksum())));
    case Layout::kUploadDatalog:
      return Cat("from ", to_string(in.from()), ", ", to_string(in.count()));
  }
  // Reached only for a layout value none of the cases above names; it answers no operand text.
  return {};
}

}  // namespace

// The reserve allows two digits plus one separator per byte. {0x55, 0xFF} gives "55 ff".
std::string HexBytes(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

std::string SourceText(int src, int number) {
  std::string name = src >= 0 && src < static_cast<int>(std::size(kSourceNames))
                         ? std::string(kSourceNames[src])
                         : Cat("source", std::to_string(src));
  return Cat(name, " ", std::to_string(number));
}

// *length is zeroed first, so every early return reports "no instruction here".
std::string DumpInstruction(std::span<const uint8_t> code, size_t pc, BrickKind brick,
                            size_t* length) {
  if (length) *length = 0;
  if (pc >= code.size()) return "??";
  const Opcode* row = FindOpcode(code[pc], brick);
  std::optional<size_t> params = ParamCount(code.subspan(pc), brick);
  if (row == nullptr || !params || pc + 1 + *params > code.size()) return Cat("?? ", Hex(code[pc]));
  if (length) *length = 1 + *params;
  std::string text(row->mnemonic);
  // When the byte at `pc` differs from the row's own code, the apostrophe marks the toggled form.
  if (code[pc] != row->code) text += "'";  // the toggled form
  std::string operands = OperandText(Operands(*row, code.subspan(pc, 1 + *params)), pc);
  if (!operands.empty()) text += Cat(" ", operands);
  return text;
}

std::string Disassemble(std::span<const uint8_t> code, BrickKind brick) {
  std::string out;
  size_t pc = 0;
  while (pc < code.size()) {
    size_t length = 0;
    std::string line = DumpInstruction(code, pc, brick, &length);
    out += Cat(Address(static_cast<long>(pc)), " ", line, "\n");
    // A length of 0 still advances by one byte, so undecodable bytes never stall the walk.
    pc += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace tolle::protocol
