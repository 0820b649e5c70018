// Download sequences: a captured program download, firmware images read from S-records (good
// and damaged), and the firmware download sequence.
#include "brick/protocol/download.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "brick/protocol/firmware.h"
#include "brick/protocol/frame.h"
#include "brick/protocol/hex.h"

namespace tolle::protocol {
namespace {

using testing::Hex;
using testing::ToHex;
using K = Assembler::BodyKind;

// Every test in this file frames for the RCX; the CyberMaster appears only where a request is
// expected to be refused.
constexpr BrickKind kRcx = BrickKind::kRcx;

// Frames the requests as a host sends them, alternating bit included.
std::vector<std::string> Frames(const std::vector<std::vector<uint8_t>>& requests) {
  // A fresh toggle per call, so the first request of each list goes out in plain form and later
  // ones follow the repeat rule that CommandToggle's own tests show.
  CommandToggle toggle;
  std::vector<std::string> frames;
  // The loop copies each request, so rewriting its opcode byte leaves the caller's vectors
  // untouched.
  for (std::vector<uint8_t> request : requests) {
    // Only byte 0, the opcode, is rewritten; consecutive requests with the same opcode, such as
    // back-to-back transfer blocks, alternate between two forms.
    request[0] = toggle.Next(request[0]);
    frames.push_back(ToHex(EncodeFrame(kRcx, request)));
  }
  return frames;
}

// The expected list has ten frames: four preamble requests, the subroutine's begin and its single
// block, then the task's begin and its three blocks.
TEST(ProgramDownload, CapturedDownloadOfASubroutineAndATask) {
  Encoder rcx(kRcx);
  Assembler a(kRcx);
  a.SetAlwaysLong(true);  // the captured task was laid out with long branches
  a.Begin(K::kTask, 0);
  a.Add(a.encoder().SetVar(1, 2, 3));
  // Source 2 is the constant source (kConst in the flow programs), so the loop body repeats three
  // times.
  a.Loop(2, 3);
  a.Add(a.encoder().PlaySystemSound(1));
  a.EndLoop();
  // Read as source 0 (variable) 1, relation 0 (greater), source 2 (constant) 5, so the On branch
  // runs when variable 1 exceeds 5.
  a.If(0, 1, 0, 2, 5);
  a.Add(a.encoder().On("0"));
  a.Else();
  a.Add(a.encoder().Off("0"));
  a.EndIf();
  // Relation 3 is not-equal, so the loop runs while source 9 value 0 differs from the constant 1.
  a.While(9, 0, 3, 2, 1);
  a.Add(a.encoder().Wait(2, 50));
  a.EndWhile();
  // Calls subroutine 0, the two-byte body that is downloaded ahead of this task.
  a.Add(a.encoder().GoSub(0));
  Assembler::Result task = a.Finish();
  ASSERT_TRUE(task.ok());

  // The preamble sent before any body: ping, stop all tasks, delete all tasks, delete all
  // subroutines.
  std::vector<std::vector<uint8_t>> requests = {
      rcx.Ping().ToVector(), rcx.StopAllTasks().ToVector(), rcx.DeleteAllTasks().ToVector(),
      rcx.DeleteAllSubs().ToVector()};
  Requests sub = ProgramDownload(rcx, K::kSub, 0, Hex("51 00"));
  Requests main = ProgramDownload(rcx, K::kTask, 0, task.code);
  // Both downloads must succeed before their requests are spliced in.
  ASSERT_TRUE(sub.ok() && main.ok());
  // Subroutine before task keeps the captured order; since Frames toggles across the whole list,
  // reordering would change which frames carry the flipped bit.
  requests.insert(requests.end(), sub.requests.begin(), sub.requests.end());
  requests.insert(requests.end(), main.requests.begin(), main.requests.end());

  // Each frame starts 55 ff 00 and then gives every payload byte followed by its complement,
  // ending with a checksum pair. The task's blocks carry indexes 1, 2 and then 0. Only the middle
  // one is toggled, because it is the only block that directly follows another block with a plain
  // opcode.
  EXPECT_EQ(Frames(requests),
            (std::vector<std::string>{
                "55 ff 00 10 ef 10 ef",
                "55 ff 00 50 af 50 af",
                "55 ff 00 40 bf 40 bf",
                "55 ff 00 70 8f 70 8f",
                "55 ff 00 35 ca 00 ff 00 ff 00 ff 02 fd 00 ff 37 c8",
                "55 ff 00 45 ba 00 ff 00 ff 02 fd 00 ff 51 ae 00 ff 51 ae e9 16",
                "55 ff 00 25 da 00 ff 00 ff 00 ff 30 cf 00 ff 55 aa",
                "55 ff 00 45 ba 01 fe 00 ff 14 eb 00 ff 14 eb 01 fe 02 fd 03 fc 00 ff 82 7d 02 fd "
                "03 fc 92 6d 07 f8 00 ff 51 ae 01 fe 72 8d 86 79 00 ff 95 6a 42 bd 00 ff 05 fa 60 "
                "9f 1a e5",
                "55 ff 00 4d b2 02 fd 00 ff 14 eb 00 ff 00 ff 01 fe 07 f8 00 ff 21 de 81 7e 72 8d "
                "04 fb 00 ff 21 de 41 be 95 6a c2 3d 09 f6 01 fe 00 ff 00 ff 09 f6 00 ff 43 bc 2f "
                "d0 c1 3e",
                "55 ff 00 45 ba 00 ff 00 ff 08 f7 00 ff 02 fd 32 cd 00 ff 72 8d 8d 72 00 ff 17 e8 "
                "00 ff 4a b5 e1 1e",
            }));
}

TEST(ProgramDownload, BlockIndexesAndSizes) {
  Encoder rcx(kRcx);
  // A 45-byte body of one repeated byte, so only the block headers differ between cases.
  std::vector<uint8_t> body(45, 0x50);
  struct Case {
    size_t chunk;
    const char* indexesAndSizes;
  } cases[] = {{20, "1:20 2:20 0:5"}, {45, "0:45"}, {100, "0:45"}, {15, "1:15 2:15 0:15"}};
  for (const Case& c : cases) {
    Requests r = ProgramDownload(rcx, K::kTask, 3, body, c.chunk);
    ASSERT_TRUE(r.ok()) << r.error;
    // Whatever the chunk, the begin request names task 3 and the whole size 45 (0x2d),
    // little-endian.
    EXPECT_EQ(ToHex(r.requests[0]), "25 00 03 00 2d 00");
    std::string blocks;
    for (size_t i = 1; i < r.requests.size(); ++i) {
      const std::vector<uint8_t>& b = r.requests[i];
      if (!blocks.empty()) blocks += " ";
      // Bytes 1-2 of a block are its index and bytes 3-4 its data size, both little-endian.
      blocks += std::to_string(b[1] | b[2] << 8) + ":" + std::to_string(b[3] | b[4] << 8);
    }
    EXPECT_EQ(blocks, c.indexesAndSizes) << "chunk " << c.chunk;
  }
}

// The link counts progress by the data each block carries, in either form of the
// alternating bit; nothing else carries transfer data.
TEST(ProgramDownload, TransferDataLengthReadsTheLengthField) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t length;
  };
  // The length comes from the block's size field, not from the bytes present. ToggledBlock states
  // 2 with three bytes after it, and LongBlock states 0x01c8 = 456 with none. A block cut before
  // its size field counts 0, as do requests that are not blocks.
  const Case cases[] = {
      {"Block", "45 01 00 03 00 51 01 50 a2", 3}, {"ToggledBlock", "4d 02 00 02 00 51 01 52", 2},
      {"LongBlock", "45 00 00 c8 01", 456},       {"HeadOnly", "45 01 00", 0},
      {"BeginTask", "25 00 00 00 03 00", 0},      {"Ping", "10", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TransferDataLength(Hex(c.bytes)), c.length);
  }
}

