/*
 * Frames payloads for the wire and finds frames again in a received byte stream. On the wire a
 * brick-specific header comes first, then each payload byte followed by its complement, then the
 * low byte of the payload sum with its complement. FrameDecoder is a state machine: Step takes one
 * byte at a time through header, data, complement, check and check-complement. PayloadByteDone
 * learns from the first payload byte how long the frame is, from the opcode row for requests or
 * the expected length for replies. When a candidate fails, Push rebuilds its bytes and scans again
 * from the second one, so a frame that follows noise or a broken frame is still found.
 */
#include "brick/protocol/frame.h"

namespace tolle::protocol {
namespace {

constexpr uint8_t kRcxHeader[] = {0x55, 0xFF, 0x00};
constexpr uint8_t kCyberMasterHeader[] = {0xFE, 0x00, 0x00, 0xFF};

uint8_t Complement(uint8_t b) {
  return static_cast<uint8_t>(~b);
}

// Both opcodes are compared through BaseOpcode, so a reply in either toggle form matches.
bool SameCommand(uint8_t a, uint8_t b) {
  return BaseOpcode(a) == BaseOpcode(b);
}

}  // namespace

// Any brick other than the RCX gets the second header.
std::span<const uint8_t> FrameHeader(BrickKind brick) {
  if (brick == BrickKind::kRcx) return kRcxHeader;
  return kCyberMasterHeader;
}

// Keeps only the low byte of the sum: 0x80 + 0x90 gives 0x10.
uint8_t Checksum(std::span<const uint8_t> payload) {
  unsigned sum = 0;
  for (uint8_t b : payload) sum += b;
  return static_cast<uint8_t>(sum);
}

void AppendFrame(std::vector<uint8_t>& out, BrickKind brick, std::span<const uint8_t> payload) {
  std::span<const uint8_t> header = FrameHeader(brick);
  size_t at = out.size();
  // The size is the header plus two bytes per payload byte plus the checksum pair. A 3-byte header
  // with a 2-byte payload adds 9 bytes after what `out` already holds.
  out.resize(at + header.size() + 2 * (payload.size() + 1));
  uint8_t* p = out.data() + at;
  for (uint8_t b : header) *p++ = b;
  unsigned sum = 0;
  for (uint8_t b : payload) {
    *p++ = b;
    *p++ = Complement(b);
    sum += b;
  }
  *p++ = static_cast<uint8_t>(sum);
  *p = Complement(static_cast<uint8_t>(sum));
}

std::vector<uint8_t> EncodeFrame(BrickKind brick, std::span<const uint8_t> payload) {
  std::vector<uint8_t> out;
  AppendFrame(out, brick, payload);
  return out;
}

std::vector<uint8_t> EncodeReply(BrickKind brick, uint8_t sentOpcode,
                                 std::span<const uint8_t> data) {
  std::vector<uint8_t> payload;
  payload.reserve(data.size() + 1);
  // A reply's payload begins with the reply form of the sent opcode, which is what ExpectReply
  // later waits for.
  payload.push_back(ReplyOpcode(sentOpcode));
  payload.insert(payload.end(), data.begin(), data.end());
  return EncodeFrame(brick, payload);
}

uint8_t CommandToggle::Next(uint8_t opcode) {
  uint8_t byte = opcode;
  // Only a repeat of the byte sent last is toggled. Sending a, a, a gives a, a^bit, a, because the
  // third a differs from the stored toggled byte.
  if (hasLast_ && byte == last_) byte ^= kToggleBit;
  last_ = byte;
  hasLast_ = true;
  return byte;
}

std::string_view FrameErrorText(FrameError error) {
  switch (error) {
    case FrameError::kNone:
      return "ok";
    case FrameError::kBadComplement:
      return "bad complement";
    case FrameError::kBadChecksum:
      return "bad checksum";
    case FrameError::kUnknownOpcode:
      return "unknown opcode";
    case FrameError::kTooLong:
      return "transfer block too long";
    case FrameError::kTruncated:
      return "truncated frame";
  }
  return "?";
}

FrameDecoder::FrameDecoder(BrickKind brick, Direction direction)
    : brick_(brick), direction_(direction) {
  header_ = FrameHeader(brick);
  // A reply is recognised by the header's last byte and the expected opcode.
  if (direction_ == Direction::kReplies) header_ = header_.last(1);
}

// Reset drops any half-read frame, so bytes from before this call cannot complete the new reply.
void FrameDecoder::ExpectReply(uint8_t sentOpcode, size_t length, bool mayBeEmpty) {
  expecting_ = true;
  expectedOpcode_ = ReplyOpcode(sentOpcode);
  expectedLength_ = length;
  mayBeEmpty_ = mayBeEmpty;
  Reset();
}

void FrameDecoder::Reset() {
  state_ = State::kHeader;
  matched_ = 0;
  need_ = 0;
  sum_ = 0;
  tailSize_ = 0;
  payload_.clear();
}

void FrameDecoder::Feed(std::span<const uint8_t> bytes, std::vector<DecodedFrame>& out) {
  for (uint8_t b : bytes) Push(b, out);
}

// Feeds one byte; when the candidate frame fails, its bytes after the first are fed again
// (iteratively: every failure drops at least one byte, so this ends).
void FrameDecoder::Push(uint8_t byte, std::vector<DecodedFrame>& out) {
  // The fast path: most bytes are taken by Step and need no rescanning.
  if (Step(byte, out)) return;
  std::vector<uint8_t> work = Candidate();
  size_t i = 1;  // the candidate's first byte is dropped
  Reset();
  while (i < work.size()) {
    if (Step(work[i++], out)) continue;
    std::vector<uint8_t> next = Candidate();
    next.erase(next.begin());
    next.insert(next.end(), work.begin() + static_cast<std::ptrdiff_t>(i), work.end());
    work = std::move(next);
    i = 0;
    Reset();
  }
}

// The wire bytes of the failed candidate frame: its header bytes, the byte pairs read so far
// and the bytes the failure left over.
std::vector<uint8_t> FrameDecoder::Candidate() const {
  // Payload bytes are rebuilt with their complements rather than stored. Each pair passed its
  // complement check before it was kept, so this matches the wire bytes. tail_ adds the pair or
  // byte that failed.
  std::vector<uint8_t> bytes(header_.begin(),
                             header_.begin() + static_cast<std::ptrdiff_t>(matched_));
  bytes.reserve(bytes.size() + 2 * payload_.size() + tailSize_);
  for (uint8_t b : payload_) {
    bytes.push_back(b);
    bytes.push_back(Complement(b));
  }
  bytes.insert(bytes.end(), tail_.begin(), tail_.begin() + tailSize_);
  return bytes;
}

bool FrameDecoder::Step(uint8_t byte, std::vector<DecodedFrame>& out) {
  switch (state_) {
    case State::kHeader:
      // When the header is matched in full the decoder moves to the data state; each matched byte
      // only advances `matched_`.
      if (byte == header_[matched_]) {
        if (++matched_ == header_.size()) state_ = State::kData;
        return true;
      }
      if (matched_ == 0) return true;  // plain noise
      // The failing byte goes into the tail, so it is scanned again as a possible header start.
      return Drop({byte});             // partial header: search again from its second byte
    case State::kData:
      // For replies, the first data byte must be the expected opcode. Anything else, or any byte
      // when no reply is expected, is dropped without reporting an error.
      if (direction_ == Direction::kReplies && payload_.empty() &&
          !(expecting_ && SameCommand(byte, expectedOpcode_))) {
        return Drop({byte});  // not the reply we wait for: keep searching, silently
      }
      current_ = byte;
      state_ = State::kComplement;
      return true;
    case State::kComplement:
      if (byte != Complement(current_))
        return Fail(FrameError::kBadComplement, out, {current_, byte});
      // After the opcode alone `sum_` equals the opcode, so in a reply allowed to be empty a pair
      // equal to it ends the frame. A data byte equal to the opcode is also read as the checksum.
      if (mayBeEmpty_ && payload_.size() == 1 && current_ == sum_ &&
          direction_ == Direction::kReplies) {
        Emit(out);  // an answer without data: this pair was its checksum
        return true;
      }
      payload_.push_back(current_);
      sum_ = static_cast<uint8_t>(sum_ + current_);
      return PayloadByteDone(out);
    case State::kCheck:
      current_ = byte;
      state_ = State::kCheckComplement;
      return true;
    case State::kCheckComplement:
      if (byte != Complement(current_))
        return Fail(FrameError::kBadComplement, out, {current_, byte});
      if (current_ != sum_) return Fail(FrameError::kBadChecksum, out, {current_, byte});
      Emit(out);
      return true;
  }
  return true;
}

bool FrameDecoder::PayloadByteDone(std::vector<DecodedFrame>& out) {
  // `need_` counts payload bytes including the opcode. 0 means not known yet, which is the case
  // for a Transfer until its header is in.
  if (payload_.size() == 1) {
    if (direction_ == Direction::kReplies) {
      need_ = 1 + expectedLength_;
    } else {
      const Opcode* row = FindOpcode(payload_[0], brick_);
      if (row == nullptr) return Fail(FrameError::kUnknownOpcode, out, {});
      need_ = row->layout == Layout::kTransfer ? 0 : size_t{1} + row->params;
    }
  } else if (need_ == 0 && payload_.size() == 5) {  // Transfer: length known now
    const size_t length = TransferDataLength(payload_);
    if (length > kMaxTransferLength) return Fail(FrameError::kTooLong, out, {});
    need_ = 5 + length + 1;
  }
  // While `need_` is 0 the data state continues, so a Transfer keeps reading until its length is
  // read.
  state_ = need_ != 0 && payload_.size() == need_ ? State::kCheck : State::kData;
  return true;
}

bool FrameDecoder::Drop(std::initializer_list<uint8_t> tail) {
  tailSize_ = 0;
  for (uint8_t b : tail) tail_[tailSize_++] = b;
  return false;
}

bool FrameDecoder::Fail(FrameError error, std::vector<DecodedFrame>& out,
                        std::initializer_list<uint8_t> tail) {
  // The error entry has no payload. The offending bytes go into the tail and are scanned again by
  // Push.
  out.push_back(DecodedFrame{error, {}});
  return Drop(tail);
}

void FrameDecoder::Emit(std::vector<DecodedFrame>& out) {
  out.push_back(DecodedFrame{FrameError::kNone, payload_});  // a copy: payload_ keeps its capacity
  if (direction_ == Direction::kReplies) expecting_ = false;
  Reset();
}

std::optional<DecodedFrame> FrameDecoder::Finish() {
  // A frame is reported truncated only when the decoder stopped inside one; between frames there
  // is nothing to report.
  if (!InFrame()) return std::nullopt;
  Reset();
  return DecodedFrame{FrameError::kTruncated, {}};
}

DecodedFrame DecodeRequest(std::span<const uint8_t> bytes, BrickKind brick) {
  FrameDecoder decoder(brick, FrameDecoder::Direction::kRequests);
  std::vector<DecodedFrame> out;
  decoder.Feed(bytes, out);
  // The first entry is answered, whether a frame or an error. A good frame after an error is not
  // looked at.
  if (!out.empty()) return out.front();
  return decoder.Finish().value_or(DecodedFrame{FrameError::kTruncated, {}});
}

DecodedFrame DecodeReply(std::span<const uint8_t> bytes, BrickKind brick, uint8_t sentOpcode,
                         size_t length, bool mayBeEmpty) {
  FrameDecoder decoder(brick, FrameDecoder::Direction::kReplies);
  // The reply is only accepted because ExpectReply is called before the bytes are fed.
  decoder.ExpectReply(sentOpcode, length, mayBeEmpty);
  std::vector<DecodedFrame> out;
  decoder.Feed(bytes, out);
  if (!out.empty()) return out.front();
  return decoder.Finish().value_or(DecodedFrame{FrameError::kTruncated, {}});
}

}  // namespace tolle::protocol
