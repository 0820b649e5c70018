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
#include "support/hex.h"

namespace tolle::sim::testing {

using tolle::testing::Hex;
using tolle::testing::ToHex;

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
