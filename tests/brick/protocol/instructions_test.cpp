// Every operation's bytes (as NQC lists them) and its one-line disassembly; encoder refusals;
// the reply decoders.
#include "brick/protocol/instructions.h"

#include <gtest/gtest.h>

#include <functional>

#include "brick/protocol/disassembler.h"
#include "brick/protocol/hex.h"
#include "brick/protocol/replies.h"

namespace tolle::protocol {
namespace {

using testing::Hex;
using testing::ToHex;

// Rows name the brick kind they are encoded for, since the encoder's ranges, sources and
// operations differ between the two kinds.
constexpr BrickKind kRcx = BrickKind::kRcx;
constexpr BrickKind kCm = BrickKind::kCyberMaster;

// One operation per row: its name is the test suffix, and the encoder is built for the row's brick
// before encode runs on it.
struct EncodeCase {
  const char* name;
  BrickKind brick;
  // A callable rather than fixed arguments, so that every row can call a different Encoder method
  // with its own parameter list.
  std::function<Instruction(const Encoder&)> encode;
  // Compared as text with what ToHex makes of the bytes, so the spacing and case must match that
  // output exactly.
  const char* bytes;
  // The exact line DumpInstruction returns for these bytes at offset 0.
  const char* dump;
};

// Worked encodings from the rows: "On" with "02" is 0x80 plus A (1) and C (4), giving 85; Off sets
// 0x40 and Float sets neither. SetVar with -300 gives d4 fe, the little-endian two's complement
// 0xFED4. PlayTone 440 gives b8 01. SetSensorMode packs mode<<5 | slope (4,0 gives 80; 1,31 gives
// 3f). Drive(3,-3) gives 3b: the first speed is in the low nibble (8|3), the second in the high
// nibble (3, without bit 8).
const EncodeCase kEncodings[] = {
    {"On", kRcx, [](const Encoder& e) { return e.On("02"); }, "21 85", "out on AC"},
    {"Off", kRcx, [](const Encoder& e) { return e.Off("1"); }, "21 42", "out off B"},
    {"Float", kRcx, [](const Encoder& e) { return e.Float("0"); }, "21 01", "out float A"},
    {"FloatNoMotor", kRcx, [](const Encoder& e) { return e.Float(""); }, "21 00", "out float -"},
    {"SetFwd", kRcx, [](const Encoder& e) { return e.SetFwd("0"); }, "e1 81", "dir fwd A"},
    {"SetRwd", kRcx, [](const Encoder& e) { return e.SetRwd("12"); }, "e1 06", "dir rev BC"},
    {"AlterDir", kRcx, [](const Encoder& e) { return e.AlterDir("2"); }, "e1 44", "dir flip C"},
    {"SetPowerConst", kRcx, [](const Encoder& e) { return e.SetPower("0", 2, 7); }, "13 01 02 07",
     "pwr A, const 7"},
    {"SetPowerVar", kRcx, [](const Encoder& e) { return e.SetPower("1", 0, 0); }, "13 02 00 00",
     "pwr B, var 0"},
    {"SetVar", kRcx, [](const Encoder& e) { return e.SetVar(0, 2, 5); }, "14 00 02 05 00",
     "setv var 0, const 5"},
    {"SetVarNegative", kRcx, [](const Encoder& e) { return e.SetVar(0, 2, -300); },
     "14 00 02 d4 fe", "setv var 0, const -300"},
    {"SetVarFromWatch", kRcx, [](const Encoder& e) { return e.SetVar(31, 14, 0); },
     "14 1f 0e 00 00", "setv var 31, watch 0"},
    {"SumVar", kRcx, [](const Encoder& e) { return e.SumVar(0, 2, 300); }, "24 00 02 2c 01",
     "sumv var 0, const 300"},
    {"SubVar", kRcx, [](const Encoder& e) { return e.SubVar(0, 0, 1); }, "34 00 00 01 00",
     "subv var 0, var 1"},
    {"DivVar", kRcx, [](const Encoder& e) { return e.DivVar(0, 2, 2); }, "44 00 02 02 00",
     "divv var 0, const 2"},
    {"MulVar", kRcx, [](const Encoder& e) { return e.MulVar(0, 2, 3); }, "54 00 02 03 00",
     "mulv var 0, const 3"},
    {"SgnVar", kRcx, [](const Encoder& e) { return e.SgnVar(0, 0, 1); }, "64 00 00 01 00",
     "sgnv var 0, var 1"},
    {"AbsVar", kRcx, [](const Encoder& e) { return e.AbsVar(0, 0, 1); }, "74 00 00 01 00",
     "absv var 0, var 1"},
    {"AndVar", kRcx, [](const Encoder& e) { return e.AndVar(0, 2, 15); }, "84 00 02 0f 00",
     "andv var 0, const 15"},
    {"OrVar", kRcx, [](const Encoder& e) { return e.OrVar(0, 2, 16); }, "94 00 02 10 00",
     "orv var 0, const 16"},
    {"StartTask", kRcx, [](const Encoder& e) { return e.StartTask(1); }, "71 01", "start 1"},
    {"StopTask", kRcx, [](const Encoder& e) { return e.StopTask(1); }, "81 01", "stop 1"},
    {"StopAllTasks", kRcx, [](const Encoder& e) { return e.StopAllTasks(); }, "50", "stopall"},
    {"DeleteTask", kRcx, [](const Encoder& e) { return e.DeleteTask(9); }, "61 09", "deltask 9"},
    {"DeleteAllTasks", kRcx, [](const Encoder& e) { return e.DeleteAllTasks(); }, "40", "deltasks"},
    {"DeleteSub", kRcx, [](const Encoder& e) { return e.DeleteSub(7); }, "c1 07", "delsub 7"},
    {"DeleteAllSubs", kRcx, [](const Encoder& e) { return e.DeleteAllSubs(); }, "70", "delsubs"},
    {"SelectPrgm", kRcx, [](const Encoder& e) { return e.SelectPrgm(2); }, "91 02", "prgm 2"},
    {"GoSub", kRcx, [](const Encoder& e) { return e.GoSub(0); }, "17 00", "gosub 0"},
    {"WaitConst", kRcx, [](const Encoder& e) { return e.Wait(2, 100); }, "43 02 64 00",
     "wait const 100"},
    {"WaitRandom", kRcx, [](const Encoder& e) { return e.Wait(4, 50); }, "43 04 32 00",
     "wait random 50"},
    {"PlayTone", kRcx, [](const Encoder& e) { return e.PlayTone(440, 50); }, "23 b8 01 32",
     "tone 440 Hz, 50"},
    {"PlaySystemSound", kRcx, [](const Encoder& e) { return e.PlaySystemSound(3); }, "51 03",
     "sound 3"},
    {"ClearTimer", kRcx, [](const Encoder& e) { return e.ClearTimer(2); }, "a1 02", "clrtimer 2"},
    {"SelectDisplay", kRcx, [](const Encoder& e) { return e.SelectDisplay(2, 1); }, "33 02 01 00",
     "disp const 1"},
    {"SetWatch", kRcx, [](const Encoder& e) { return e.SetWatch(12, 34); }, "22 0c 22",
     "watch 12, 34"},
    {"PBTurnOff", kRcx, [](const Encoder& e) { return e.PBTurnOff(); }, "60", "turnoff"},
    {"PBTxPowerLong", kRcx, [](const Encoder& e) { return e.PBTxPower(0); }, "31 01", "txpwr 1"},
    {"SetPowerDownTime", kRcx, [](const Encoder& e) { return e.SetPowerDownTime(10); }, "b1 0a",
     "offtime 10"},
    {"SetSensorType", kRcx, [](const Encoder& e) { return e.SetSensorType(1, 3); }, "32 01 03",
     "senstype 1, 3"},
    {"SetSensorModePercent", kRcx, [](const Encoder& e) { return e.SetSensorMode(1, 4, 0); },
     "42 01 80", "sensmode 1, mode 4 slope 0"},
    {"SetSensorModeSlope", kRcx, [](const Encoder& e) { return e.SetSensorMode(0, 1, 31); },
     "42 00 3f", "sensmode 0, mode 1 slope 31"},
    {"ClearSensorValue", kRcx, [](const Encoder& e) { return e.ClearSensorValue(2); }, "d1 02",
     "clrsens 2"},
    {"SetDataLog", kRcx, [](const Encoder& e) { return e.SetDataLog(100); }, "52 64 00",
     "logsize 100"},
    {"DatalogNextSensor", kRcx, [](const Encoder& e) { return e.DatalogNext(9, 2); }, "62 09 02",
     "log sensor 2"},
    {"DatalogNextWatch", kRcx, [](const Encoder& e) { return e.DatalogNext(14, 0); }, "62 0e 00",
     "log watch 0"},
    {"SendPBMessage", kRcx, [](const Encoder& e) { return e.SendPBMessage(2, 7); }, "b2 02 07",
     "sendmsg const 7"},
    {"ClearPBMessage", kRcx, [](const Encoder& e) { return e.ClearPBMessage(); }, "90", "clrmsg"},
    {"SetLoopCounter", kRcx, [](const Encoder& e) { return e.SetLoopCounter(2, 3); }, "82 02 03",
     "setloop const 3"},
    {"PollTimer", kRcx, [](const Encoder& e) { return e.Poll(1, 3); }, "12 01 03", "poll timer 3"},
    {"BeginSub", kRcx, [](const Encoder& e) { return e.BeginSub(0, 2); }, "35 00 00 00 02 00",
     "begins 0, 2 bytes"},
    {"StartFirmware", kRcx, [](const Encoder& e) { return e.StartFirmware(0x8000, 0xDCAD); },
     "75 00 80 ad dc 00", "startfirm 0x8000, checksum 0xdcad"},
    {"DeleteFirmware", kRcx, [](const Encoder& e) { return e.DeleteFirmware(); },
     "65 01 03 05 07 0b", "delfirm 01 03 05 07 0b"},
    {"UploadDatalog", kRcx, [](const Encoder& e) { return e.UploadDatalog(1, 10); },
     "a4 01 00 0a 00", "uplog from 1, 10"},
    {"CmDrive", kCm, [](const Encoder& e) { return e.Drive(3, -3); }, "41 3b", "drive +3 -3"},
    {"CmDriveStillAndFull", kCm, [](const Encoder& e) { return e.Drive(0, 7); }, "41 f8",
     "drive +0 +7"},
    {"CmOnWait", kCm, [](const Encoder& e) { return e.OnWait("0", 5, 100); }, "c2 1d 64",
     "onwait A +5, 100"},
    {"CmOnWaitDifferent", kCm,
     [](const Encoder& e) { return e.OnWaitDifferent("01", 1, 2, 3, 50); }, "53 39 ab 32",
     "onwaitdif AB +1 +2 +3, 50"},
    {"CmClearTacho", kCm, [](const Encoder& e) { return e.ClearTachoCounter("0"); }, "11 01",
     "clrtacho A"},
    {"CmSetVarTacho", kCm, [](const Encoder& e) { return e.SetVar(0, 5, 0); }, "14 00 05 00 00",
     "setv var 0, tacho 0"},
};

// The fixture adds nothing to TestWithParam; each instance only reads its row through GetParam.
class Encoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encoding, BytesAndDump) {
  const EncodeCase& c = GetParam();
  // A temporary Encoder is enough here, because the row's lambda returns an Instruction by value.
  Instruction inst = c.encode(Encoder(c.brick));
  // ASSERT stops the row on a refusal, and streams the encoder's error text, before bytes() would
  // be read.
  ASSERT_TRUE(inst.ok()) << inst.error;
  EXPECT_EQ(ToHex(inst.bytes()), c.bytes);
  size_t length = 0;
  // Disassembles with the same brick kind, because FindOpcode answers per kind. The out-parameter
  // receives how many bytes the disassembler consumed.
  EXPECT_EQ(DumpInstruction(inst.bytes(), 0, c.brick, &length), c.dump);
  EXPECT_EQ(length, inst.size);  // the table's parameter count agrees with the encoder
}

// The fourth argument names each instance after info.param.name. Google Test needs those names to
// be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, Encoding, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

// A call the encoder must refuse, with the exact error text it has to give.
struct RefusalCase {
  const char* name;
  BrickKind brick;
  std::function<Instruction(const Encoder&)> encode;
  const char* reason;
};

const RefusalCase kRefusals[] = {
    {"MotorListWithA3", kRcx, [](const Encoder& e) { return e.On("03"); },
     "invalid motor list \"03\""},
    {"MotorListWithLetter", kRcx, [](const Encoder& e) { return e.SetFwd("A"); },
     "invalid motor list \"A\""},
    {"VariableOutOfRange", kRcx, [](const Encoder& e) { return e.SetVar(32, 2, 0); },
     "variable 32 is outside 0..31"},
    {"ArithmeticFromTimer", kRcx, [](const Encoder& e) { return e.SumVar(0, 1, 0); },
     "source 1 is not allowed here"},
    {"SetVarFromTachoOnRcx", kRcx, [](const Encoder& e) { return e.SetVar(0, 5, 0); },
     "source 5 is not allowed here"},
    {"SetVarFromWatchOnCm", kCm, [](const Encoder& e) { return e.SetVar(0, 14, 0); },
     "source 14 is not allowed here"},
    {"PollConstant", kRcx, [](const Encoder& e) { return e.Poll(2, 5); },
     "source 2 is not allowed here"},
    {"PollRandom", kRcx, [](const Encoder& e) { return e.Poll(4, 5); },
     "source 4 is not allowed here"},
    {"PollVariable32", kRcx, [](const Encoder& e) { return e.Poll(0, 32); },
     "variable 32 is outside 0..31"},
    {"PollSensor3", kRcx, [](const Encoder& e) { return e.Poll(9, 3); },
     "sensor 3 is outside 0..2"},
    {"SetVarFromMotor3", kRcx, [](const Encoder& e) { return e.SetVar(0, 3, 12); },
     "motor 12 is outside 0..2"},
    {"SetVarFromWatch1", kRcx, [](const Encoder& e) { return e.SetVar(0, 14, 1); },
     "watch 1 is outside 0..0"},
    {"WaitOnVariable40", kRcx, [](const Encoder& e) { return e.Wait(0, 40); },
     "variable 40 is outside 0..31"},
    {"LoopOnNegativeRandom", kRcx, [](const Encoder& e) { return e.SetLoopCounter(4, -1); },
     "random -1 is outside 0..32767"},
    {"PowerOver7", kRcx, [](const Encoder& e) { return e.SetPower("0", 2, 8); },
     "power 8 is outside 0..7"},
    {"PowerFromTimer", kRcx, [](const Encoder& e) { return e.SetPower("0", 1, 0); },
     "source 1 is not allowed here"},
    {"DriveOver7", kCm, [](const Encoder& e) { return e.Drive(8, 0); },
     "drive speeds must lie within -7..7"},
    {"DriveOnRcx", kRcx, [](const Encoder& e) { return e.Drive(1, 1); },
     "drive is not an operation of the RCX"},
    {"WatchOnCm", kCm, [](const Encoder& e) { return e.SetWatch(1, 1); },
     "watch is not an operation of the CyberMaster"},
    {"SensorTypeOnCm", kCm, [](const Encoder& e) { return e.SetSensorType(0, 1); },
     "senstype is not an operation of the CyberMaster"},
    {"SensorModeOver4OnCm", kCm, [](const Encoder& e) { return e.SetSensorMode(0, 5, 0); },
     "sensor mode 5 is outside 0..4"},
    {"SlopeOver31", kRcx, [](const Encoder& e) { return e.SetSensorMode(0, 1, 32); },
     "slope 32 is outside 0..31"},
    {"HoursOver23", kRcx, [](const Encoder& e) { return e.SetWatch(24, 0); },
     "hours 24 is outside 0..23"},
    {"TxPower2", kRcx, [](const Encoder& e) { return e.PBTxPower(2); },
     "transmitter power 2 is outside 0..1"},
    {"Task10", kRcx, [](const Encoder& e) { return e.StartTask(10); }, "task 10 is outside 0..9"},
    {"Task4OnCm", kCm, [](const Encoder& e) { return e.BeginTask(4, 0); },
     "task 4 is outside 0..3"},
    {"Sub8", kRcx, [](const Encoder& e) { return e.GoSub(8); }, "subroutine 8 is outside 0..7"},
    {"Program5", kRcx, [](const Encoder& e) { return e.SelectPrgm(5); },
     "program 5 is outside 0..4"},
    {"DatalogFromConstant", kRcx, [](const Encoder& e) { return e.DatalogNext(2, 1); },
     "source 2 is not allowed here"},
    {"MessageFromTimer", kRcx, [](const Encoder& e) { return e.SendPBMessage(1, 0); },
     "source 1 is not allowed here"},
    {"ToneTimeOver255", kRcx, [](const Encoder& e) { return e.PlayTone(440, 256); },
     "time 256 is outside 0..255"},
    {"WaitFromTimer", kRcx, [](const Encoder& e) { return e.Wait(1, 0); },
     "source 1 is not allowed here"},
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, AnswersAnErrorAndNoBytes) {
  // GetParam is called twice, once for the lambda and once for the brick; both return the same
  // row.
  Instruction inst = GetParam().encode(Encoder(GetParam().brick));
  EXPECT_EQ(inst.error, GetParam().reason);
  // A size of 0 means no bytes were produced at all, not only that the error text is set.
  EXPECT_EQ(inst.size, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Parameter bytes of each layout, counted from its description in opcodes.h (Transfer: the
// fixed part before the data). The switch has no default, so a new layout must be added here.
size_t LayoutBytes(Layout layout) {
  // Each case must agree with the params column of every kOpcodes row using that layout. The
  // OpcodeTable test below compares the two.
  switch (layout) {
    case Layout::kNone:
      return 0;
    // Single-byte layouts: the motor ones hold a state or direction plus a motor mask in one byte
    // (as 21 85 above shows), and Drive holds both speeds in one byte.
    case Layout::kByte:
    case Layout::kMotorState:
    case Layout::kMotorDirection:
    case Layout::kMotorMask:
    case Layout::kJumpNear:
    case Layout::kLoopExitNear:
    case Layout::kDrive:
      return 1;
    case Layout::kTwoBytes:
    case Layout::kWord:
    case Layout::kSourceByte:
    case Layout::kJumpFar:
    case Layout::kLoopExitFar:
    case Layout::kOnWait:
      return 2;
    // For example, kTone is a little-endian frequency word plus a time byte, the 3 bytes b8 01 32
    // of the PlayTone row.
    case Layout::kMaskSourceByte:
    case Layout::kSourceWord:
    case Layout::kTone:
    case Layout::kOnWaitDifferent:
      return 3;
    // kVarSourceWord is a variable, a source and a 16-bit value, as in the 4 parameter bytes of
    // "14 00 02 05 00".
    case Layout::kVarSourceWord:
    case Layout::kTransfer:
    case Layout::kUploadDatalog:
      return 4;
    case Layout::kKey:
    case Layout::kBeginDownload:
    case Layout::kFirmwareStart:
      return 5;
    case Layout::kTestNear:
      return 6;
    case Layout::kTestFar:
      return 7;
    // The size comes from the text constant itself, so a change to that text changes the expected
    // parameter count with it.
    case Layout::kUnlockText:
      return kCyberMasterUnlockText.size();
  }
  // Reached only if layout holds a value that is not one of the enumerators; the return keeps that
  // path defined.
  return 0;
}

TEST(OpcodeTable, EveryRowIsFoundInBothFormsAndSizesAgreeWithLayouts) {
  // Rows marked for the RCX are looked up as RCX; the rest are looked up as CyberMaster. A row
  // valid on both kinds is therefore checked only through the RCX.
  for (const Opcode& row : kOpcodes) {
    BrickKind brick = (row.bricks & kOnRcx) ? kRcx : kCm;
    EXPECT_EQ(FindOpcode(row.code, brick), &row) << row.mnemonic;
    // With kToggleBit set the lookup must still return the same row, so FindOpcode ignores that
    // bit when matching.
    EXPECT_EQ(FindOpcode(row.code | kToggleBit, brick), &row) << row.mnemonic;
    // Streams the mnemonic so that a failing row can be identified in the output.
    EXPECT_EQ(row.params, LayoutBytes(row.layout)) << row.mnemonic;
  }
  EXPECT_EQ(FindOpcode(0x41, kRcx), nullptr);  // Drive is the CyberMaster's
  EXPECT_EQ(FindOpcode(0x22, kCm), nullptr);   // the CyberMaster has no watch
  // Code 0xA5 has a row per brick with different parameter counts, so a lookup must select by
  // brick and not by code alone.
  EXPECT_EQ(FindOpcode(0xA5, kRcx)->params, 5);
  EXPECT_EQ(FindOpcode(0xA5, kCm)->params, 26);
}

TEST(Replies, Values) {
  // Two bytes, little-endian and signed: fd ff is 0xFFFD, which is -3, and 28 23 is 0x2328, which
  // is 9000.
  EXPECT_EQ(DecodeValue(Hex("34 12")), 0x1234);
  EXPECT_EQ(DecodeValue(Hex("fd ff")), -3);
  EXPECT_EQ(DecodeValue(Hex("28 23")), 9000);
  // A single byte is too short to be a value, so the result is empty rather than a partial number.
  EXPECT_EQ(DecodeValue(Hex("01")), std::nullopt);
  // A status is one byte; an empty reply gives no status.
  EXPECT_EQ(DecodeStatus(Hex("01")), 1);
  EXPECT_EQ(DecodeStatus(Hex("")), std::nullopt);
}

TEST(Replies, Versions) {
  // Four big-endian words: 0003 0001 0003 0009 become ROM 3.1 and firmware 3.9.
  std::optional<Versions> v = DecodeVersions(Hex("00 03 00 01 00 03 00 09"));
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, (Versions{3, 1, 3, 9}));
  // Minor numbers are printed with two digits: 1 becomes "01", while 28 stays "28".
  EXPECT_EQ(VersionText(*v), "ROM 3.01 / firmware 3.09");
  // A firmware version of 0.0 is reported as no firmware rather than as "0.00".
  EXPECT_EQ(VersionText({3, 1, 0, 0}), "ROM 3.01 / no firmware");
  EXPECT_EQ(VersionText({3, 1, 3, 28}), "ROM 3.01 / firmware 3.28");
  // Two bytes hold only part of the four words, so the decode fails.
  EXPECT_EQ(DecodeVersions(Hex("00 03")), std::nullopt);
}

TEST(Replies, RcxMemMapIsRelativeTo8000WithSuccessFirst) {
  std::vector<uint8_t> data;
  // The words count up from 0xCEBA, so each place in the map can be checked against its index.
  for (int i = 0; i < 94; ++i) {
    uint16_t word = static_cast<uint16_t>(0xCEBA + i);
    data.push_back(static_cast<uint8_t>(word >> 8));  // big-endian words
    data.push_back(static_cast<uint8_t>(word));
  }
  std::optional<std::vector<int16_t>> map = DecodeMemMap(data, kRcx);
  ASSERT_TRUE(map);
  // 94 words give 95 entries, because the success flag 1 comes first.
  ASSERT_EQ(map->size(), 95u);
  EXPECT_EQ((*map)[0], 1);
  // 0xCEBA - 0x8000 = 0x4EBA = 20154.
  EXPECT_EQ((*map)[1], 20154);  // 0xCEBA - 0x8000
  EXPECT_EQ((*map)[94], 20154 + 93);
  // Ten words are enough for a CyberMaster map but too few for an RCX one, so this decode must
  // fail.
  EXPECT_EQ(DecodeMemMap(std::span(data).first(20), kRcx), std::nullopt);
}

TEST(Replies, CyberMasterMemMapIsSpreadOntoTwelvePlaces) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 10; ++i) {
    data.push_back(0x80);
    // Big-endian words 0x8010 to 0x8019, each decoding to 0x10+i once 0x8000 is taken off.
    data.push_back(static_cast<uint8_t>(0x10 + i));
  }
  std::optional<std::vector<int16_t>> map = DecodeMemMap(data, kCm);
  ASSERT_TRUE(map);
  // A leading 1, then the first eight words, then two places left at 0, then the last two words:
  // thirteen entries in all.
  EXPECT_EQ(*map, (std::vector<int16_t>{1, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0, 0,
                                        0x18, 0x19}));
}

TEST(Replies, DatalogRows) {
  // Size entry, variable 3, timer 1, sensor 2, watch.
  std::optional<std::vector<DatalogEntry>> log =
      DecodeDatalog(Hex("ff 05 00  03 64 00  21 37 00  42 fd ff  80 3a 02"));
  // Each entry is three bytes: a type byte, then a signed little-endian value.
  ASSERT_TRUE(log);
  // In the type byte the top three bits select the source and the low five bits the number. 0x21
  // is timer 1 and 0x42 is sensor (9) 2. 0x80 is watch (14) 0, with value 0x023a = 570. 0xff is
  // the size entry {255, 31}.
  EXPECT_EQ(*log, (std::vector<DatalogEntry>{
                      {255, 31, 5}, {0, 3, 100}, {1, 1, 55}, {9, 2, -3}, {14, 0, 570}}));
  // An empty log is a valid, empty list and not a failure.
  EXPECT_EQ(DecodeDatalog(Hex("")), std::vector<DatalogEntry>{});
  // An incomplete three-byte group makes the whole decode fail.
  EXPECT_EQ(DecodeDatalog(Hex("ff 05")), std::nullopt);
}

TEST(Replies, WatchAsHoursMinutes) {
  // 570 minutes is 9 h 30 min, written as hours*100 + minutes = 930. 1439 becomes 23:59, written
  // 2359.
  EXPECT_EQ(WatchAsHoursMinutes(570), 930);
  EXPECT_EQ(WatchAsHoursMinutes(0), 0);
  EXPECT_EQ(WatchAsHoursMinutes(1439), 2359);
}

TEST(Replies, UnlockText) {
  // Each byte becomes one character of the text, as its ASCII code.
  EXPECT_EQ(DecodeText(Hex("4a 75 73 74")), "Just");
}

}  // namespace
}  // namespace tolle::protocol
