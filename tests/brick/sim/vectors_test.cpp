// The simulated brick against the captured and documented wire exchanges: request bytes in,
// the exact reply bytes out.
#include <gtest/gtest.h>

#include <functional>

#include "brick/protocol/instructions.h"
#include "sim_test_support.h"

namespace tolle::sim {
namespace {

using testing::Hex;
using testing::ToHex;

// One wire exchange: a name that becomes the test's suffix, a setup run on a fresh brick before
// the request, the request bytes as hex, and the exact reply expected, compared as hex text.
struct VectorCase {
  const char* name;
  // Setup may send frames of its own; it goes through Send, which throws their replies away so
  // that only the request's reply is compared.
  std::function<void(SimBrick&)> setup;
  const char* request;
  const char* reply;  // "" = the brick stays silent
};

// Setup for the cases that start from a brick in its initial state.
void Nothing(SimBrick&) {}

// Feeds a frame to the brick and drains whatever it answers, so setup traffic never leaks into the
// output that the test takes afterwards.
void Send(SimBrick& brick, const char* hex) {
  brick.Receive(Hex(hex));
  brick.TakeOutput();
}

// Both upload cases read the datalog built here. Each log request records the source's value at
// that moment, so the variable, the timer and the sensor must be given their values before the
// requests that log them.
void ThreeLogEntries(SimBrick& brick) {
  Send(brick, "55 ff 00 52 ad 32 cd 00 ff 84 7b");              // SetDataLog(50)
  Send(brick, "55 ff 00 14 eb 00 ff 02 fd 64 9b 00 ff 7a 85");  // var0 = 100
  brick.AdvanceMs(5500);                                        // timer 0 = 55
  Send(brick, "55 ff 00 42 bd 02 fd e0 1f 24 db");              // sensor 2 angle mode
  // The rotation comes after the sensor's mode change and before the request that logs sensor 2.
  brick.RotateSensor(2, -3);
  Send(brick, "55 ff 00 62 9d 00 ff 00 ff 62 9d");  // log var 0
  Send(brick, "55 ff 00 6a 95 01 fe 00 ff 6b 94");  // log timer 0 (toggled)
  Send(brick, "55 ff 00 62 9d 09 f6 02 fd 6d 92");  // log sensor 2
}

// An empty reply asserts silence. That covers malformed frames, a wrong firmware key, a message
// and an opcode that is valid only inside programs; the brick must produce no bytes for any of
// them.
const VectorCase kVectors[] = {
    {"Ping", Nothing, "55 ff 00 10 ef 10 ef", "55 ff 00 ef 10 ef 10"},
    {"PingToggled", Nothing, "55 ff 00 18 e7 18 e7", "55 ff 00 e7 18 e7 18"},
    {"PollSensorValue",
     [](SimBrick& b) {
       // Sets the mode before rotating, in the same order as ThreeLogEntries.
       Send(b, "55 ff 00 42 bd 00 ff e0 1f 22 dd");  // sensor 0 angle mode
       b.RotateSensor(0, 0x1234);
     },
     "55 ff 00 12 ed 09 f6 00 ff 1b e4", "55 ff 00 ed 12 34 cb 12 ed 33 cc"},
    {"PollSensorValueToggled",
     [](SimBrick& b) {
       Send(b, "55 ff 00 42 bd 00 ff e0 1f 22 dd");
       b.RotateSensor(0, 0x1234);
     },
     "55 ff 00 1a e5 09 f6 00 ff 23 dc", "55 ff 00 e5 1a 34 cb 12 ed 2b d4"},
    {"PollMotorBraked", [](SimBrick& b) { Send(b, "55 ff 00 21 de 41 be 62 9d"); },
     "55 ff 00 12 ed 03 fc 00 ff 15 ea", "55 ff 00 ed 12 47 b8 00 ff 34 cb"},
    {"PollWatchMinutes", [](SimBrick& b) { Send(b, "55 ff 00 22 dd 09 f6 1e e1 49 b6"); },
     "55 ff 00 12 ed 0e f1 00 ff 20 df", "55 ff 00 ed 12 3a c5 02 fd 29 d6"},
    {"Battery", Nothing, "55 ff 00 30 cf 30 cf", "55 ff 00 cf 30 28 d7 23 dc 1a e5"},
    {"FirmwareVersion", Nothing, "55 ff 00 15 ea 01 fe 03 fc 05 fa 07 f8 0b f4 30 cf",
     "55 ff 00 ea 15 00 ff 03 fc 00 ff 01 fe 00 ff 03 fc 00 ff 09 f6 fa 05"},
    {"FirmwareVersionWrongKey", Nothing, "55 ff 00 15 ea 01 fe 03 fc 05 fa 07 f8 0c f3 31 ce", ""},
    {"SetVar", Nothing, "55 ff 00 14 eb 03 fc 02 fd e8 17 03 fc 04 fb", "55 ff 00 eb 14 eb 14"},
    {"On", Nothing, "55 ff 00 21 de 85 7a a6 59", "55 ff 00 de 21 de 21"},
    {"SetPower", Nothing, "55 ff 00 13 ec 07 f8 02 fd 07 f8 23 dc", "55 ff 00 ec 13 ec 13"},
    {"SetFwd", Nothing, "55 ff 00 e1 1e 85 7a 66 99", "55 ff 00 1e e1 1e e1"},
    {"AlterDirToggled", Nothing, "55 ff 00 e9 16 47 b8 30 cf", "55 ff 00 16 e9 16 e9"},
    {"PlayTone", Nothing, "55 ff 00 23 dc b8 47 01 fe 32 cd 0e f1", "55 ff 00 dc 23 dc 23"},
    {"PlaySystemSound", Nothing, "55 ff 00 51 ae 03 fc 54 ab", "55 ff 00 ae 51 ae 51"},
    {"SetWatch", Nothing, "55 ff 00 22 dd 0c f3 22 dd 50 af", "55 ff 00 dd 22 dd 22"},
    {"SelectDisplay", Nothing, "55 ff 00 33 cc 02 fd 01 fe 00 ff 36 c9", "55 ff 00 cc 33 cc 33"},
    {"SetSensorMode", Nothing, "55 ff 00 42 bd 00 ff 20 df 62 9d", "55 ff 00 bd 42 bd 42"},
    {"SetDataLog", Nothing, "55 ff 00 52 ad 32 cd 00 ff 84 7b", "55 ff 00 ad 52 00 ff ad 52"},
    {"DatalogNext", [](SimBrick& b) { Send(b, "55 ff 00 52 ad 32 cd 00 ff 84 7b"); },
     "55 ff 00 62 9d 00 ff 05 fa 67 98", "55 ff 00 9d 62 00 ff 9d 62"},
    {"UploadDatalogSize", ThreeLogEntries, "55 ff 00 a4 5b 00 ff 00 ff 01 fe 00 ff a5 5a",
     "55 ff 00 5b a4 ff 00 04 fb 00 ff 5e a1"},
    {"UploadDatalogEntries", ThreeLogEntries, "55 ff 00 ac 53 01 fe 00 ff 03 fc 00 ff b0 4f",
     "55 ff 00 53 ac 00 ff 64 9b 00 ff 20 df 37 c8 00 ff 42 bd fd 02 ff 00 4c b3"},
    {"SetPowerDownTime", Nothing, "55 ff 00 b1 4e 0a f5 bb 44", "55 ff 00 4e b1 4e b1"},
    {"TxPowerLong", Nothing, "55 ff 00 31 ce 01 fe 32 cd", "55 ff 00 ce 31 ce 31"},
    {"TxPowerShort", Nothing, "55 ff 00 31 ce 00 ff 31 ce", "55 ff 00 ce 31 ce 31"},
    {"SelectPrgm", Nothing, "55 ff 00 91 6e 01 fe 92 6d", "55 ff 00 6e 91 6e 91"},
    {"StartTask", Nothing, "55 ff 00 71 8e 00 ff 71 8e", "55 ff 00 8e 71 8e 71"},
    {"StopTask", Nothing, "55 ff 00 81 7e 00 ff 81 7e", "55 ff 00 7e 81 7e 81"},
    {"DeleteTask", Nothing, "55 ff 00 61 9e 01 fe 62 9d", "55 ff 00 9e 61 9e 61"},
    {"DeleteSub", Nothing, "55 ff 00 c1 3e 02 fd c3 3c", "55 ff 00 3e c1 3e c1"},
    {"MessageHasNoReply", Nothing, "55 ff 00 f7 08 07 f8 fe 01", ""},
    {"Unlock", Nothing, "55 ff 00 a5 5a 4c b3 45 ba 47 b8 4f b0 ae 51 7a 85",
     "55 ff 00 5a a5 4a b5 75 8a 73 8c 74 8b 20 df 61 9e 20 df 62 9d 69 96 74 8b 20 df 6f 90 "
     "66 99 66 99 20 df 74 8b 68 97 65 9a 20 df 62 9d 6c 93 6f 90 63 9c 6b 94 21 de e8 17"},
    {"BadComplementDropped", Nothing, "55 ff 00 10 ee 10 ef", ""},
    {"BadChecksumDropped", Nothing, "55 ff 00 10 ef 11 ee", ""},
    {"NoiseBeforeHeader", Nothing, "ff 00 55 13 55 ff 00 10 ef 10 ef", "55 ff 00 ef 10 ef 10"},
    {"BytecodeOnlyOpcodeUnanswered", Nothing, "55 ff 00 27 d8 05 fa 2c d3", ""},
};

// Parameterised over kVectors; each case builds its own brick, so no state passes between cases.
class VectorTest : public ::testing::TestWithParam<VectorCase> {};

TEST_P(VectorTest, ReplyBytes) {
  const VectorCase& c = GetParam();
  SimBrick brick;
  // Any output from setup has already been drained by Send, so TakeOutput below returns only the
  // reply to the request.
  c.setup(brick);
  brick.Receive(Hex(c.request));
  // Both sides are converted to hex strings so that a failure prints the two frames in readable
  // form.
  EXPECT_EQ(ToHex(brick.TakeOutput()), ToHex(Hex(c.reply)));
}

// Test names come from each case's name field, so the names must be unique and must contain only
// characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(Rcx, VectorTest, ::testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

// A message frame gets no reply (see MessageHasNoReply), but it still stores its value; polling
// source 15 reads back the 7 it carried.
TEST(VectorTest, MessageFromPcSetsTheMessageBuffer) {
  SimBrick brick;
  brick.Receive(Hex("55 ff 00 f7 08 07 f8 fe 01"));
  EXPECT_EQ(testing::Host(brick).Poll(15, 0), 7);
}

// Setting the watch to 12:34 reads 754 minutes; the advance below reaches 24:00, which must wrap
// to 0 rather than read 1,440.
TEST(VectorTest, WatchPollIsMinutesSinceMidnight) {
  SimBrick brick;
  testing::Host host(brick);
  Send(brick, "55 ff 00 22 dd 0c f3 22 dd 50 af");  // 12:34
  EXPECT_EQ(host.Poll(14, 0), 12 * 60 + 34);
  // 11 × 60 + 26 = 686 minutes, and 686 × 60,000 = 41,160,000 ms: exactly the time remaining until
  // midnight.
  brick.AdvanceMs(int64_t{60'000} * (11 * 60 + 26));  // midnight
  EXPECT_EQ(host.Poll(14, 0), 0);
}

// The same case shape run on a CyberMaster brick. An RCX-style header and a datalog request both
// get no answer there.
const VectorCase kCyberMasterVectors[] = {
    {"Ping", Nothing, "fe 00 00 ff 10 ef 10 ef", "fe 00 00 ff ef 10 ef 10"},
    {"Drive", Nothing, "fe 00 00 ff 41 be 3b c4 7c 83", "fe 00 00 ff be 41 be 41"},
    {"RcxHeaderIgnored", Nothing, "55 ff 00 10 ef 10 ef", ""},
    {"NoDatalog", Nothing, "fe 00 00 ff 52 ad 32 cd 00 ff 84 7b", ""},
};

class CyberMasterVectorTest : public ::testing::TestWithParam<VectorCase> {};

TEST_P(CyberMasterVectorTest, ReplyBytes) {
  const VectorCase& c = GetParam();
  SimBrick brick({.kind = BrickKind::kCyberMaster});
  c.setup(brick);
  brick.Receive(Hex(c.request));
  EXPECT_EQ(ToHex(brick.TakeOutput()), ToHex(Hex(c.reply)));
}

INSTANTIATE_TEST_SUITE_P(CyberMaster, CyberMasterVectorTest,
                         ::testing::ValuesIn(kCyberMasterVectors),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds the unlock request from opcode 0xA5 followed by the protocol library's unlock text, and
// lets Host handle the framing. The reply bytes are then compared as a string with kUnlockReply.
TEST(CyberMasterVectorTest, UnlockWithTheTextAnswersTheReplyText) {
  SimBrick brick({.kind = BrickKind::kCyberMaster});
  std::vector<uint8_t> request = {0xA5};
  request.insert(request.end(), protocol::kCyberMasterUnlockText.begin(),
                 protocol::kCyberMasterUnlockText.end());
  const auto reply = testing::Host(brick).Ask(request);
  // ASSERT ends the test before an empty reply would be dereferenced.
  ASSERT_TRUE(reply);
  EXPECT_EQ(std::string(reply->begin(), reply->end()), kUnlockReply);
}

}  // namespace
}  // namespace tolle::sim
