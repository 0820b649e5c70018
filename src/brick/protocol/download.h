// Download sequences: the requests (payloads, opcode first, untoggled) that put a program body
// or a firmware image on the brick. The link sends them in order, each answered by a status
// byte (0 = ok), applying the alternating bit of repeated commands as for any request.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brick/protocol/assembler.h"
#include "brick/protocol/instructions.h"

namespace tolle::protocol {

// Bytes per block of a program body: what real bricks are known to take.
inline constexpr size_t kDefaultProgramChunk = 20;
// Bytes per block of a firmware image.
inline constexpr size_t kDefaultFirmwareBlock = 200;

struct Requests {
  std::vector<std::vector<uint8_t>> requests;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Splits `data` into Transfer requests of at most `chunk` bytes: indexes 1, 2, ... with the
// last block carrying index 0 (a single block therefore has index 0). No blocks for no data.
Requests TransferBlocks(const Encoder& encoder, std::span<const uint8_t> data, size_t chunk);

// Begin task/subroutine with the body's length, then its blocks. The body goes into the
// brick's current program slot.
Requests ProgramDownload(const Encoder& encoder, Assembler::BodyKind kind, int16_t number,
                         std::span<const uint8_t> body, size_t chunk = kDefaultProgramChunk);

}  // namespace tolle::protocol
