/*
 * Builds, once per brick kind, a 256-entry table pointing to the opcode-table row of each byte
 * usable in a program, with nullptr elsewhere. The tables are function-local statics, and any kind
 * other than kRcx gets the CyberMaster table.
 */
#include "brick/sim/program_opcodes.h"

namespace tolle::sim {
namespace {

ProgramOpcodeTable Build(protocol::BrickKind brick) {
  ProgramOpcodeTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    const protocol::Opcode* row = protocol::FindOpcode(static_cast<uint8_t>(byte), brick);
    if (row != nullptr && (row->use & protocol::kProgram) != 0) {
      table[static_cast<size_t>(byte)] = row;
    }
  }
  return table;
}

}  // namespace

const ProgramOpcodeTable& ProgramOpcodes(protocol::BrickKind brick) {
  static const ProgramOpcodeTable kRcx = Build(protocol::BrickKind::kRcx);
  static const ProgramOpcodeTable kCyberMaster = Build(protocol::BrickKind::kCyberMaster);
  return brick == protocol::BrickKind::kRcx ? kRcx : kCyberMaster;
}

}  // namespace tolle::sim