TEST(ProgramDownload, EmptyBodyIsOnlyTheBegin) {
  // An empty body yields only the begin request, for subroutine 1 with size 0, and no blocks.
  Requests r = ProgramDownload(Encoder(kRcx), K::kSub, 1, {});
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.requests.size(), 1u);
  EXPECT_EQ(ToHex(r.requests[0]), "35 00 01 00 00 00");
}

// Each line exercises one refusal: task number 10, subroutine 4 on a CyberMaster, a chunk size of
// 0, and a chunk one past kMaxTransferLength.
TEST(ProgramDownload, Refusals) {
  Encoder rcx(kRcx);
  EXPECT_FALSE(ProgramDownload(rcx, K::kTask, 10, Hex("51 00")).ok());
  EXPECT_FALSE(ProgramDownload(Encoder(BrickKind::kCyberMaster), K::kSub, 4, Hex("51 00")).ok());
  EXPECT_FALSE(ProgramDownload(rcx, K::kTask, 0, Hex("51 00"), 0).ok());
  EXPECT_FALSE(ProgramDownload(rcx, K::kTask, 0, Hex("51 00"), kMaxTransferLength + 1).ok());
}

// --- Firmware ---

std::string ReadFixture(const std::string& name) {
  // The directory comes from the TOLLE_PROTOCOL_TEST_DATA definition; binary mode keeps the file's
  // line endings as stored.
  std::ifstream in(std::string(TOLLE_PROTOCOL_TEST_DATA) + "/firmware/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture holds 450 bytes (i * 7 + 3) at 0x8000, in S1 records of 32 bytes, entry 0x8000.
std::vector<uint8_t> FixtureImage() {
  std::vector<uint8_t> image;
  // The value wraps modulo 256 on the cast, e.g. i = 37 gives 262, stored as 6.
  for (int i = 0; i < 450; ++i) image.push_back(static_cast<uint8_t>(i * 7 + 3));
  return image;
}

TEST(Firmware, ReadsTheSRecordFile) {
  FirmwareRead read =
      ReadFirmwareFile(std::string(TOLLE_PROTOCOL_TEST_DATA) + "/firmware/small.srec");
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.image.bytes, FixtureImage());
  EXPECT_EQ(read.image.entry, 0x8000);
  EXPECT_EQ(FirmwareChecksum(read.image.bytes), 0xDCAD);
}

TEST(Firmware, MissingFile) {
  // The error text quotes the path that could not be read.
  FirmwareRead read = ReadFirmwareFile("/nonexistent/firmware.lgo");
  EXPECT_EQ(read.error, "cannot read firmware file /nonexistent/firmware.lgo");
}

// Replaces the first occurrence of `from` in the fixture text.
std::string Damaged(std::string_view from, std::string_view to) {
  std::string text = ReadFixture("small.srec");
  // Only the first occurrence is found, so `from` must be chosen to be unique where the damage is
  // meant.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // When `from` is absent, the EXPECT_NE above fails and the text comes back undamaged, so that
  // case also fails on its error text.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(Firmware, DamagedFilesAreRefusedWithTheirLine) {
  // Each damaged case edits one spot of the fixture, and the expected error names that spot's
  // 1-based line. The two no-data cases show that a header alone counts as no data, the same as an
  // empty file.
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"data byte changed", Damaged("030A1118", "030A1119"),
       "firmware file line 2: checksum error"},
      {"checksum changed", Damaged("C7CED5DC6C", "C7CED5DC6D"),
       "firmware file line 2: checksum error"},
      {"bad hex digit", Damaged("S1238020E3", "S1238020G3"), "firmware file line 3: bad hex digit"},
      {"line cut short", Damaged("S10581C0434A2C", "S10581C043"),
       "firmware file line 16: byte count does not match the record"},
      {"odd digits", Damaged("S10581C0434A2C", "S10581C0434A2"),
       "firmware file line 16: odd number of hex digits"},
      {"not a record", Damaged("S9038000", "X9038000"), "firmware file line 17: not an S-record"},
      {"unknown type", Damaged("S9038000", "S4038000"),
       "firmware file line 17: unknown record type S4"},
      {"below 0x8000", "S1057FFF010279\r\n",
       "firmware file line 1: data outside the firmware area 8000..FFFF"},
      {"only a header", "S00600004844521B\n", "firmware file holds no data"},
      {"empty file", "", "firmware file holds no data"},
  };
  for (const Case& c : cases) {
    // ReadSRecords parses text directly, so hand-written cases need no files.
    FirmwareRead read = ReadSRecords(c.text);
    EXPECT_EQ(read.error, c.error) << c.name;
    // A read may keep bytes only if it also reports an error.
    EXPECT_TRUE(read.image.bytes.empty() || !read.ok()) << c.name;
  }
}

