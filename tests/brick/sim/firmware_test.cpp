// Firmware download and unlock (a good image, a damaged one, an oversized one, requests the
// ROM alone does not answer), line timing and the real-time clock.
#include <gtest/gtest.h>

#include "brick/sim/real_time.h"
#include "sim_test_support.h"

namespace tolle::sim {
namespace {

using testing::Host;

// Sent after opcodes 0x15 and 0x65 by WithKey; requests that carry any other five bytes go
// unanswered, as WrongKeysAreNotAnswered checks.
const std::vector<uint8_t> kKey = {0x01, 0x03, 0x05, 0x07, 0x0B};
// The whole payload of the unlock request; a copy with only its last byte changed is not answered.
const std::vector<uint8_t> kUnlock = {0xA5, 0x4C, 0x45, 0x47, 0x4F, 0xAE};

// Deterministic test bytes with value i*7+3 wrapped to 8 bits: bytes 0 to 2 are 3, 10 and 17, and
// byte 37 is 262 wrapped to 6.
std::vector<uint8_t> Image(size_t size) {
  std::vector<uint8_t> image(size);
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  return image;
}

// Sums at most the first 0x4C00 bytes and keeps the low 16 bits, the value the start request
// carries; Image(3) gives 3+10+17 = 30.
uint16_t ImageChecksum(const std::vector<uint8_t>& image) {
  uint32_t sum = 0;
  for (size_t i = 0; i < image.size() && i < 0x4C00; ++i) sum += image[i];
  return static_cast<uint16_t>(sum);
}

std::vector<uint8_t> WithKey(uint8_t opcode) {
  std::vector<uint8_t> out = {opcode};
  out.insert(out.end(), kKey.begin(), kKey.end());
  return out;
}

// Layout: opcode 0x45, the index and the data length each low byte first, the data, then the
// data's checksum plus `damage` wrapped to one byte, so damage 1 makes the block's own checksum
// wrong by one.
std::vector<uint8_t> Block(uint16_t index, const uint8_t* data, size_t n, int damage = 0) {
  std::vector<uint8_t> out = {0x45, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
                              static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
  out.insert(out.end(), data, data + n);
  out.push_back(static_cast<uint8_t>(protocol::Checksum({data, n}) + damage));
  return out;
}

// Sends the whole download; returns the status of each block (-1 = no answer).
std::vector<int> Download(Host& host, const std::vector<uint8_t>& image, uint16_t checksum,
                          bool lastIsZero = true, size_t blockSize = 200) {
  std::vector<int> statuses;
  // Start request: 0x75, the fixed bytes 0x00 0x80, the whole-image checksum low byte first, then
  // 0x00; its status becomes statuses[0].
  const uint8_t start[] = {
      0x75, 0x00, 0x80, static_cast<uint8_t>(checksum), static_cast<uint8_t>(checksum >> 8), 0x00};
  statuses.push_back(host.Status({std::begin(start), std::end(start)}));
  uint16_t index = 1;
  // Image(450) in blocks of 200 gives lengths 200, 200 and 50 under indexes 1, 2 and 0 (or 1, 2
  // and 3 when lastIsZero is false), which makes four statuses with the start.
  for (size_t at = 0; at < image.size(); at += blockSize) {
    const size_t n = std::min(blockSize, image.size() - at);
    // True only for the final block, including a short one; index still counts it, so a non-zero
    // last index follows on from the previous one.
    const bool last = at + n >= image.size();
    statuses.push_back(host.Status(Block(last && lastIsZero ? 0 : index, image.data() + at, n)));
    ++index;
  }
  return statuses;
}

TEST(FirmwareTest, GoodImageDownloadsAndUnlocks) {
  SimBrick brick({.firmwarePresent = false});
  Host host(brick);
  EXPECT_EQ(host.Ask(WithKey(0x15))->at(7), 0);  // firmware words 0
  // Before any firmware is present, 0x65 with the key is answered but with no data bytes.
  EXPECT_EQ(host.Ask(WithKey(0x65))->size(), 0u);
  const auto image = Image(450);
  EXPECT_EQ(Download(host, image, ImageChecksum(image)), (std::vector<int>{0, 0, 0, 0}));
  // A complete download does not start the firmware; only the unlock does, and after it byte 7 of
  // the 0x15 reply turns from 0 to 9 and polls are answered.
  EXPECT_FALSE(brick.FirmwareRunning());
  const auto reply = host.Ask(kUnlock);
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::string(reply->begin(), reply->end()), "Just a bit off the block!");
  EXPECT_TRUE(brick.FirmwareRunning());
  EXPECT_EQ(host.Ask(WithKey(0x15))->at(7), 9);
  EXPECT_EQ(host.Poll(0, 0), 0);
}

TEST(FirmwareTest, DownloadWithoutIndexZeroIsCheckedAtUnlock) {
  SimBrick brick({.firmwarePresent = false});
  Host host(brick);
  const auto image = Image(450);
  // With the last block under index 3 instead of 0, every block is still accepted and the unlock
  // still succeeds.
  EXPECT_EQ(Download(host, image, ImageChecksum(image), false), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(host.Ask(kUnlock));
  EXPECT_TRUE(brick.FirmwareRunning());
}

TEST(FirmwareTest, DamagedImageIsRefused) {
  SimBrick brick({.firmwarePresent = false});
  Host host(brick);
  const auto image = Image(450);
  // The whole-image checksum is one off: the first blocks pass, the final block gets status 4, and
  // the unlock goes unanswered.
  EXPECT_EQ(Download(host, image, static_cast<uint16_t>(ImageChecksum(image) + 1)),
            (std::vector<int>{0, 0, 0, 4}));
  EXPECT_FALSE(host.Ask(kUnlock));
  EXPECT_FALSE(brick.FirmwareRunning());
  EXPECT_FALSE(host.Poll(0, 0));  // only the ROM listens
}

TEST(FirmwareTest, DamagedBlockReportedAndResentUnderTheNextIndex) {
  SimBrick brick({.firmwarePresent = false});
  Host host(brick);
  const auto image = Image(300);
  const uint16_t sum = ImageChecksum(image);
  EXPECT_EQ(
      host.Status({0x75, 0x00, 0x80, static_cast<uint8_t>(sum), static_cast<uint8_t>(sum >> 8), 0}),
      0);
  // A block checksum off by one gives status 3; the same data resent under index 2 is accepted,
  // and the unlock then succeeds.
  EXPECT_EQ(host.Status(Block(1, image.data(), 200, 1)), 3);
  EXPECT_EQ(host.Status(Block(2, image.data(), 200)), 0);
  EXPECT_EQ(host.Status(Block(0, image.data() + 200, 100)), 0);
  EXPECT_TRUE(host.Ask(kUnlock));
}

TEST(FirmwareTest, ImageOverTheFirmwareAreaIsNotAnswered) {
  SimBrick brick({.firmwarePresent = false});
  Host host(brick);
  // 0x8000+400 is 33,168 bytes in 4000-byte blocks; statuses[1] to statuses[8] cover the first
  // 32,000 bytes, and block 9 (32,000 to 36,000) runs past 0x8000.
  const auto image = Image(0x8000 + 400);
  const auto statuses = Download(host, image, ImageChecksum(image), true, 4000);
  EXPECT_EQ(statuses[8], 0);   // 32,000 bytes in
  EXPECT_EQ(statuses[9], -1);  // the block that crosses 32 KB
  EXPECT_FALSE(host.Ask(kUnlock));
  EXPECT_TRUE(host.Ask({0x10}));  // the ROM still answers
}

TEST(FirmwareTest, StartIgnoredWhileFirmwareIsInstalled) {
  SimBrick brick;
  Host host(brick);
  // With firmware installed the start request goes unanswered; once 0x65 with the key deletes the
  // firmware, the same request gets status 0.
  EXPECT_EQ(host.Status({0x75, 0x00, 0x80, 0, 0, 0}), -1);
  EXPECT_TRUE(host.Ask(WithKey(0x65)));
  EXPECT_EQ(host.Status({0x75, 0x00, 0x80, 0, 0, 0}), 0);
}

TEST(FirmwareTest, DeletingFirmwareLosesPrograms) {
  SimBrick brick;
  Host host(brick);
  // A task body loaded before the delete is gone afterwards, and 0x25 is not answered either.
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, std::vector<uint8_t>(10, 0x50)));
  host.Ask(WithKey(0x65));
  EXPECT_FALSE(brick.State().programs.Defined(0, BodyKind::kTask, 0));
  EXPECT_FALSE(host.Ask({0x20}));  // memory map: firmware only
  EXPECT_FALSE(host.Ask({0x25, 0, 0, 0, 4, 0}));
}

TEST(FirmwareTest, WrongKeysAreNotAnswered) {
  SimBrick brick;
  Host host(brick);
  EXPECT_FALSE(host.Ask({0x65, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(brick.FirmwareRunning());
  EXPECT_FALSE(host.Ask({0xA5, 'L', 'E', 'G', 'O', 0xAF}));
}

TEST(TimingTest, ExchangeTakesTheTimeOfTheLine) {
  SimBrick brick({.timingRealism = true});
  // A seven-byte frame; with timingRealism nothing is output at once, and Advance releases the
  // reply at one wire-byte time per byte.
  brick.Receive(testing::Hex("55 ff 00 10 ef 10 ef"));
  EXPECT_TRUE(brick.TakeOutput().empty());
  ASSERT_TRUE(brick.NextOutputMicros());
  // 7 bytes in, the brick's pause, then the first reply byte.
  EXPECT_EQ(*brick.NextOutputMicros(), 8 * kMicrosPerWireByte + kReplyDelayMicros);
  brick.Advance(8 * kMicrosPerWireByte + kReplyDelayMicros);
  EXPECT_EQ(brick.TakeOutput().size(), 1u);
  brick.Advance(6 * kMicrosPerWireByte);
  // The remaining six bytes of the seven-byte reply come out after six more byte times, which
  // leaves nothing queued.
  EXPECT_EQ(brick.TakeOutput().size(), 6u);
  EXPECT_FALSE(brick.HasPendingOutput());
}

}  // namespace
}  // namespace tolle::sim

namespace tolle::sim {
namespace {

TEST(RealTimeTest, FollowsTheClockItIsGiven) {
  SimBrick brick;
  RealTimeDriver::Clock::time_point now{};
  // The driver reads time only through this lambda, so the test moves `now` by hand, and each Sync
  // carries the time passed on that clock onto the brick's microseconds.
  RealTimeDriver driver(brick, [&now] { return now; });
  now += std::chrono::milliseconds(1500);
  driver.Sync();
  EXPECT_EQ(brick.NowMicros(), 1'500'000);
  driver.Sync();  // no time passed
  EXPECT_EQ(brick.NowMicros(), 1'500'000);
  now += std::chrono::microseconds(250);
  driver.Sync();
  EXPECT_EQ(brick.NowMicros(), 1'500'250);
}

}  // namespace
}  // namespace tolle::sim
