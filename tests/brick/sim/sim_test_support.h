// Helpers for talking to a simulated brick in tests: hex text to bytes, one exchange of a
// request payload for the reply payload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brick/protocol/frame.h"
#include "brick/sim/sim_brick.h"

namespace tolle::sim::testing {

// "55 ff 00" -> {0x55, 0xFF, 0x00}; blanks between bytes are optional.
inline std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> out;
  int nibbles = 0;
  uint8_t value = 0;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;
    value = static_cast<uint8_t>(value << 4 | v);
    if (++nibbles == 2) {
      out.push_back(value);
      nibbles = 0;
      value = 0;
    }
  }
  return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The host side of a link to a simulated brick: frames requests, flips the alternating bit
// of repeated opcodes as a host must, and decodes the replies.
class Host {
 public:
  explicit Host(SimBrick& brick) : brick_(brick) {}

  // Sends `payload` (opcode first, untoggled) in a frame; returns every byte sent back.
  std::vector<uint8_t> Wire(std::vector<uint8_t> payload) {
    payload[0] = toggle_.Next(payload[0]);
    lastSent_ = payload[0];
    brick_.Receive(protocol::EncodeFrame(brick_.Kind(), payload));
    return brick_.TakeOutput();
  }

  // One exchange: the reply's data bytes (after the reply opcode), or nullopt when the brick
  // sent nothing or something that is not the reply to this request.
  std::optional<std::vector<uint8_t>> Ask(const std::vector<uint8_t>& payload) {
    const auto out = Wire(payload);
    if (out.size() < protocol::FrameHeader(brick_.Kind()).size() + 4) return std::nullopt;
    const size_t length = (out.size() - protocol::FrameHeader(brick_.Kind()).size() - 4) / 2;
    const auto decoded = protocol::DecodeReply(out, brick_.Kind(), lastSent_, length, true);
    if (!decoded.ok() || decoded.payload.empty()) return std::nullopt;
    return std::vector<uint8_t>(decoded.payload.begin() + 1, decoded.payload.end());
  }

  // The reply status byte of a request answered with one byte; -1 for no answer.
  int Status(const std::vector<uint8_t>& payload) {
    const auto reply = Ask(payload);
    return reply && reply->size() == 1 ? (*reply)[0] : -1;
  }

  std::optional<int16_t> Poll(uint8_t source, uint8_t number) {
    const auto reply = Ask({0x12, source, number});
    if (!reply || reply->size() != 2) return std::nullopt;
    return static_cast<int16_t>((*reply)[0] | (*reply)[1] << 8);
  }

 private:
  SimBrick& brick_;
  protocol::CommandToggle toggle_;
  uint8_t lastSent_ = 0;
};

}  // namespace tolle::sim::testing
