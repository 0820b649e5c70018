/*
 * Builds, once per brick kind, a 256-entry table of instruction lengths from the shared opcode
 * table. Each byte whose row is marked usable in a program gets one plus its parameter count, and
 * every other byte stays 0.
 */
#include "brick/sim/instruction_length.h"

namespace tolle::sim {
namespace {

LengthTable Build(protocol::BrickKind brick) {
  LengthTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    const protocol::Opcode* row = protocol::FindOpcode(static_cast<uint8_t>(byte), brick);
    if (row != nullptr && (row->use & protocol::kProgram) != 0) {
      table[static_cast<size_t>(byte)] = static_cast<uint8_t>(1 + row->params);
    }
  }
  return table;
}

}  // namespace

const LengthTable& InstructionLengths(protocol::BrickKind brick) {
  static const LengthTable kRcx = Build(protocol::BrickKind::kRcx);
  static const LengthTable kCyberMaster = Build(protocol::BrickKind::kCyberMaster);
  // Each table is a function-local static built on first use, and any kind other than kRcx gets
  // the CyberMaster table.
  return brick == protocol::BrickKind::kRcx ? kRcx : kCyberMaster;
}

}  // namespace tolle::sim
