#include "brick/protocol/disassembler.h"

#include <cstdio>

#include "brick/protocol/wire_values.h"

namespace tolle::protocol {
namespace {

constexpr std::string_view kSourceNames[] = {
    "var",        "timer",    "const",   "motor",   "random",   "tacho",
    "tachospeed", "current",  "program", "sensor",  "senstype", "sensmode",
    "sensraw",    "sensbool", "watch",   "message", "agc"};

// The brick's test relations (branch when it holds), by code.
constexpr std::string_view kRelations[] = {"<=", ">=", "<>", "=="};

// Joins texts by appending (no temporaries built from a literal on the left).
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string text;
  (text += ... += parts);
  return text;
}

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

std::string Address(long a) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03ld", a);
  return buf;
}

std::string Speed(uint8_t nibble) {
  int v = nibble & 7;
  return Cat((nibble & 8) ? "+" : "-", std::to_string(v));
}

// Operand text of an instruction at `pc` whose parameter bytes are `p` (opcode excluded).
std::string Operands(const Opcode& row, std::span<const uint8_t> p, size_t pc) {
  using std::to_string;
  switch (row.layout) {
    case Layout::kNone:
      return {};
    case Layout::kByte:
      return to_string(p[0]);
    case Layout::kTwoBytes:
      if (row.code == op::kSensorMode) {
        return Cat(to_string(p[0]), ", mode ", to_string(p[1] >> 5), " slope ",
                   to_string(p[1] & 0x1F));
      }
      return Cat(to_string(p[0]), ", ", to_string(p[1]));
    case Layout::kWord:
      return to_string(SignedLe16(p, 0));
    case Layout::kMotorState: {
      std::string_view state = (p[0] & 0x80) ? "on" : (p[0] & 0x40) ? "off" : "float";
      return Cat(state, " ", Motors(p[0] & 7));
    }
    case Layout::kMotorDirection: {
      std::string_view dir = (p[0] & 0x80) ? "fwd" : (p[0] & 0x40) ? "flip" : "rev";
      return Cat(dir, " ", Motors(p[0] & 7));
    }
    case Layout::kMotorMask:
      return Motors(p[0] & 7);
    case Layout::kSourceByte:
      return SourceText(p[0], p[1]);
    case Layout::kMaskSourceByte:
      return Cat(Motors(p[0] & 7), ", ", SourceText(p[1], p[2]));
    case Layout::kSourceWord:
      return SourceText(p[0], SignedLe16(p, 1));
    case Layout::kVarSourceWord:
      return Cat("var ", to_string(p[0]), ", ", SourceText(p[1], SignedLe16(p, 2)));
    case Layout::kTone:
      return Cat(to_string(Le16(p, 0)), " Hz, ", to_string(p[2]));
    case Layout::kKey:
    case Layout::kUnlockText: {
      return HexBytes(p.first(row.params));
    }
    case Layout::kTestNear:
    case Layout::kTestFar: {
      long offset = row.layout == Layout::kTestNear ? p[5] : SignedLe16(p, 5);
      return Cat(SourceText(p[0] & 0x3F, SignedLe16(p, 2)), " ", kRelations[p[0] >> 6], " ",
                 SourceText(p[1], p[4]), " -> ", Address(static_cast<long>(pc) + 6 + offset));
    }
    case Layout::kJumpNear:
    case Layout::kJumpFar: {
      long magnitude = p[0] & 0x7F;
      if (row.layout == Layout::kJumpFar) magnitude += 128L * p[1];
      long offset = (p[0] & 0x80) ? -magnitude : magnitude;
      return Cat("-> ", Address(static_cast<long>(pc) + 1 + offset));
    }
    case Layout::kLoopExitNear:
    case Layout::kLoopExitFar: {
      long offset = row.layout == Layout::kLoopExitNear ? p[0] : Le16(p, 0);
      return Cat("-> ", Address(static_cast<long>(pc) + 1 + offset));
    }
    case Layout::kDrive:
      return Cat(Speed(p[0] & 0xF), " ", Speed(p[0] >> 4));
    case Layout::kOnWait:
      return Cat(Motors(p[0] >> 4), " ", Speed(p[0] & 0xF), ", ", to_string(p[1]));
    case Layout::kOnWaitDifferent:
      return Cat(Motors(p[0] >> 4), " ", Speed(p[0] & 0xF), " ", Speed(p[1] >> 4), " ",
                 Speed(p[1] & 0xF), ", ", to_string(p[2]));
    case Layout::kBeginDownload:
      return Cat(to_string(Le16(p, 1)), ", ", to_string(Le16(p, 3)), " bytes");
    case Layout::kTransfer:
      return Cat("block ", to_string(Le16(p, 0)), ", ", to_string(Le16(p, 2)),
                 " bytes");
    case Layout::kFirmwareStart:
      return Cat("0x", Hex(p[1]), Hex(p[0]), ", checksum 0x", Hex(p[3]), Hex(p[2]));
    case Layout::kUploadDatalog:
      return Cat("from ", to_string(Le16(p, 0)), ", ", to_string(Le16(p, 2)));
  }
  return {};
}

}  // namespace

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

std::string DumpInstruction(std::span<const uint8_t> code, size_t pc, BrickKind brick,
                            size_t* length) {
  if (length) *length = 0;
  if (pc >= code.size()) return "??";
  const Opcode* row = FindOpcode(code[pc], brick);
  std::optional<size_t> params = ParamCount(code.subspan(pc), brick);
  if (row == nullptr || !params || pc + 1 + *params > code.size()) return Cat("?? ", Hex(code[pc]));
  if (length) *length = 1 + *params;
  std::string text(row->mnemonic);
  if (code[pc] != row->code) text += "'";  // the toggled form
  std::string operands = Operands(*row, code.subspan(pc + 1, *params), pc);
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
    pc += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace tolle::protocol
