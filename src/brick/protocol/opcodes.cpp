/*
 * Maps a byte as sent to its opcode row and derives the lengths a framer needs from that row.
 * BuildIndex runs at compile time over kOpcodes, making one 256-entry table per brick that points
 * both forms of each byte at a row index. FindOpcode reads these tables, and ParamCount and
 * ReplyLength take sizes from its row, reading the request itself only for Transfer and the
 * datalog upload.
 */
#include "brick/protocol/opcodes.h"

#include "brick/protocol/wire_values.h"

namespace tolle::protocol {
namespace {

// Row index per byte value and brick, built once at compile time from kOpcodes.
using OpcodeIndex = std::array<int16_t, 256>;

constexpr OpcodeIndex BuildIndex(uint8_t brickBit) {
  OpcodeIndex index{};
  // The value -1 marks a byte that no row claims for this brick, and FindOpcode answers nullptr
  // for it.
  index.fill(-1);
  for (size_t i = 0; i < kOpcodes.size(); ++i) {
    if ((kOpcodes[i].bricks & brickBit) == 0) continue;
    index[kOpcodes[i].code] = static_cast<int16_t>(i);
    index[kOpcodes[i].code | kToggleBit] = static_cast<int16_t>(i);
  }
  return index;
}

constexpr OpcodeIndex kRcxIndex = BuildIndex(kOnRcx);
constexpr OpcodeIndex kCyberMasterIndex = BuildIndex(kOnCyberMaster);

constexpr bool BaseCodesHaveToggleBitClear() {
  for (const Opcode& row : kOpcodes) {
    if ((row.code & kToggleBit) != 0) return false;
  }
  return true;
}
static_assert(BaseCodesHaveToggleBitClear(), "a base opcode must leave room for its toggled form");

}  // namespace

const Opcode* FindOpcode(uint8_t byte, BrickKind brick) {
  // Any brick kind other than kRcx reads the CyberMaster table.
  const OpcodeIndex& index = brick == BrickKind::kRcx ? kRcxIndex : kCyberMasterIndex;
  int16_t row = index[byte];
  return row < 0 ? nullptr : &kOpcodes[static_cast<size_t>(row)];
}

std::optional<size_t> ParamCount(std::span<const uint8_t> head, BrickKind brick) {
  if (head.empty()) return std::nullopt;
  const Opcode* row = FindOpcode(head[0], brick);
  if (row == nullptr) return std::nullopt;
  if (row->layout != Layout::kTransfer) return row->params;
  if (head.size() < 5) return std::nullopt;
  // Example: the head 45 00 00 03 00 gives 4 fixed bytes, 3 data bytes and 1 checksum byte, which
  // is 8.
  return size_t{4} + TransferDataLength(head) + 1;
}

size_t TransferDataLength(std::span<const uint8_t> head) {
  if (head.size() < 5 || BaseOpcode(head[0]) != op::kTransfer) return 0;
  return Le16(head, 3);
}

int32_t ReplyLength(std::span<const uint8_t> request, BrickKind brick) {
  if (request.empty()) return kNoReply;
  const Opcode* row = FindOpcode(request[0], brick);
  if (row == nullptr) return kNoReply;
  if (row->replyBytes != kReplyFromRequest) return row->replyBytes;
  if (request.size() < 5) return kNoReply;
  // Example: a count of 5 in bytes 3 and 4 asks for 5 entries of 3 bytes each, which is 15 bytes.
  return 3 * static_cast<int32_t>(Le16(request, 3));
}

}  // namespace tolle::protocol