TEST(Firmware, WiderAddressesTrimmedZerosAndGaps) {
  // S2 data at 0x8010 (3 address bytes), a header asking to drop trailing zeros, S8 entry.
  std::string text =
      "S0130000"
      "3F4C49425F56455253494F4E5F4C3030"
      "AB\n"
      "S2080080100102000062\n"
      "S804008000"
      "7B\n";
  // Fix up the checksums the hand-written lines need.
  auto fix = [](const std::string& line) {
    // Drops the two-character record type and the two old checksum digits, leaving the count,
    // address and data bytes.
    std::vector<uint8_t> bytes = Hex(line.substr(2, line.size() - 4));
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    char ck[3];
    // The checksum is the ones' complement of the low byte of their sum: for S804008000, the bytes
    // 04 00 80 00 sum to 0x84, giving 7B.
    std::snprintf(ck, sizeof ck, "%02X", static_cast<uint8_t>(~sum));
    return line.substr(0, line.size() - 2) + ck;
  };
  std::istringstream lines(text);
  std::string line, fixed;
  while (std::getline(lines, line)) fixed += fix(line) + "\n";
  FirmwareRead read = ReadSRecords(fixed);
  ASSERT_TRUE(read.ok()) << read.error;
  // The image starts at 0x8000, so the 0x10 bytes before the S2 data at 0x8010 are filled with
  // zeros.
  std::vector<uint8_t> expected(0x10, 0);
  expected.push_back(1);
  expected.push_back(2);  // the two zeros after it are dropped
  EXPECT_EQ(read.image.bytes, expected);
  EXPECT_EQ(read.image.entry, 0x8000);
}

