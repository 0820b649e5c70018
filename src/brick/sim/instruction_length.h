// Instruction lengths for the interpreter, read from the one opcode table.
#pragma once

#include <array>
#include <cstdint>

#include "brick/protocol/opcodes.h"

namespace tolle::sim {

// Length in bytes (opcode included) of each instruction a body of `brick` may hold, indexed
// by byte value (either form of the toggle bit); 0 for bytes that are no instruction there.
using LengthTable = std::array<uint8_t, 256>;
const LengthTable& InstructionLengths(protocol::BrickKind brick);

}  // namespace tolle::sim
