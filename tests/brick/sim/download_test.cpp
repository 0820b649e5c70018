// Program downloads, the memory map that follows them, datalog limits, and requests that
// arrive out of order.
#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace tolle::sim {
namespace {

using testing::Hex;
using testing::Host;
using testing::ToHex;

// The captured download of a 48-byte task 0 and a 2-byte sub 0, request by request, with the
// replies the brick must give.
const char* const kCapturedDownload[][2] = {
    {"55 ff 00 10 ef 10 ef", "55 ff 00 ef 10 ef 10"},
    {"55 ff 00 50 af 50 af", "55 ff 00 af 50 af 50"},
    {"55 ff 00 40 bf 40 bf", "55 ff 00 bf 40 bf 40"},
    {"55 ff 00 70 8f 70 8f", "55 ff 00 8f 70 8f 70"},
    {"55 ff 00 35 ca 00 ff 00 ff 00 ff 02 fd 00 ff 37 c8", "55 ff 00 ca 35 00 ff ca 35"},
    {"55 ff 00 45 ba 00 ff 00 ff 02 fd 00 ff 51 ae 00 ff 51 ae e9 16",
     "55 ff 00 ba 45 00 ff ba 45"},
    {"55 ff 00 25 da 00 ff 00 ff 00 ff 30 cf 00 ff 55 aa", "55 ff 00 da 25 00 ff da 25"},
    {"55 ff 00 45 ba 01 fe 00 ff 14 eb 00 ff 14 eb 01 fe 02 fd 03 fc 00 ff 82 7d 02 fd 03 fc "
     "92 6d 07 f8 00 ff 51 ae 01 fe 72 8d 86 79 00 ff 95 6a 42 bd 00 ff 05 fa 60 9f 1a e5",
     "55 ff 00 ba 45 00 ff ba 45"},
    {"55 ff 00 4d b2 02 fd 00 ff 14 eb 00 ff 00 ff 01 fe 07 f8 00 ff 21 de 81 7e 72 8d 04 fb "
     "00 ff 21 de 41 be 95 6a c2 3d 09 f6 01 fe 00 ff 00 ff 09 f6 00 ff 43 bc 2f d0 c1 3e",
     "55 ff 00 b2 4d 00 ff b2 4d"},
    {"55 ff 00 45 ba 00 ff 00 ff 08 f7 00 ff 02 fd 32 cd 00 ff 72 8d 8d 72 00 ff 17 e8 00 ff "
     "4a b5 e1 1e",
     "55 ff 00 ba 45 00 ff ba 45"},
    {"55 ff 00 51 ae 05 fa 56 a9", "55 ff 00 ae 51 ae 51"},
};

// The 48 bytes task 0 must hold after the captured download, compared byte for byte.
const char* const kTaskBody =
    "14 01 02 03 00 82 02 03 92 07 00 51 01 72 86 00 95 42 00 05 00 01 07 00 21 81 72 04 00 "
    "21 41 95 c2 09 01 00 00 09 00 43 02 32 00 72 8d 00 17 00";

class CapturedDownloadTest : public ::testing::Test {
 protected:
  // Each captured request is replayed and must get exactly its captured reply before the next is
  // sent, so every test starts from a completed download.
  void SetUp() override {
    for (const auto& step : kCapturedDownload) {
      brick.Receive(Hex(step[0]));
      // Compared as hex text so a mismatch prints readable bytes, with the request shown.
      ASSERT_EQ(ToHex(brick.TakeOutput()), ToHex(Hex(step[1]))) << step[0];
    }
  }
  SimBrick brick;
};

TEST_F(CapturedDownloadTest, EveryStepAnsweredAndBodiesStored) {
  EXPECT_EQ(ToHex(brick.State().programs.Body(0, BodyKind::kTask, 0)), ToHex(Hex(kTaskBody)));
  EXPECT_EQ(ToHex(brick.State().programs.Body(0, BodyKind::kSub, 0)), "51 00");
}

TEST_F(CapturedDownloadTest, ProgramRunsAndIsPolled) {
  // Sensor 0 (raw, 1023) is not 1, so the While loops until it reads 1.
  Host host(brick);
  host.Ask({0x71, 0x00});
  brick.AdvanceMs(2000);
  EXPECT_TRUE(brick.Tasks().Running(0));
  EXPECT_EQ(host.Poll(0, 1), 3);
  EXPECT_EQ(host.Poll(3, 0), 0x40 | 7);        // var1 = 3 is not > 5: Else branch, Off(A)
  // At least three sounds after two seconds, one for each pass of the loop.
  ASSERT_GE(brick.State().sounds.size(), 3u);  // the loop's three double beeps
  brick.SetSensorRaw(0, 1);
  brick.AdvanceMs(1000);
  EXPECT_FALSE(brick.Tasks().Running(0));
  EXPECT_EQ(brick.State().sounds.back().sound, 0);  // sub 0's click
}

TEST_F(CapturedDownloadTest, MemoryMapShowsTheBodies) {
  const auto map = brick.MemoryMap();
  // 94 words: 40 sub starts (5 slots of 8), 50 task starts (5 slots of 10), then datalog start,
  // datalog end, first free and top. The 6144 bytes from 0xCEBA to 0xE6BA hold it all.
  ASSERT_EQ(map.size(), 94u);
  EXPECT_EQ(map[0], 0xCEBA);       // sub 0 of slot 0
  EXPECT_EQ(map[1], 0xCEBA + 2);   // sub 1: empty, where it would start
  EXPECT_EQ(map[40], 0xCEBA + 2);  // task 0 after the subs of slot 0
  // Task 0's 48 bytes start at +2, after sub 0's 2 bytes, so every later start is at +50.
  EXPECT_EQ(map[41], 0xCEBA + 50);
  EXPECT_EQ(map[89], 0xCEBA + 50);
  EXPECT_EQ(map[90], 0xCEBA + 50);  // datalog start
  EXPECT_EQ(map[91], 0xCEBA + 50);  // no datalog
  EXPECT_EQ(map[92], 0xCEBA + 50);  // first free
  EXPECT_EQ(map[93], 0xE6BA);       // top
}

TEST(MemoryMapTest, FiguresMoveWithDownloadsDatalogAndDeletes) {
  SimBrick brick;
  Host host(brick);
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, std::vector<uint8_t>(100, 0x50)));
  ASSERT_TRUE(brick.LoadBody(2, BodyKind::kSub, 3, std::vector<uint8_t>(30, 0x50)));
  ASSERT_EQ(host.Status({0x52, 10, 0}), 0);  // datalog of 10
  host.Ask({0x62, 0, 0});
  host.Ask({0x6A & 0xF7, 0, 1});
  auto map = brick.MemoryMap();
  // Index 19 is sub 3 of slot 2. It comes after slot 0's 100-byte task, and sub 4 after its own 30
  // bytes.
  EXPECT_EQ(map[8 * 2 + 3], 0xCEBA + 100);
  EXPECT_EQ(map[8 * 2 + 4], 0xCEBA + 130);
  EXPECT_EQ(map[90], 0xCEBA + 130);
  // Three datalog entries of 3 bytes are in use: the first entry plus two records. The full size
  // of 10 + 1 entries reserves 33 bytes, which sets the first free address.
  EXPECT_EQ(map[91], 0xCEBA + 130 + 3 * 3);
  EXPECT_EQ(map[92], 0xCEBA + 130 + 11 * 3);
  // Deleting task 0 of slot 0 compacts everything behind it.
  host.Ask({0x61, 0});
  map = brick.MemoryMap();
  // With the 100 bytes gone, slot 2's sub moves to the base and the datalog follows at +30.
  EXPECT_EQ(map[8 * 2 + 3], 0xCEBA);
  EXPECT_EQ(map[90], 0xCEBA + 30);
  EXPECT_EQ(map[92], 0xCEBA + 30 + 33);
}

