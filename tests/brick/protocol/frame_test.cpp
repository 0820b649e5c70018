// Frames: the captured request/reply pairs, the alternating bit, and the streaming decoder's
// handling of noise, damage and truncation.
#include "brick/protocol/frame.h"

#include <gtest/gtest.h>

#include <functional>

#include "brick/protocol/hex.h"
#include "brick/protocol/instructions.h"
#include "brick/protocol/replies.h"

namespace tolle::protocol {
namespace {

using testing::Hex;
using testing::ToHex;

constexpr BrickKind kRcx = BrickKind::kRcx;
constexpr BrickKind kCm = BrickKind::kCyberMaster;

// One captured exchange: a request builder, its frame, and the reply's frame and data bytes, where
// the data excludes the reply opcode.
struct ExchangeCase {
  const char* name;
  BrickKind brick;
  std::function<std::vector<uint8_t>(const Encoder&)> request;
  const char* requestFrame;
  const char* replyFrame;  // "" = the brick does not answer
  const char* replyData;
};

// Adapts an argument-free Encoder method that returns an Instruction into a request builder.
std::function<std::vector<uint8_t>(const Encoder&)> Op(Instruction (Encoder::*f)() const) {
  return [f](const Encoder& e) { return (e.*f)().ToVector(); };
}
template <typename F>
std::function<std::vector<uint8_t>(const Encoder&)> Call(F f) {
  return [f](const Encoder& e) { return f(e).ToVector(); };
}

// Each payload byte is followed by its complement, and a last pair holds the checksum, the low
// byte of the payload sum: SetVar's 14 03 02 e8 03 sums to 0x104, giving 04. Each reply opcode
// here is the complement of its request opcode.
const ExchangeCase kExchanges[] = {
    {"Ping", kRcx, Op(&Encoder::Ping), "55 ff 00 10 ef 10 ef", "55 ff 00 ef 10 ef 10", ""},
    {"PollSensorValue", kRcx, Call([](const Encoder& e) { return e.Poll(9, 0); }),
     "55 ff 00 12 ed 09 f6 00 ff 1b e4", "55 ff 00 ed 12 34 cb 12 ed 33 cc", "34 12"},
    {"PollMotorStatus", kRcx, Call([](const Encoder& e) { return e.Poll(3, 0); }),
     "55 ff 00 12 ed 03 fc 00 ff 15 ea", "55 ff 00 ed 12 47 b8 00 ff 34 cb", "47 00"},
    {"PollWatch", kRcx, Call([](const Encoder& e) { return e.Poll(14, 0); }),
     "55 ff 00 12 ed 0e f1 00 ff 20 df", "55 ff 00 ed 12 3a c5 02 fd 29 d6", "3a 02"},
    {"Battery", kRcx, Op(&Encoder::PBBattery), "55 ff 00 30 cf 30 cf",
     "55 ff 00 cf 30 28 d7 23 dc 1a e5", "28 23"},
    {"FirmwareVersion", kRcx, Op(&Encoder::FirmwareVersion),
     "55 ff 00 15 ea 01 fe 03 fc 05 fa 07 f8 0b f4 30 cf",
     "55 ff 00 ea 15 00 ff 03 fc 00 ff 01 fe 00 ff 03 fc 00 ff 09 f6 fa 05",
     "00 03 00 01 00 03 00 09"},
    {"SetVar", kRcx, Call([](const Encoder& e) { return e.SetVar(3, 2, 1000); }),
     "55 ff 00 14 eb 03 fc 02 fd e8 17 03 fc 04 fb", "55 ff 00 eb 14 eb 14", ""},
    {"OnAC", kRcx, Call([](const Encoder& e) { return e.On("02"); }), "55 ff 00 21 de 85 7a a6 59",
     "55 ff 00 de 21 de 21", ""},
    {"SetPower", kRcx, Call([](const Encoder& e) { return e.SetPower("012", 2, 7); }),
     "55 ff 00 13 ec 07 f8 02 fd 07 f8 23 dc", "55 ff 00 ec 13 ec 13", ""},
    {"SetFwd", kRcx, Call([](const Encoder& e) { return e.SetFwd("02"); }),
     "55 ff 00 e1 1e 85 7a 66 99", "55 ff 00 1e e1 1e e1", ""},
    {"PlayTone", kRcx, Call([](const Encoder& e) { return e.PlayTone(440, 50); }),
     "55 ff 00 23 dc b8 47 01 fe 32 cd 0e f1", "55 ff 00 dc 23 dc 23", ""},
    {"PlaySystemSound", kRcx, Call([](const Encoder& e) { return e.PlaySystemSound(3); }),
     "55 ff 00 51 ae 03 fc 54 ab", "55 ff 00 ae 51 ae 51", ""},
    {"SetWatch", kRcx, Call([](const Encoder& e) { return e.SetWatch(12, 34); }),
     "55 ff 00 22 dd 0c f3 22 dd 50 af", "55 ff 00 dd 22 dd 22", ""},
    {"SelectDisplay", kRcx, Call([](const Encoder& e) { return e.SelectDisplay(2, 1); }),
     "55 ff 00 33 cc 02 fd 01 fe 00 ff 36 c9", "55 ff 00 cc 33 cc 33", ""},
    {"SetSensorMode", kRcx, Call([](const Encoder& e) { return e.SetSensorMode(0, 1, 0); }),
     "55 ff 00 42 bd 00 ff 20 df 62 9d", "55 ff 00 bd 42 bd 42", ""},
    {"SetDataLog", kRcx, Call([](const Encoder& e) { return e.SetDataLog(50); }),
     "55 ff 00 52 ad 32 cd 00 ff 84 7b", "55 ff 00 ad 52 00 ff ad 52", "00"},
    {"DatalogNext", kRcx, Call([](const Encoder& e) { return e.DatalogNext(0, 5); }),
     "55 ff 00 62 9d 00 ff 05 fa 67 98", "55 ff 00 9d 62 00 ff 9d 62", "00"},
    {"UploadDatalogSize", kRcx, Call([](const Encoder& e) { return e.UploadDatalog(0, 1); }),
     "55 ff 00 a4 5b 00 ff 00 ff 01 fe 00 ff a5 5a", "55 ff 00 5b a4 ff 00 04 fb 00 ff 5e a1",
     "ff 04 00"},
    {"SetPowerDownTime", kRcx, Call([](const Encoder& e) { return e.SetPowerDownTime(10); }),
     "55 ff 00 b1 4e 0a f5 bb 44", "55 ff 00 4e b1 4e b1", ""},
    // The station's 0 means long range: brick code 1.
    {"TxPowerLong", kRcx, Call([](const Encoder& e) { return e.PBTxPower(0); }),
     "55 ff 00 31 ce 01 fe 32 cd", "55 ff 00 ce 31 ce 31", ""},
    {"TxPowerShort", kRcx, Call([](const Encoder& e) { return e.PBTxPower(1); }),
     "55 ff 00 31 ce 00 ff 31 ce", "55 ff 00 ce 31 ce 31", ""},
    {"SelectPrgm", kRcx, Call([](const Encoder& e) { return e.SelectPrgm(1); }),
     "55 ff 00 91 6e 01 fe 92 6d", "55 ff 00 6e 91 6e 91", ""},
    {"StartTask", kRcx, Call([](const Encoder& e) { return e.StartTask(0); }),
     "55 ff 00 71 8e 00 ff 71 8e", "55 ff 00 8e 71 8e 71", ""},
    {"StopTask", kRcx, Call([](const Encoder& e) { return e.StopTask(0); }),
     "55 ff 00 81 7e 00 ff 81 7e", "55 ff 00 7e 81 7e 81", ""},
    {"DeleteTask", kRcx, Call([](const Encoder& e) { return e.DeleteTask(1); }),
     "55 ff 00 61 9e 01 fe 62 9d", "55 ff 00 9e 61 9e 61", ""},
    {"DeleteSub", kRcx, Call([](const Encoder& e) { return e.DeleteSub(2); }),
     "55 ff 00 c1 3e 02 fd c3 3c", "55 ff 00 3e c1 3e c1", ""},
    {"MessageFromPc", kRcx, Call([](const Encoder& e) { return e.PcMessage(7); }),
     "55 ff 00 f7 08 07 f8 fe 01", "", ""},
    {"Unlock", kRcx, [](const Encoder& e) { return e.UnlockFirmware(); },
     "55 ff 00 a5 5a 4c b3 45 ba 47 b8 4f b0 ae 51 7a 85",
     "55 ff 00 5a a5 4a b5 75 8a 73 8c 74 8b 20 df 61 9e 20 df 62 9d 69 96 74 8b 20 df 6f 90 66 "
     "99 66 99 20 df 74 8b 68 97 65 9a 20 df 62 9d 6c 93 6f 90 63 9c 6b 94 21 de e8 17",
     "4a 75 73 74 20 61 20 62 69 74 20 6f 66 66 20 74 68 65 20 62 6c 6f 63 6b 21"},
    {"CmPing", kCm, Op(&Encoder::Ping), "fe 00 00 ff 10 ef 10 ef", "fe 00 00 ff ef 10 ef 10", ""},
    {"CmDrive", kCm, Call([](const Encoder& e) { return e.Drive(3, -3); }),
     "fe 00 00 ff 41 be 3b c4 7c 83", "fe 00 00 ff be 41 be 41", ""},
    {"CmBeginTask", kCm, Call([](const Encoder& e) { return e.BeginTask(0, 8); }),
     "fe 00 00 ff 25 da 00 ff 00 ff 00 ff 08 f7 00 ff 2d d2", "fe 00 00 ff da 25 00 ff da 25",
     "00"},
};

class Exchange : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(Exchange, RequestEncodesAsCaptured) {
  const ExchangeCase& c = GetParam();
  // The payload is built for the case's brick, so CyberMaster rows get that brick's encoding.
  std::vector<uint8_t> payload = c.request(Encoder(c.brick));
  EXPECT_EQ(ToHex(EncodeFrame(c.brick, payload)), c.requestFrame);
}

TEST_P(Exchange, RequestDecodesToItsPayload) {
  const ExchangeCase& c = GetParam();
  std::vector<uint8_t> payload = c.request(Encoder(c.brick));
  // Decoding the captured request must give back exactly the builder's payload.
  DecodedFrame frame = DecodeRequest(Hex(c.requestFrame), c.brick);
  ASSERT_TRUE(frame.ok()) << FrameErrorText(frame.error);
  EXPECT_EQ(frame.payload, payload);
}

TEST_P(Exchange, ReplyMatchesTheTableAndDecodes) {
  const ExchangeCase& c = GetParam();
  std::vector<uint8_t> payload = c.request(Encoder(c.brick));
  // ReplyLength maps the request to the number of reply data bytes, or to kNoReply.
  int32_t length = ReplyLength(payload, c.brick);
  // A row without a reply frame only checks that the table expects none.
  if (std::string_view(c.replyFrame).empty()) {
    EXPECT_EQ(length, kNoReply);
    return;
  }
  std::vector<uint8_t> data = Hex(c.replyData);
  ASSERT_EQ(length, static_cast<int32_t>(data.size()));
  EXPECT_EQ(ToHex(EncodeReply(c.brick, payload[0], data)), c.replyFrame);
  // DecodeReply has to be told the request opcode and the data length to expect.
  DecodedFrame reply = DecodeReply(Hex(c.replyFrame), c.brick, payload[0], data.size());
  ASSERT_TRUE(reply.ok()) << FrameErrorText(reply.error);
  // payload[0] is the reply opcode; the data follows it.
  EXPECT_EQ(reply.payload[0], ReplyOpcode(payload[0]));
  EXPECT_EQ(ToHex(std::span(reply.payload).subspan(1)), c.replyData);
}

// Each test is named after its row.
INSTANTIATE_TEST_SUITE_P(Captured, Exchange, ::testing::ValuesIn(kExchanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Exchange, MemMapRequestAndItsLongReply) {
  Encoder rcx(kRcx);
  std::vector<uint8_t> request = rcx.MemMap().ToVector();
  EXPECT_EQ(ToHex(EncodeFrame(kRcx, request)), "55 ff 00 20 df 20 df");
  // The RCX answers MemMap with 188 data bytes, the CyberMaster with 20.
  ASSERT_EQ(ReplyLength(request, kRcx), 188);
  EXPECT_EQ(ReplyLength(request, kCm), 20);
  std::vector<uint8_t> words(188);
  // 0xCE + i wraps past 0xFF, so neighbouring bytes always differ.
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint8_t>(0xCE + i);
  std::vector<uint8_t> reply = EncodeReply(kRcx, 0x20, words);
  // 3 header bytes plus a complemented pair for the opcode, each of the 188 data bytes and the
  // checksum: 3 + 2 × 190 = 383.
  EXPECT_EQ(reply.size(), 3 + 2 * (1 + 188 + 1));
  // DF is the complement of the request opcode 20.
  EXPECT_EQ(ToHex(std::span(reply).first(5)), "55 ff 00 df 20");
  DecodedFrame decoded = DecodeReply(reply, kRcx, 0x20, 188);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(std::vector<uint8_t>(decoded.payload.begin() + 1, decoded.payload.end()), words);
}

TEST(Exchange, CyberMasterUnlockCarriesItsText) {
  // UnlockFirmware returns bytes directly, not an Instruction.
  std::vector<uint8_t> unlock = Encoder(kCm).UnlockFirmware();
  std::vector<uint8_t> frame = EncodeFrame(kCm, unlock);
  std::string expected = "fe 00 00 ff a5 5a";
  // The string_view excludes the literal's terminator, so exactly its 26 characters get complement
  // pairs.
  for (char c : std::string_view("Do you byte, when I knock?")) {
    uint8_t b = static_cast<uint8_t>(c);
    expected += " " + ToHex(std::vector<uint8_t>{b, static_cast<uint8_t>(~b)});
  }
  // The expected frame is the header, the opcode pair, one pair per character and the checksum
  // pair.
  EXPECT_EQ(ToHex(frame), expected + " 85 7a");
}

TEST(CommandToggle, RepeatedCommandsAlternateTheBit) {
  // An opcode that differs from the previous one goes out plain, and each repeat flips bit 0x08
  // relative to the last send (0x12, 0x1A, 0x12); Reset forgets the previous opcode.
  CommandToggle toggle;
  EXPECT_EQ(toggle.Next(0x12), 0x12);
  EXPECT_EQ(toggle.Next(0x12), 0x1A);
  EXPECT_EQ(toggle.Next(0x12), 0x12);
  EXPECT_EQ(toggle.Next(0x10), 0x10);
  EXPECT_EQ(toggle.Next(0x12), 0x12);
  toggle.Reset();
  EXPECT_EQ(toggle.Next(0x12), 0x12);
}

TEST(CommandToggle, CapturedSequences) {
  Encoder rcx(kRcx);
  CommandToggle toggle;
  // Two polls in a row: the second goes out as 1A and is answered E5.
  std::vector<uint8_t> poll = rcx.Poll(9, 0).ToVector();
  // This first, discarded call records the earlier poll, so the next one gets the toggled form.
  toggle.Next(poll[0]);
  poll[0] = toggle.Next(poll[0]);
  EXPECT_EQ(ToHex(EncodeFrame(kRcx, poll)), "55 ff 00 1a e5 09 f6 00 ff 23 dc");
  // The reply opcode E5 is the complement of the toggled 1A, not of 12.
  EXPECT_EQ(ToHex(EncodeReply(kRcx, poll[0], Hex("34 12"))), "55 ff 00 e5 1a 34 cb 12 ed 2b d4");
  // DecodeReply is given the toggled opcode that was actually sent.
  DecodedFrame reply = DecodeReply(Hex("55 ff 00 e5 1a 34 cb 12 ed 2b d4"), kRcx, poll[0], 2);
  EXPECT_TRUE(reply.ok());

  // SetFwd then AlterDir: the same opcode E1, so the second is sent as E9.
  CommandToggle t2;
  std::vector<uint8_t> fwd = rcx.SetFwd("02").ToVector();
  std::vector<uint8_t> flip = rcx.AlterDir("012").ToVector();
  fwd[0] = t2.Next(fwd[0]);
  flip[0] = t2.Next(flip[0]);
  EXPECT_EQ(ToHex(EncodeFrame(kRcx, flip)), "55 ff 00 e9 16 47 b8 30 cf");
  // AlterDir's reply carries no data, only the opcode pair and checksum pair.
  EXPECT_EQ(ToHex(EncodeReply(kRcx, flip[0], {})), "55 ff 00 16 e9 16 e9");

  // Upload of entries 1..3 right after the size upload: AC, answered 53.
  CommandToggle t3;
  // Recording A4 as the previous request makes the next A4 go out as AC.
  t3.Next(0xA4);
  std::vector<uint8_t> upload = rcx.UploadDatalog(1, 3).ToVector();
  upload[0] = t3.Next(upload[0]);
  EXPECT_EQ(ToHex(EncodeFrame(kRcx, upload)), "55 ff 00 ac 53 01 fe 00 ff 03 fc 00 ff b0 4f");
  // Nine data bytes follow the reply opcode 53, the complement of AC.
  DecodedFrame entries =
      DecodeReply(Hex("55 ff 00 53 ac 00 ff 64 9b 00 ff 20 df 37 c8 00 ff 42 bd fd 02 ff 00 4c b3"),
                  kRcx, upload[0], 9);
  ASSERT_TRUE(entries.ok());
  EXPECT_EQ(ToHex(entries.payload), "53 00 64 00 20 37 00 42 fd ff");
}

// --- The streaming decoder ---

std::vector<DecodedFrame> FeedAll(FrameDecoder& decoder, const std::vector<uint8_t>& bytes,
                                  bool byteByByte = false) {
  // Byte-by-byte feeding checks that the decoder keeps its state across Feed calls.
  std::vector<DecodedFrame> out;
  if (byteByByte) {
    for (uint8_t b : bytes) decoder.Feed(std::span(&b, 1), out);
  } else {
    decoder.Feed(bytes, out);
  }
  // Finish reports what remains of an unfinished frame; an empty result means nothing was pending.
  if (auto end = decoder.Finish()) out.push_back(*end);
  return out;
}

// One line per result: "ok <payload hex>" or the error text.
std::string Summary(const std::vector<DecodedFrame>& frames) {
  // Results are joined with " | ", so one string compares a whole stream.
  std::string text;
  for (const DecodedFrame& f : frames) {
    if (!text.empty()) text += " | ";
    text += f.ok() ? "ok " + ToHex(f.payload) : std::string(FrameErrorText(f.error));
  }
  return text;
}

struct StreamCase {
  const char* name;
  const char* bytes;
  const char* expected;
};

// Noise before a header is skipped, and a frame cut short by a new header reports bad complement,
// with decoding resuming at that header. An unknown opcode is reported before the next frame, and
// the toggled 18 is accepted as is. A transfer block's size field decides how many pairs to read,
// and an oversized one is refused.
const StreamCase kRequestStreams[] = {
    {"Good", "55 ff 00 12 ed 09 f6 00 ff 1b e4", "ok 12 09 00"},
    {"BadComplement", "55 ff 00 12 ed 09 f7 00 ff 1b e4", "bad complement"},
    {"BadChecksumComplement", "55 ff 00 12 ed 09 f6 00 ff 1b e5", "bad complement"},
    {"BadChecksum", "55 ff 00 12 ed 09 f6 01 fe 1b e4", "bad checksum"},
    {"Truncated", "55 ff 00 12 ed 09 f6 00", "truncated frame"},
    {"TruncatedHeader", "55 ff", "truncated frame"},
    {"NoiseBeforeHeader", "00 13 55 aa ff 55 55 ff 00 10 ef 10 ef", "ok 10"},
    {"TwoFramesBackToBack", "55 ff 00 10 ef 10 ef 55 ff 00 30 cf 30 cf", "ok 10 | ok 30"},
    {"TruncatedThenGood", "55 ff 00 12 ed 09 55 ff 00 10 ef 10 ef", "bad complement | ok 10"},
    {"CutAfterPairThenGood", "55 ff 00 12 ed 55 ff 00 10 ef 10 ef", "bad complement | ok 10"},
    {"UnknownOpcodeThenGood", "55 ff 00 01 fe 55 ff 00 10 ef 10 ef", "unknown opcode | ok 10"},
    {"ToggledForm", "55 ff 00 18 e7 18 e7", "ok 18"},
    {"TransferCarriesItsLength", "55 ff 00 45 ba 00 ff 00 ff 02 fd 00 ff 51 ae 00 ff 51 ae e9 16",
     "ok 45 00 00 02 00 51 00 51"},
    {"TransferTooLong", "55 ff 00 45 ba 00 ff 00 ff 01 fe 20 df", "transfer block too long"},
    {"ProgramOnlyOpcodeIsFramed", "55 ff 00 17 e8 00 ff 17 e8", "ok 17 00"},
};

class RequestStream : public ::testing::TestWithParam<StreamCase> {};

// Both feeding modes must give the same summary.
TEST_P(RequestStream, WholeAndByteByByte) {
  const StreamCase& c = GetParam();
  FrameDecoder whole(kRcx, FrameDecoder::Direction::kRequests);
  EXPECT_EQ(Summary(FeedAll(whole, Hex(c.bytes))), c.expected);
  FrameDecoder pieces(kRcx, FrameDecoder::Direction::kRequests);
  EXPECT_EQ(Summary(FeedAll(pieces, Hex(c.bytes), true)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rcx, RequestStream, ::testing::ValuesIn(kRequestStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameDecoder, CyberMasterRequestsNeedTheirHeader) {
  FrameDecoder cm(kCm, FrameDecoder::Direction::kRequests);
  // The first frame carries the RCX header, so the CyberMaster decoder yields only the second.
  EXPECT_EQ(Summary(FeedAll(cm, Hex("55 ff 00 10 ef 10 ef fe 00 00 ff 10 ef 10 ef"))), "ok 10");
  // The CyberMaster's unlock carries its 26-byte text.
  std::vector<uint8_t> unlock = Encoder(kCm).UnlockFirmware();
  // The opcode plus the 26-character text.
  ASSERT_EQ(unlock.size(), 27u);
  FrameDecoder cm2(kCm, FrameDecoder::Direction::kRequests);
  std::vector<DecodedFrame> frames = FeedAll(cm2, EncodeFrame(kCm, unlock));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].payload, unlock);
}

TEST(FrameDecoder, ReplySkipsTheEchoAndFindsAClippedHeader) {
  const std::vector<uint8_t> echo = Hex("55 ff 00 10 ef 10 ef");
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"echo then reply", ToHex(echo) + " 55 ff 00 ef 10 ef 10"},
      {"header without 55", "ff 00 ef 10 ef 10"},
      {"only the last header byte", "00 ef 10 ef 10"},
      {"noise and a foreign reply first", "00 de 21 de 21 00 ef 10 ef 10"},
  };
  for (const Case& c : cases) {
    FrameDecoder decoder(kRcx, FrameDecoder::Direction::kReplies);
    // Expects a reply to opcode 0x10 with no data. The decoder passes over the echoed request, a
    // reply to another opcode, and a header clipped down to ff 00 or just 00.
    decoder.ExpectReply(0x10, 0);
    EXPECT_EQ(Summary(FeedAll(decoder, Hex(c.bytes))), "ok ef") << c.name;
  }
}

TEST(FrameDecoder, ReplyIsTakenOnlyWhenExpectedAndOnlyOnce) {
  FrameDecoder decoder(kRcx, FrameDecoder::Direction::kReplies);
  std::vector<DecodedFrame> out;
  // With no reply expected, a reply frame is dropped.
  decoder.Feed(Hex("55 ff 00 ef 10 ef 10"), out);
  EXPECT_TRUE(out.empty());
  decoder.ExpectReply(0x10, 0);
  // Only the first of two identical replies is taken; the expectation is spent once it is met.
  decoder.Feed(Hex("55 ff 00 ef 10 ef 10 55 ff 00 ef 10 ef 10"), out);
  EXPECT_EQ(Summary(out), "ok ef");
}

// E7 is the complement of 18, the toggled form of 10, yet it is accepted as the reply to 0x10.
TEST(FrameDecoder, ReplyOfEitherToggleFormIsAccepted) {
  // The host compares reply opcodes without the alternating bit.
  DecodedFrame reply = DecodeReply(Hex("55 ff 00 e7 18 e7 18"), kRcx, 0x10, 0);
  EXPECT_TRUE(reply.ok());
}

TEST(FrameDecoder, EmptyDatalogUploadWhenAllowed) {
  const std::vector<uint8_t> empty = Hex("55 ff 00 5b a4 5b a4");
  // With mayBeEmpty, a reply holding only its opcode stands for an empty datalog even though 6
  // data bytes were expected.
  DecodedFrame reply = DecodeReply(empty, kRcx, 0xA4, 6, /*mayBeEmpty=*/true);
  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(ToHex(reply.payload), "5b");
  // Without the flag, the same reply counts as truncated.
  EXPECT_EQ(DecodeReply(empty, kRcx, 0xA4, 6).error, FrameError::kTruncated);
  // With data, the same decoder reads the full entries.
  DecodedFrame full = DecodeReply(Hex("55 ff 00 5b a4 ff 00 04 fb 00 ff 5e a1"), kRcx, 0xA4, 3,
                                  /*mayBeEmpty=*/true);
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(ToHex(full.payload), "5b ff 04 00");
}

TEST(FrameDecoder, CyberMasterReplyFoundAfterFF) {
  // A CyberMaster reply is found with its full header, or with only the trailing ff before the
  // opcode.
  DecodedFrame reply = DecodeReply(Hex("fe 00 00 ff be 41 be 41"), kCm, 0x41, 0);
  EXPECT_TRUE(reply.ok());
  DecodedFrame clipped = DecodeReply(Hex("ff be 41 be 41"), kCm, 0x41, 0);
  EXPECT_TRUE(clipped.ok());
}

TEST(FrameDecoder, RecoversAfterEveryKindOfDamage) {
  // A long stream of good frames with one byte flipped at every possible place: the decoder
  // reports the damaged frame and still decodes every frame after it.
  Encoder rcx(kRcx);
  std::vector<uint8_t> frame = EncodeFrame(kRcx, rcx.SetVar(3, 2, 1000).ToVector());
  for (size_t flip = 0; flip < frame.size(); ++flip) {
    std::vector<uint8_t> stream = frame;
    // XOR with 0x5A always changes the byte, so each pass damages exactly one position of the
    // first frame.
    stream[flip] ^= 0x5A;
    // Three intact copies follow the damaged frame.
    for (int i = 0; i < 3; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    FrameDecoder decoder(kRcx, FrameDecoder::Direction::kRequests);
    std::vector<DecodedFrame> out = FeedAll(decoder, stream);
    int good = 0;
    for (const DecodedFrame& f : out) good += f.ok() ? 1 : 0;
    // Exactly three good results: the damaged frame never decodes as good and never hides a frame
    // after it.
    EXPECT_EQ(good, 3) << "flipped byte " << flip << ": " << Summary(out);
  }
}

}  // namespace
}  // namespace tolle::protocol
