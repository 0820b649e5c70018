// The opcodes a body may hold, for the interpreter, read from the one opcode table.
#pragma once

#include <array>

#include "brick/protocol/opcodes.h"

namespace tolle::sim {

// The row of each instruction a body of `brick` may hold, indexed by byte value (either form
// of the alternating bit); nullptr for bytes that are no instruction there.
using ProgramOpcodeTable = std::array<const protocol::Opcode*, 256>;
const ProgramOpcodeTable& ProgramOpcodes(protocol::BrickKind brick);

}  // namespace tolle::sim