TEST(MemoryMapTest, ReplyIsBigEndianWords) {
  SimBrick brick;
  const auto reply = Host(brick).Ask({0x20});
  ASSERT_TRUE(reply);
  // 188 bytes is 94 words of two bytes, high byte first: 0xCE then 0xBA. Byte 186 is the high byte
  // of the last word, the top 0xE6BA.
  ASSERT_EQ(reply->size(), 188u);
  EXPECT_EQ((*reply)[0], 0xCE);
  EXPECT_EQ((*reply)[1], 0xBA);
  EXPECT_EQ((*reply)[186], 0xE6);
}

TEST(MemoryMapTest, CyberMasterHasTenWords) {
  SimBrick brick({.kind = BrickKind::kCyberMaster});
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, std::vector<uint8_t>(8, 0x50)));
  const auto reply = Host(brick).Ask({0x20});
  ASSERT_TRUE(reply);
  // Ten words, 20 bytes. The 8-byte task 1 moves task 2's start and the first free address to +8.
  ASSERT_EQ(reply->size(), 20u);
  const auto map = brick.MemoryMap();
  EXPECT_EQ(map[5], 0xCEBA);      // task 1
  EXPECT_EQ(map[6], 0xCEBA + 8);  // task 2
  EXPECT_EQ(map[8], 0xCEBA + 8);  // first free
  EXPECT_EQ(map[9], 0xE6BA);
}

