// Frames on the wire between host and brick.
//
//   header | b0 ~b0 | b1 ~b1 | ... | bn ~bn | S ~S
//
// The header is 55 FF 00 for the RCX (both directions) and FE 00 00 FF for the CyberMaster
// (our simulated CyberMaster answers with the same four bytes). b0 is the opcode (a reply's
// opcode is the complement of the request byte as sent), b1..bn its parameters; every byte is
// followed by its complement and S is the sum of b0..bn modulo 256. There is no length field:
// a request's length follows from its opcode, a reply's from the request it answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "brick/protocol/opcodes.h"

namespace tolle::protocol {

// The largest Transfer data block a decoder accepts. Program chunks are 20 bytes and firmware
// blocks a few hundred; a larger length field is taken for noise, so a bogus length cannot
// make the decoder swallow a long stretch of the stream.
inline constexpr size_t kMaxTransferLength = 4096;

std::span<const uint8_t> FrameHeader(BrickKind brick);

// Sum of the payload bytes modulo 256.
uint8_t Checksum(std::span<const uint8_t> payload);

// Appends one frame carrying `payload` (opcode first) to `out`.
void AppendFrame(std::vector<uint8_t>& out, BrickKind brick, std::span<const uint8_t> payload);
std::vector<uint8_t> EncodeFrame(BrickKind brick, std::span<const uint8_t> payload);

// The brick's answer to a request whose opcode was sent as `sentOpcode`.
std::vector<uint8_t> EncodeReply(BrickKind brick, uint8_t sentOpcode,
                                 std::span<const uint8_t> data);

// The alternating bit of repeated commands, host side: a new message whose opcode equals the
// opcode byte last sent goes out with bit 0x08 flipped, and the flipped byte becomes the last
// sent, so a run of identical commands alternates op, op^08, op, ... A retry of the same
// message re-sends its bytes unchanged and does not come through here.
class CommandToggle {
 public:
  // The opcode byte to send for a new message with base opcode `opcode`.
  uint8_t Next(uint8_t opcode);
  // Forget the last byte (e.g. after the link was re-opened).
  void Reset() { hasLast_ = false; }

 private:
  uint8_t last_ = 0;
  bool hasLast_ = false;
};

enum class FrameError : uint8_t {
  kNone,
  kBadComplement,  // a byte was not followed by its complement
  kBadChecksum,    // complements fine, checksum wrong
  kUnknownOpcode,  // request opcode not known to this brick (its length cannot be told)
  kTooLong,        // Transfer length field over kMaxTransferLength
  kTruncated,      // the input ended inside a frame
};
std::string_view FrameErrorText(FrameError error);

// One result of decoding: a frame's payload (opcode first, checksum removed), or an error.
struct DecodedFrame {
  FrameError error = FrameError::kNone;
  std::vector<uint8_t> payload;
  bool ok() const { return error == FrameError::kNone; }
};

// A streaming decoder. Bytes may arrive in any pieces. Noise between frames is skipped; when a
// frame turns out broken, the error is reported and the search for a header starts again at
// the byte after the broken frame's first byte, so a good frame that follows a truncated one
// (or hides inside noise that looked like a frame start) is still found.
//
// A request decoder (the brick's side) requires the full header and takes each request's
// length from the opcode table. A reply decoder (the host's side) accepts a reply only after
// ExpectReply; it finds the reply by the last header byte followed by the expected reply
// opcode (either form of the alternating bit), so a reply with a clipped header is still
// read, and the host's own echoed request is passed over.
class FrameDecoder {
 public:
  enum class Direction : uint8_t { kRequests, kReplies };

  FrameDecoder(BrickKind brick, Direction direction);

  // Reply side: the next reply answers a request sent with opcode byte `sentOpcode` and carries
  // `length` data bytes; with `mayBeEmpty` an answer without data is accepted as well (an
  // upload from outside the datalog). A decoded reply clears the expectation.
  void ExpectReply(uint8_t sentOpcode, size_t length, bool mayBeEmpty = false);

  // Decodes `bytes`, appending every complete frame and every error to `out`.
  void Feed(std::span<const uint8_t> bytes, std::vector<DecodedFrame>& out);

  // End of the input: kTruncated when a frame had begun (the decoder is then reset).
  std::optional<DecodedFrame> Finish();

  // Drop any partial frame (the expectation of a reply decoder stays).
  void Reset();
  bool InFrame() const { return matched_ != 0; }

 private:
  enum class State : uint8_t { kHeader, kData, kComplement, kCheck, kCheckComplement };

  // Consumes one byte; false when the current candidate frame failed (the error, if it is one
  // worth reporting, has been appended to `out`).
  bool Step(uint8_t byte, std::vector<DecodedFrame>& out);
  bool PayloadByteDone(std::vector<DecodedFrame>& out);
  // The candidate failed silently / with `error`; `tail` = its bytes not yet in payload_.
  bool Drop(std::initializer_list<uint8_t> tail);
  bool Fail(FrameError error, std::vector<DecodedFrame>& out, std::initializer_list<uint8_t> tail);
  std::vector<uint8_t> Candidate() const;
  void Emit(std::vector<DecodedFrame>& out);
  void Push(uint8_t byte, std::vector<DecodedFrame>& out);

  BrickKind brick_;
  Direction direction_;
  std::span<const uint8_t> header_;  // bytes that must precede the opcode

  // Reply expectation.
  bool expecting_ = false;
  uint8_t expectedOpcode_ = 0;
  size_t expectedLength_ = 0;
  bool mayBeEmpty_ = false;

  State state_ = State::kHeader;
  size_t matched_ = 0;   // header bytes matched so far
  size_t need_ = 0;      // payload bytes of this frame, 0 while unknown
  uint8_t current_ = 0;  // byte awaiting its complement
  uint8_t sum_ = 0;
  std::vector<uint8_t> payload_;
  std::array<uint8_t, 2> tail_{};  // bytes of a failed candidate after its last good pair
  size_t tailSize_ = 0;
};

// Decodes one complete frame held in `bytes` (first result; kTruncated when none completes).
DecodedFrame DecodeRequest(std::span<const uint8_t> bytes, BrickKind brick);
DecodedFrame DecodeReply(std::span<const uint8_t> bytes, BrickKind brick, uint8_t sentOpcode,
                         size_t length, bool mayBeEmpty = false);

}  // namespace tolle::protocol
