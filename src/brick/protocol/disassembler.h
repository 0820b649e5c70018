// A one-line text for every instruction or request, read from the opcode table.
//
//   014 setv var 1, const 3
//   016 chkl const 5 >= var 1 -> 029
//
// Branch targets are shown as absolute addresses; a test's relation is the one that makes it
// branch. Golden tests compare these lines, so their form is kept stable.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "brick/protocol/opcodes.h"

namespace tolle::protocol {

// The instruction starting at `code[pc]` without its address. `*length` (when given) receives
// its size in bytes, or 0 when the bytes there are no instruction of the brick (unknown
// opcode, or cut short by the end of `code`).
std::string DumpInstruction(std::span<const uint8_t> code, size_t pc, BrickKind brick,
                            size_t* length = nullptr);

// One line per instruction, each "aaa text" with a three-digit address and a line break. An
// undecodable byte is shown as "aaa ?? xx" and skipped.
std::string Disassemble(std::span<const uint8_t> code, BrickKind brick);

// Source operand text: "var 3", "const -5", "sensor 0", ...
std::string SourceText(int src, int number);

// Bytes as lower-case hex pairs separated by single blanks: "55 ff 00".
std::string HexBytes(std::span<const uint8_t> bytes);

}  // namespace tolle::protocol