// request is sent through Status, and status is the answer it must get; -1 in other tests means no
// answer.
struct BeginCase {
  const char* name;
  std::vector<uint8_t> request;
  int status;
};

const BeginCase kBegins[] = {
    {"TaskFits", {0x25, 0, 9, 0, 0x00, 0x10}, 0},
    {"TaskNumberTooHigh", {0x25, 0, 10, 0, 4, 0}, 2},
    {"TaskNumberHighByte", {0x25, 0, 0, 1, 4, 0}, 2},
    {"SubNumberTooHigh", {0x35, 0, 8, 0, 4, 0}, 2},
    {"WholeMemory", {0x25, 0, 0, 0, 0x00, 0x18}, 0},
    {"MoreThanMemory", {0x25, 0, 0, 0, 0x01, 0x18}, 1},
};

class BeginDownloadTest : public ::testing::TestWithParam<BeginCase> {};

TEST_P(BeginDownloadTest, Status) {
  SimBrick brick;
  EXPECT_EQ(Host(brick).Status(GetParam().request), GetParam().status);
}

// Each instance is named after its case so a failure names the limit it broke.
INSTANTIATE_TEST_SUITE_P(Download, BeginDownloadTest, ::testing::ValuesIn(kBegins),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a block request: index and data length little-endian, the data, then its checksum
// truncated to a byte. A non-zero checksumDelta corrupts it. The tests number blocks 1, 2 and so
// on, and send the last as 0.
std::vector<uint8_t> Chunk(uint16_t index, std::vector<uint8_t> data, int checksumDelta = 0) {
  std::vector<uint8_t> out = {0x45, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
                              static_cast<uint8_t>(data.size()),
                              static_cast<uint8_t>(data.size() >> 8)};
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(static_cast<uint8_t>(protocol::Checksum(data) + checksumDelta));
  return out;
}

TEST(DownloadTest, ChunkWithoutBeginIsRefused) {
  SimBrick brick;
  // A block with no download begun gets status 6.
  EXPECT_EQ(Host(brick).Status(Chunk(1, {0x50})), 6);
}

TEST(DownloadTest, ChunkOutOfTurnIsNotAnswered) {
  SimBrick brick;
  Host host(brick);
  ASSERT_EQ(host.Status({0x25, 0, 0, 0, 4, 0}), 0);
  // Block 2 before block 1 gets no answer at all, and block 1 is still accepted afterwards.
  EXPECT_EQ(host.Status(Chunk(2, {0x50, 0x50})), -1);
  EXPECT_EQ(host.Status(Chunk(1, {0x50, 0x50})), 0);
}

TEST(DownloadTest, RetriedChunkIsAnsweredAgainAndStoredOnce) {
  SimBrick brick;
  Host host(brick);
  ASSERT_EQ(host.Status({0x25, 0, 0, 0, 4, 0}), 0);
  const auto frame = protocol::EncodeFrame(BrickKind::kRcx, Chunk(1, {0x14, 0x00}));
  brick.Receive(frame);
  const auto first = brick.TakeOutput();
  brick.Receive(frame);  // the host missed the answer and sends the same bytes again
  // The repeated bytes get the same answer but are stored once: the body is 4 bytes, not 6.
  EXPECT_EQ(ToHex(brick.TakeOutput()), ToHex(first));
  brick.Receive(protocol::EncodeFrame(BrickKind::kRcx, Chunk(0, {0x02, 0x05})));
  EXPECT_FALSE(brick.TakeOutput().empty());
  EXPECT_EQ(ToHex(brick.State().programs.Body(0, BodyKind::kTask, 0)), "14 00 02 05");
}

TEST(DownloadTest, BadBlockChecksumMovesToTheNextIndex) {
  SimBrick brick;
  Host host(brick);
  ASSERT_EQ(host.Status({0x25, 0, 0, 0, 4, 0}), 0);
  // A bad checksum gets status 3 and still uses up index 1, so the next block must be 2. Only the
  // good blocks end up in the body.
  EXPECT_EQ(host.Status(Chunk(1, {0x14, 0x00}, 1)), 3);
  EXPECT_EQ(host.Status(Chunk(2, {0x14, 0x00})), 0);
  EXPECT_EQ(host.Status(Chunk(0, {0x02, 0x05})), 0);
  EXPECT_EQ(ToHex(brick.State().programs.Body(0, BodyKind::kTask, 0)), "14 00 02 05");
}

TEST(DownloadTest, DataBeyondTheAnnouncedLengthIsDropped) {
  SimBrick brick;
  Host host(brick);
  ASSERT_EQ(host.Status({0x25, 0, 0, 0, 2, 0}), 0);
  // Two bytes were announced and four sent; only the first two are stored, and the first free
  // address moves by 2.
  EXPECT_EQ(host.Status(Chunk(0, {0x51, 0x01, 0x51, 0x02})), 0);
  EXPECT_EQ(ToHex(brick.State().programs.Body(0, BodyKind::kTask, 0)), "51 01");
  EXPECT_EQ(brick.MemoryMap()[92], 0xCEBA + 2);
}

TEST(DownloadTest, DownloadIntoRunningTaskStopsIt) {
  SimBrick brick;
  Host host(brick);
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("24 00 02 01 00  27 86")));
  brick.StartTask(0);
  brick.AdvanceMs(100);
  ASSERT_EQ(host.Status({0x25, 0, 0, 0, 2, 0}), 0);
  // Beginning a download into task 0 while it runs stops it.
  EXPECT_FALSE(brick.Tasks().Running(0));
}

