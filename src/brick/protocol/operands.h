// Operands: the fields of one instruction or request, read by what they mean.
//
// The parameter bytes of an opcode are laid out as its row says (Layout); this view knows
// each layout once, so the simulated brick's request handler, its VM and the disassembler
// read the same field the same way. It checks nothing: the bytes must hold a whole
// instruction of the row's opcode (FindOpcode and ParamCount tell), and a field is only asked
// of a layout that has it (each accessor names the layouts it serves).
#pragma once

#include <cstdint>
#include <span>

#include "brick/protocol/opcodes.h"

namespace tolle::protocol {

class Operands {
 public:
  // `bytes` starts with the opcode byte (either form of the alternating bit).
  Operands(const Opcode& row, std::span<const uint8_t> bytes) : row_(&row), bytes_(bytes) {}

  const Opcode& row() const { return *row_; }
  // The base opcode (alternating bit clear).
  uint8_t opcode() const { return row_->code; }
  // The parameter bytes (opcode excluded): kKey, kUnlockText, and every layout as raw bytes.
  std::span<const uint8_t> params() const { return bytes_.subspan(1); }
  // Parameter byte i: kByte (0), kTwoBytes (0 and 1).
  uint8_t byte(size_t i) const { return bytes_[1 + i]; }
  // kWord: the signed word.
  int16_t word() const;

  // The source operand: kSourceByte, kMaskSourceByte, kSourceWord, kVarSourceWord, and the
  // first operand of a test (kTestNear, kTestFar). An 8-bit number reads 0..255.
  uint8_t source() const;
  int16_t number() const;
  // kVarSourceWord: the variable it changes.
  uint8_t variable() const;

  // Tests: the brick's relation (0 <=, 1 >=, 2 <>, 3 ==) and the second operand (8-bit).
  uint8_t relation() const;
  uint8_t source2() const;
  int16_t number2() const;
  // Branches (tests, jumps, loop exits): the address they go to, for the instruction at `at`.
  int Target(int at) const;

  // Outputs A 01, B 02, C 04: kMotorState, kMotorDirection, kMotorMask, kMaskSourceByte,
  // kOnWait, kOnWaitDifferent.
  uint8_t motors() const;
  // kMotorState: 80 on, 40 off, 00 float; kMotorDirection: 80 forward, 00 reverse, 40 flip.
  uint8_t motorCode() const;
  // CyberMaster direction-and-speed nibble i: kDrive (0 motor A, 1 motor B), kOnWait (0),
  // kOnWaitDifferent (0..2 for motors A..C).
  uint8_t speed(size_t i) const;
  // kOnWait, kOnWaitDifferent: tenths of a second; kTone: hundredths.
  uint8_t time() const;
  // kTone: Hz.
  uint16_t frequency() const;

  // kBeginDownload: the task or subroutine and the body's length.
  uint16_t body() const;
  // kBeginDownload, kTransfer: bytes of the body or of this block's data.
  uint16_t length() const;
  // kTransfer: block index, its data and the data's checksum.
  uint16_t index() const;
  std::span<const uint8_t> data() const;
  uint8_t dataChecksum() const;
  // kFirmwareStart: the image's entry address and checksum.
  uint16_t address() const;
  uint16_t checksum() const;
  // kUploadDatalog: first entry and number of entries.
  uint16_t from() const;
  uint16_t count() const;

 private:
  const Opcode* row_;
  std::span<const uint8_t> bytes_;
};

}  // namespace tolle::protocol
