/*
 * Builds the ordered request payloads of a program download. ProgramDownload checks that the body
 * fits a 16-bit length and encodes the begin request. It then lets TransferBlocks split the body
 * and puts the begin request in front. On any error the answer carries no requests.
 */
#include "brick/protocol/download.h"

#include "brick/protocol/frame.h"

namespace tolle::protocol {

Requests TransferBlocks(const Encoder& encoder, std::span<const uint8_t> data, size_t chunk) {
  Requests out;
  if (chunk == 0 || chunk > kMaxTransferLength) {
    out.error = "block size " + std::to_string(chunk) + " is outside 1.." +
                std::to_string(kMaxTransferLength);
    return out;
  }
  // Ceiling division: 45 bytes in chunks of 20 give 3 blocks of 20, 20 and 5, with indexes 1, 2
  // and 0. Empty data gives no blocks.
  size_t blocks = (data.size() + chunk - 1) / chunk;
  // Block indexes are 16-bit.
  if (blocks > 0xFFFF) {
    out.error = "too many blocks";
    return out;
  }
  for (size_t i = 0; i < blocks; ++i) {
    size_t at = i * chunk;
    size_t n = std::min(chunk, data.size() - at);
    uint16_t index = i + 1 == blocks ? 0 : static_cast<uint16_t>(i + 1);
    out.requests.push_back(encoder.Transfer(index, data.subspan(at, n)));
  }
  return out;
}

Requests ProgramDownload(const Encoder& encoder, Assembler::BodyKind kind, int16_t number,
                         std::span<const uint8_t> body, size_t chunk) {
  Requests out;
  if (body.size() > 0xFFFF) {
    out.error = "body too long";
    return out;
  }
  auto length = static_cast<uint16_t>(body.size());
  Instruction begin = kind == Assembler::BodyKind::kTask ? encoder.BeginTask(number, length)
                                                         : encoder.BeginSub(number, length);
  if (!begin.ok()) {
    out.error = begin.error;
    return out;
  }
  // The TransferBlocks answer replaces `out` whole; the begin request is put in front only on
  // success.
  out = TransferBlocks(encoder, body, chunk);
  if (!out.ok()) return out;
  out.requests.insert(out.requests.begin(), begin.ToVector());
  return out;
}

}  // namespace tolle::protocol