TEST(DownloadTest, DeletingARunningTaskStopsAllTasks) {
  SimBrick brick;
  Host host(brick);
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("71 01  24 00 02 01 00  27 86")));
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 1, Hex("24 01 02 01 00  27 86")));
  brick.StartTask(0);
  brick.AdvanceMs(100);
  // Task 1, started by task 0, is deleted; both tasks stop and task 1 is gone.
  host.Ask({0x61, 1});
  EXPECT_EQ(brick.Tasks().RunningCount(), 0);
  EXPECT_FALSE(brick.State().programs.Defined(0, BodyKind::kTask, 1));
}

TEST(DownloadTest, SlotsAreSeparate) {
  SimBrick brick;
  Host host(brick);
  host.Ask({0x91, 3});
  ASSERT_EQ(host.Status({0x25, 0, 0, 0, 5, 0}), 0);
  ASSERT_EQ(host.Status(Chunk(0, Hex("14 00 02 07 00"))), 0);
  EXPECT_TRUE(brick.State().programs.Defined(3, BodyKind::kTask, 0));
  EXPECT_FALSE(brick.State().programs.Defined(0, BodyKind::kTask, 0));
  // Poll(8, 0) answers the selected slot, here 3. Starting task 0 then runs slot 3's copy, which
  // sets variable 0 to 7.
  EXPECT_EQ(host.Poll(8, 0), 3);
  host.Ask({0x71, 0});
  brick.AdvanceMs(10);
  EXPECT_EQ(host.Poll(0, 0), 7);
  host.Ask({0x91, 0});
  host.Ask({0x71, 0});  // nothing in slot 0
  EXPECT_EQ(brick.Tasks().RunningCount(), 0);
  const auto reply = host.Ask({0x91, 5});  // slot 5 does not exist: answered, ignored
  EXPECT_TRUE(reply && reply->empty());
  // Slot 5 is ignored, so the selection stays at the 0 set just before.
  EXPECT_EQ(host.Poll(8, 0), 0);
}

TEST(DuplicateRuleTest, SameOpcodeByteIsNotExecutedTwice) {
  SimBrick brick;
  // Identical bytes sent twice get the same reply but run once, so variable 0 is 1. The next frame
  // differs in its opcode byte by 0x08 and counts as new.
  const auto frame = Hex("55 ff 00 24 db 00 ff 02 fd 01 fe 00 ff 27 d8");  // var0 += 1
  brick.Receive(frame);
  const auto first = brick.TakeOutput();
  brick.Receive(frame);
  EXPECT_EQ(ToHex(brick.TakeOutput()), ToHex(first));
  EXPECT_EQ(brick.Variable(0), 1);
  brick.Receive(Hex("55 ff 00 2c d3 00 ff 02 fd 01 fe 00 ff 2f d0"));  // toggled: a new command
  EXPECT_EQ(brick.Variable(0), 2);
}

TEST(DuplicateRuleTest, MessagesAreAlwaysTaken) {
  SimBrick brick;
  // Both messages share an opcode byte, yet each is taken; the last value, 9, stays.
  brick.Receive(Hex("55 ff 00 f7 08 07 f8 fe 01"));
  brick.Receive(Hex("55 ff 00 f7 08 09 f6 00 ff"));
  EXPECT_EQ(brick.State().message, 9);
}