TEST(Firmware, ChecksumCoversOnlyTheFirst4C00Bytes) {
  // 0x5000 ones would sum to 0x5000, but only the first 0x4C00 bytes count, giving 0x4C00.
  std::vector<uint8_t> image(0x5000, 1);
  EXPECT_EQ(FirmwareChecksum(image), 0x4C00);
  // A short image sums all its bytes: 3 × 0xFF = 0x2FD.
  EXPECT_EQ(FirmwareChecksum(Hex("ff ff ff")), 0x02FD);
}

TEST(Firmware, CapturedDownloadSequence) {
  FirmwareImage image{FixtureImage(), 0x8000};
  Requests r = FirmwareDownload(Encoder(kRcx), image);
  ASSERT_TRUE(r.ok()) << r.error;
  std::vector<std::string> frames = Frames(r.requests);
  // Two setup frames, three data blocks, then the same unlock request the frame tests capture.
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[0], "55 ff 00 65 9a 01 fe 03 fc 05 fa 07 f8 0b f4 80 7f");
  // Carries the entry 0x8000 and the image checksum 0xDCAD, both little-endian.
  EXPECT_EQ(frames[1], "55 ff 00 75 8a 00 ff 80 7f ad 52 dc 23 00 ff 7e 81");
  // Blocks 1 and 2 of 200 bytes, then the last one (index 0) of 50; the data checksum and the
  // frame checksum close each frame.
  struct Block {
    const char* head;
    const char* tail;
    size_t wireBytes;
  } blocks[] = {{"55 ff 00 45 ba 01 fe 00 ff c8 37 00 ff", "7c 83 06 f9", 417},
                {"55 ff 00 4d b2 02 fd 00 ff c8 37 00 ff", "3c c3 8f 70", 417},
                {"55 ff 00 45 ba 00 ff 00 ff 32 cd 00 ff", "f5 0a 61 9e", 117}};
  for (int i = 0; i < 3; ++i) {
    const std::string& f = frames[2 + i];
    // 38 characters are the first 13 bytes: header, opcode pair, index pair and size pair, where
    // the size is 0xc8 = 200 or 0x32 = 50.
    EXPECT_EQ(f.substr(0, 38), blocks[i].head);
    // The last 11 characters are the final 4 bytes: the data checksum pair and the frame checksum
    // pair.
    EXPECT_EQ(f.substr(f.size() - 11), blocks[i].tail);
    // Each byte takes three characters except the last, which has no trailing space; a 200-byte
    // block is 3 + 2 × (1 + 2 + 2 + 200 + 1 + 1) = 417 bytes, and a 50-byte one is 117.
    EXPECT_EQ((f.size() + 1) / 3, blocks[i].wireBytes);
  }
  EXPECT_EQ(frames[5], "55 ff 00 a5 5a 4c b3 45 ba 47 b8 4f b0 ae 51 7a 85");
}

TEST(Firmware, DownloadRefusals) {
  // Three refusals: an image with no bytes, one byte past kMaxFirmwareBytes, and a good image sent
  // to a CyberMaster.
  FirmwareImage empty;
  EXPECT_FALSE(FirmwareDownload(Encoder(kRcx), empty).ok());
  FirmwareImage big{std::vector<uint8_t>(kMaxFirmwareBytes + 1, 0), 0x8000};
  EXPECT_FALSE(FirmwareDownload(Encoder(kRcx), big).ok());
  FirmwareImage fine{FixtureImage(), 0x8000};
  EXPECT_FALSE(FirmwareDownload(Encoder(BrickKind::kCyberMaster), fine).ok());
}

}  // namespace
}  // namespace tolle::protocol
