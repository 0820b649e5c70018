/*
 * Reads each field of an instruction at the place its row's layout gives it. Parameter byte i is
 * bytes_[1 + i], so offsets match the layout comments in opcodes.h. Where one field sits in
 * different places in different layouts, the accessor switches on row_->layout. No accessor checks
 * the length or the layout.
 */
#include "brick/protocol/operands.h"

#include "brick/protocol/wire_values.h"

namespace tolle::protocol {

int16_t Operands::word() const {
  return SignedLe16(params(), 0);
}

uint8_t Operands::source() const {
  switch (row_->layout) {
    case Layout::kMaskSourceByte:
    case Layout::kVarSourceWord:
      return byte(1);
    case Layout::kTestNear:
    case Layout::kTestFar:
      // The top two bits of the first byte hold the relation, so the source is the low six bits.
      return byte(0) & 0x3F;
    default:
      return byte(0);
  }
}

int16_t Operands::number() const {
  switch (row_->layout) {
    case Layout::kSourceByte:
      // An 8-bit number reads unsigned, so 0xFF gives 255, not -1.
      return byte(1);
    case Layout::kMaskSourceByte:
      return byte(2);
    case Layout::kSourceWord:
      return SignedLe16(params(), 1);
    default:  // kVarSourceWord and the tests
      // In tests num1 follows the (rel|src1) byte and the src2 byte, so it starts at parameter
      // offset 2.
      return SignedLe16(params(), 2);
  }
}

uint8_t Operands::variable() const {
  return byte(0);
}

uint8_t Operands::relation() const {
  return byte(0) >> 6;
}

uint8_t Operands::source2() const {
  return byte(1);
}

int16_t Operands::number2() const {
  return byte(4);
}

// Offsets count from the first offset byte: forward only in the near test and both loop
// exits, signed in the far test, sign and magnitude (sign in bit 7) in the jumps.
int Operands::Target(int at) const {
  switch (row_->layout) {
    case Layout::kTestNear:
      // The near test's offset byte is parameter 5, which sits at at + 6, and the target counts
      // from there.
      return at + 6 + byte(5);
    case Layout::kTestFar:
      return at + 6 + SignedLe16(params(), 5);
    case Layout::kLoopExitNear:
      return at + 1 + byte(0);
    case Layout::kLoopExitFar:
      return at + 1 + Le16(params(), 0);
    default: {  // kJumpNear, kJumpFar
      int magnitude = byte(0) & 0x7F;
      if (row_->layout == Layout::kJumpFar) magnitude += 128 * byte(1);
      // Example: jmp 83 at 10 goes to 11 - 3 = 8, and jmpl 05 02 at 20 goes to 21 + 5 + 256 = 282.
      return (byte(0) & 0x80) != 0 ? at + 1 - magnitude : at + 1 + magnitude;
    }
  }
}

uint8_t Operands::motors() const {
  switch (row_->layout) {
    case Layout::kOnWait:
    case Layout::kOnWaitDifferent:
      // The on-wait layouts put the mask in the high nibble of the first byte.
      return (byte(0) >> 4) & 0x07;
    default:
      return byte(0) & 0x07;
  }
}

uint8_t Operands::motorCode() const {
  return byte(0) & 0xC0;
}

uint8_t Operands::speed(size_t i) const {
  // Drive puts motor 1 in the high nibble of byte 0. Other layouts take nibble 0 from byte 0 and
  // nibbles 1 and 2 from byte 1.
  if (row_->layout == Layout::kDrive && i == 1) return byte(0) >> 4;
  if (i == 0) return byte(0) & 0x0F;
  return i == 1 ? byte(1) >> 4 : byte(1) & 0x0F;
}

uint8_t Operands::time() const {
  // In kOnWaitDifferent two speed bytes come before the time. In kTone the duration follows the
  // 16-bit frequency. So both read byte 2.
  return row_->layout == Layout::kOnWait ? byte(1) : byte(2);
}

uint16_t Operands::frequency() const {
  return Le16(params(), 0);
}

uint16_t Operands::body() const {
  return Le16(params(), 1);
}

uint16_t Operands::length() const {
  // Begin download has a 00 byte and the 16-bit number before its length. Transfer has only the
  // 16-bit index before it.
  return Le16(params(), row_->layout == Layout::kBeginDownload ? 3 : 2);
}

uint16_t Operands::index() const {
  return Le16(params(), 0);
}

std::span<const uint8_t> Operands::data() const {
  // The data follows the 4 fixed bytes, and its checksum byte follows the data.
  return params().subspan(4, length());
}

uint8_t Operands::dataChecksum() const {
  return byte(4 + length());
}

uint16_t Operands::address() const {
  return Le16(params(), 0);
}

uint16_t Operands::checksum() const {
  return Le16(params(), 2);
}

uint16_t Operands::from() const {
  return Le16(params(), 0);
}

uint16_t Operands::count() const {
  return Le16(params(), 2);
}

}  // namespace tolle::protocol