TEST(DuplicateRuleTest, AnotherRequestInBetweenResets) {
  SimBrick brick;
  const auto sum = Hex("55 ff 00 24 db 00 ff 02 fd 01 fe 00 ff 27 d8");
  brick.Receive(sum);
  // A different request in between clears the duplicate rule, so the second sum runs and variable
  // 0 reaches 2.
  brick.Receive(Hex("55 ff 00 f7 08 07 f8 fe 01"));
  brick.Receive(sum);
  EXPECT_EQ(brick.Variable(0), 2);
}

TEST(DatalogTest, FillsUpToItsSizeThenReportsFull) {
  SimBrick brick;
  Host host(brick);
  ASSERT_EQ(host.Status({0x52, 2, 0}), 0);
  EXPECT_EQ(host.Status({0x62, 0, 0}), 0);
  EXPECT_EQ(host.Status({0x62, 1, 0}), 0);
  // A log of 2 takes two records and refuses the third with status 1. DatalogEntries counts three:
  // the two records plus a first entry whose value is 3 here.
  EXPECT_EQ(host.Status({0x62, 14, 0}), 1);
  EXPECT_EQ(brick.DatalogEntries().size(), 3u);
  EXPECT_EQ(brick.DatalogEntries()[0].value, 3);
}

TEST(DatalogTest, OnlyLoggableSources) {
  SimBrick brick;
  Host host(brick);
  ASSERT_EQ(host.Status({0x52, 10, 0}), 0);
  EXPECT_EQ(host.Status({0x62, 2, 5}), 1);   // constant
  EXPECT_EQ(host.Status({0x62, 0, 32}), 1);  // no variable 32
  EXPECT_EQ(host.Status({0x62, 9, 3}), 1);   // no sensor 4
  // Only source 14 is accepted here, and its record has type 0x80.
  EXPECT_EQ(host.Status({0x62, 14, 0}), 0);
  EXPECT_EQ(brick.DatalogEntries().back().type, 0x80);
}

TEST(DatalogTest, SizeLimitedByFreeMemory) {
  SimBrick brick;
  Host host(brick);
  // 2048 entries plus the size entry make 2049 × 3 = 6147 bytes, over 6144. 2047 + 1 entries make
  // exactly 6144, so the first free address equals the top.
  EXPECT_EQ(host.Status({0x52, 0x00, 0x08}), 1);         // 2048 entries + size entry > 6 KB
  EXPECT_EQ(host.Status({0x5A & 0xF7, 0xFF, 0x07}), 0);  // 2047 fills memory exactly
  EXPECT_EQ(brick.MemoryMap()[92], 0xE6BA);
  EXPECT_EQ(host.Status({0x25, 0, 0, 0, 1, 0}), 1);  // no room left for code
  // A log size of 0 deletes the log and frees its memory for code again.
  EXPECT_EQ(host.Status({0x52, 0, 0}), 0);           // delete the log
  EXPECT_EQ(host.Status({0x25, 0, 0, 0, 1, 0}), 0);
}

TEST(DatalogTest, NoLogReadsSizeOne) {
  SimBrick brick;
  Host host(brick);
  // With no log, the upload still reports one entry, and logging is refused.
  EXPECT_EQ(ToHex(*host.Ask({0xA4, 0, 0, 1, 0})), "ff 01 00");
  EXPECT_EQ(host.Status({0x62, 0, 0}), 1);
}

TEST(DatalogTest, UploadOutsideTheLogIsEmpty) {
  SimBrick brick;
  Host host(brick);
  ASSERT_EQ(host.Status({0x52, 5, 0}), 0);
  host.Ask({0x62, 0, 0});
  // A log of 5 with one record holds two entries. Index 1 with count 1 gives one 3-byte entry;
  // asking past the end gives nothing rather than a partial reply.
  EXPECT_EQ(host.Ask({0xA4, 1, 0, 1, 0})->size(), 3u);
  EXPECT_TRUE(host.Ask({0xA4, 1, 0, 2, 0})->empty());
  EXPECT_TRUE(host.Ask({0xA4, 0xFF, 0xFF, 0xFF, 0xFF})->empty());
}

TEST(DatalogTest, ProgramLogsTimerAndSensor) {
  SimBrick brick;
  ASSERT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0,
                             Hex("52 0a 00  43 02 c8 00  62 01 00  32 00 03  62 09 00")));
  // The raw reading of 700 gives the light value in the existing comment: 146 - 100 = 46.
  brick.SetSensorRaw(0, 700);
  brick.StartTask(0);
  brick.AdvanceMs(3000);
  const auto log = brick.DatalogEntries();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], (LogRecord{0x20, 20}));
  EXPECT_EQ(log[2], (LogRecord{0x40, 46}));  // light: 146 - 700 / 7
}

}  // namespace
}  // namespace tolle::sim
