// The protocol's own download sequences against the simulated brick: a program built by the
// assembler and downloaded in chunks, then run and polled; the firmware file of the protocol
// tests downloaded intact and damaged.
#include <gtest/gtest.h>

#include "brick/protocol/download.h"
#include "brick/protocol/firmware.h"
#include "sim_test_support.h"

namespace tolle::sim {
namespace {

using protocol::Assembler;
using protocol::Encoder;

// Sends every request; returns the status byte of each (-1 for no answer, 256 for an answer
// without a status).
std::vector<int> SendAll(testing::Host& host, const protocol::Requests& sequence) {
  std::vector<int> statuses;
  for (const auto& request : sequence.requests) {
    const auto reply = host.Ask(request);
    statuses.push_back(!reply ? -1 : reply->empty() ? 256 : (*reply)[0]);
  }
  return statuses;
}

TEST(LinkSequenceTest, AssembledProgramDownloadedThenRunAndPolled) {
  Assembler assembler(protocol::BrickKind::kRcx);
  assembler.Begin(Assembler::BodyKind::kTask, 0);
  ASSERT_EQ(assembler.Add(assembler.encoder().SetVar(0, 2, 0)), "");
  ASSERT_EQ(assembler.Loop(2, 25), "");
  ASSERT_EQ(assembler.Add(assembler.encoder().SumVar(0, 2, 4)), "");
  ASSERT_EQ(assembler.EndLoop(), "");
  ASSERT_EQ(assembler.Add(assembler.encoder().On("02")), "");
  const Assembler::Result body = assembler.Finish();
  ASSERT_EQ(body.error, "");
  ASSERT_GT(body.code.size(), 16u);  // three chunks of 8 bytes

  SimBrick brick;
  testing::Host host(brick);
  const auto sequence = protocol::ProgramDownload(Encoder(protocol::BrickKind::kRcx),
                                                  Assembler::BodyKind::kTask, 0, body.code, 8);
  ASSERT_TRUE(sequence.ok()) << sequence.error;
  for (int status : SendAll(host, sequence)) EXPECT_EQ(status, 0);
  host.Ask({0x71, 0});
  brick.AdvanceMs(500);
  EXPECT_EQ(host.Poll(0, 0), 100);
  EXPECT_EQ(host.Poll(3, 0), 0x87);
  EXPECT_EQ(host.Poll(3, 2), 0x87);
  EXPECT_EQ(host.Poll(3, 1), 0x07);
}

class FirmwareFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto read =
        protocol::ReadFirmwareFile(std::string(TOLLE_PROTOCOL_TEST_DATA) + "/firmware/small.srec");
    ASSERT_TRUE(read.ok()) << read.error;
    image = read.image;
  }
  protocol::FirmwareImage image;
};

TEST_F(FirmwareFileTest, GoodImageInstallsAndUnlocks) {
  SimBrick brick({.firmwarePresent = false});
  testing::Host host(brick);
  const auto sequence = protocol::FirmwareDownload(Encoder(protocol::BrickKind::kRcx), image);
  ASSERT_TRUE(sequence.ok()) << sequence.error;
  const auto statuses = SendAll(host, sequence);
  ASSERT_GE(statuses.size(), 4u);
  for (size_t i = 1; i + 1 < statuses.size(); ++i) EXPECT_EQ(statuses[i], 0) << "request " << i;
  EXPECT_TRUE(brick.FirmwareRunning());
  EXPECT_TRUE(host.Ask({0x10}));
}

TEST_F(FirmwareFileTest, DamagedImageIsRefused) {
  SimBrick brick({.firmwarePresent = false});
  testing::Host host(brick);
  auto sequence = protocol::FirmwareDownload(Encoder(protocol::BrickKind::kRcx), image);
  ASSERT_TRUE(sequence.ok());
  // Change one image byte in the first block and mend that block's own checksum, so only the
  // checksum of the whole image can tell.
  auto& block = sequence.requests.at(2);
  ASSERT_EQ(block[0] & 0xF7, 0x45);
  block[5] ^= 0x01;
  block.back() = protocol::Checksum(std::span(block).subspan(5, block.size() - 6));
  const auto statuses = SendAll(host, sequence);
  EXPECT_TRUE(std::find(statuses.begin(), statuses.end(), 4) != statuses.end() ||
              statuses.back() == -1);
  EXPECT_EQ(statuses.back(), -1);  // the unlock is not answered
  EXPECT_FALSE(brick.FirmwareRunning());
}

}  // namespace
}  // namespace tolle::sim
