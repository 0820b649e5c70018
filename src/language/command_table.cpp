// The rows of the command table, the argument ranges and the value-source tables. Command rows
// and range rows stand in the order of their enumerations (checked at compile time), so a row
// is one index away.
#include "language/command_table.h"

#include <limits>

#include "language/command_messages.h"
#include "language/messages.h"

namespace tolle {
namespace {

using C = Command;
using K = ArgKind;
using T = SourceTableId;
using B = BrickControl;
using A = BrickArgs;

// ---- Argument ranges -----------------------------------------------------------------------

constexpr double kAny = std::numeric_limits<double>::infinity();

// The same range and message on both brick kinds.
constexpr RangeRow OnBoth(ArgKind kind, bool rounded, double low, double high,
                          std::string_view message, std::string_view tail = {}) {
  // Both brick kinds get the same low bound, high bound and message. The tail is empty unless
  // given and belongs to the row; PauseTime is the only row here that passes one.
  return {kind, rounded, {low, high, message}, {low, high, message}, tail};
}
// Gives a separate range per brick kind, the RCX range first and the CyberMaster one second. Rows
// built this way have the rounded field false and carry no tail.
constexpr RangeRow ByBrick(ArgKind kind, Range rcx, Range cyberMaster) {
  return {kind, false, rcx, cyberMaster};
}

// Names for the second argument of OnBoth, so each row says in words which of the two it is.
constexpr bool kRounded = true;
constexpr bool kAsWritten = false;

// One row per range kind from VarNo to DownloadRetries, in ArgKind's order; a new kind in that
// span needs its row at the same place, or the build stops. A number is judged by its brick's
// range: TaskNo 5 passes on the RCX (0..9) but not on the CyberMaster (0..3), which gets
// kInvalidTaskNumberCm. Bounds of minus and plus infinity let AnyConstant and AnyRandomConstant
// take any finite value. A one-value range such as MotorCurrentNo's 2..2 or WatchNo's 0..0 takes
// only that value.
constexpr RangeRow kRangeRows[] = {
    OnBoth(K::VarNo, kRounded, 0, 31, msg::kInvalidVarNumber),
    OnBoth(K::TimerNo, kAsWritten, 0, 3, msg::kInvalidTimerNumber),
    OnBoth(K::Constant, kRounded, -32767, 32767, msg::kInvalidConstant),
    OnBoth(K::PositiveConstant, kAsWritten, 1, 32767, msg::kInvalidConstant),
    OnBoth(K::ByteConstant, kAsWritten, 0, 255, msg::kInvalidConstant),
    OnBoth(K::AnyConstant, kAsWritten, -kAny, kAny, msg::kInvalidConstant),
    OnBoth(K::SmallConstant, kAsWritten, 0, 7, msg::kInvalidConstant),
    OnBoth(K::SmallConstantUpTo6, kAsWritten, 0, 6, msg::kInvalidConstant),
    OnBoth(K::RandomConstant, kAsWritten, 1, 32767, msg::kInvalidRandomConstant),
    OnBoth(K::ByteRandomConstant, kAsWritten, 1, 255, msg::kInvalidRandomConstant),
    OnBoth(K::SmallRandomConstant, kAsWritten, 0, 7, msg::kInvalidRandomConstant),
    OnBoth(K::AnyRandomConstant, kAsWritten, -kAny, kAny, msg::kInvalidRandomConstant),
    OnBoth(K::TachoNo, kAsWritten, 0, 1, msg::kInvalidTachoNumber),
    OnBoth(K::MotorCurrentNo, kAsWritten, 2, 2, msg::kInvalidMotorCurrentNumber),
    OnBoth(K::SensorNo, kAsWritten, 0, 2, msg::kInvalidSensorNumber),
    OnBoth(K::WatchNo, kAsWritten, 0, 0, msg::kInvalidWatchNumber),
    OnBoth(K::PBMessageNo, kAsWritten, 0, 0, msg::kInvalidPBMessageNumber),
    OnBoth(K::AgcNo, kAsWritten, 0, 0, msg::kInvalidAgcNumber),
    OnBoth(K::SensorType, kAsWritten, 0, 4, msg::kInvalidSensorType),
    ByBrick(K::SensorMode, {0, 7, msg::kInvalidSensorModeRcx}, {0, 4, msg::kInvalidSensorModeCm}),
    OnBoth(K::SensorSlope, kAsWritten, 0, 31, msg::kInvalidSensorSlope),
    OnBoth(K::DriveNo, kRounded, -7, 7, msg::kInvalidDriveNumber),
    ByBrick(K::TaskNo, {0, 9, msg::kInvalidTaskNumberRcx}, {0, 3, msg::kInvalidTaskNumberCm}),
    ByBrick(K::SubNo, {0, 7, msg::kInvalidSubNumberRcx}, {0, 3, msg::kInvalidSubNumberCm}),
    OnBoth(K::ProgramNo, kAsWritten, 0, 4, msg::kInvalidProgramNumber),
    OnBoth(K::RelOp, kAsWritten, 0, 3, msg::kInvalidRelOp),
    OnBoth(K::Time, kAsWritten, 1, 255, msg::kInvalidTime),
    OnBoth(K::TimeOrZero, kAsWritten, 0, 255, msg::kInvalidTime),
    OnBoth(K::PauseTime, kRounded, 0, 65000, msg::kInvalidPauseTime, msg::kInvalidPauseTimeTail),
    OnBoth(K::Frequency, kAsWritten, 1, 20000, msg::kInvalidFrequency),
    OnBoth(K::SystemSound, kAsWritten, 0, 5, msg::kInvalidSystemSound),
    OnBoth(K::TxNumber, kAsWritten, 0, 1, msg::kInvalidTxNumber),
    OnBoth(K::Hours, kAsWritten, 0, 23, msg::kInvalidHourValue),
    OnBoth(K::Minutes, kAsWritten, 0, 59, msg::kInvalidMinutesValue),
    OnBoth(K::ImmediateRetries, kAsWritten, 0, 32767, msg::kInvalidImmediateRetries),
    OnBoth(K::DownloadRetries, kAsWritten, 1, 32767, msg::kInvalidDownloadRetries),
};

// A kind's row index is its distance from VarNo: VarNo is 0, TimerNo 1, and DownloadRetries the
// last row. Only kinds from VarNo on have rows.
constexpr size_t RangeIndex(ArgKind kind) {
  return static_cast<size_t>(kind) - static_cast<size_t>(K::VarNo);
}

constexpr bool RangeRowsInEnumOrder() {
  // A missing or extra row shows up first as a wrong count.
  if (std::size(kRangeRows) != RangeIndex(K::DownloadRetries) + 1) return false;
  for (size_t i = 0; i < std::size(kRangeRows); ++i) {
    // Each row's kind must sit at its own index, so a swapped pair of rows fails as well.
    if (RangeIndex(kRangeRows[i].kind) != i) return false;
  }
  return true;
}
// Checked at compile time; GetRangeRow relies on this to index without searching.
static_assert(RangeRowsInEnumOrder(), "range rows must follow the range kinds of ArgKind");

// ---- Value sources -------------------------------------------------------------------------

constexpr SourceRule Both(double source, ArgKind kind) {
  // One source value (both bounds equal, flag false as on every single-value rule) that leads to
  // the same argument kind on both bricks.
  return {source, source, false, {kind}, {kind}};
}
// One source value with a separate outcome per brick kind, the RCX outcome first.
constexpr SourceRule Rule(double source, SourceOutcome rcx, SourceOutcome cyberMaster) {
  return {source, source, false, rcx, cyberMaster};
}
// An outcome that refuses the source on that brick. The tail is the text shown after
// kErrorInCommand and the line.
constexpr SourceOutcome Refuse(std::string_view tail) {
  return {K::Refused, tail};
}

// SumVar ... OrVar: a variable or a constant.
constexpr SourceRule kVarArithmeticRules[] = {Both(0, K::VarNo), Both(2, K::Constant)};

// Source numbers for SetVar's second argument, and what each requires of the third. Source 0 needs
// a variable number 0..31, 2 a constant within -32767..32767, and 4 a random limit 1..32767.
// Sources 5 to 7 are refused on the RCX and checked as a tacho or motor current number on the
// CyberMaster; 14 and 15 work the other way round. The two sensor rows overlap on 12 and 13, and
// the narrower one, which the CyberMaster refuses, stands first.
constexpr SourceRule kSetVarRules[] = {
    Both(0, K::VarNo),
    Both(1, K::TimerNo),
    Both(2, K::Constant),
    Both(3, K::MotorList),
    Both(4, K::RandomConstant),
    Rule(5, Refuse(msg::kSetVarTachoCounterRcx), {K::TachoNo}),
    Rule(6, Refuse(msg::kSetVarTachoSpeedRcx), {K::TachoNo}),
    Rule(7, Refuse(msg::kSetVarMotorCurrentRcx), {K::MotorCurrentNo}),
    // Above 8 and below 14 is a sensor; above 11 only on the RCX (raw and boolean).
    {11, 14, true, {K::SensorNo}, Refuse(msg::kSetVarSensorRawCm)},
    {8, 14, true, {K::SensorNo}, {K::SensorNo}},
    Rule(14, {K::WatchNo}, Refuse(msg::kSetVarWatchCm)),
    Rule(15, {K::PBMessageNo}, Refuse(msg::kSetVarPBMessageCm)),
};

// If and While operands; the two tables differ only in their texts.
constexpr std::array<SourceRule, 11> CompareRules(std::string_view tacho, std::string_view speed,
                                                  std::string_view current,
                                                  std::string_view sensorRaw) {
  // These are SetVar's rules without source 4, so a random value is never an operand. Only the
  // tacho, speed, current and sensor-raw texts change between the two tables; the watch and
  // PBMessage refusals share one text.
  return {{
      Both(0, K::VarNo),
      Both(1, K::TimerNo),
      Both(2, K::Constant),
      Both(3, K::MotorList),
      Rule(5, Refuse(tacho), {K::TachoNo}),
      Rule(6, Refuse(speed), {K::TachoNo}),
      Rule(7, Refuse(current), {K::MotorCurrentNo}),
      {11, 14, true, {K::SensorNo}, Refuse(sensorRaw)},
      {8, 14, true, {K::SensorNo}, {K::SensorNo}},
      Rule(14, {K::WatchNo}, Refuse(msg::kCompareWatchCm)),
      Rule(15, {K::PBMessageNo}, Refuse(msg::kComparePBMessageCm)),
  }};
}
// If's first operand: each refusal text starts on a new line.
constexpr auto kIfFirstRules =
    CompareRules(msg::kIfFirstTachoCounterRcx, msg::kIfFirstTachoSpeedRcx,
                 msg::kIfFirstMotorCurrentRcx, msg::kIfFirstSensorRawCm);
// Used for While's first operand and for the second operand of both If and While; the texts are
// led by three blanks.
constexpr auto kCompareRules =
    CompareRules(msg::kCompareTachoCounterRcx, msg::kCompareTachoSpeedRcx,
                 msg::kCompareMotorCurrentRcx, msg::kCompareSensorRawCm);

// A loop count is a variable, a constant 0..255 or a random limit 1..255.
constexpr SourceRule kLoopRules[] = {Both(0, K::VarNo), Both(2, K::ByteConstant),
                                     Both(4, K::ByteRandomConstant)};
// A wait is a variable, a constant 1..32767 or a random limit 1..32767, so a constant wait of 0 is
// refused.
constexpr SourceRule kWaitRules[] = {Both(0, K::VarNo), Both(2, K::PositiveConstant),
                                     Both(4, K::RandomConstant)};
// A power level is a variable, a constant 0..7 or a random limit 0..7.
constexpr SourceRule kSetPowerRules[] = {Both(0, K::VarNo), Both(2, K::SmallConstant),
                                         Both(4, K::SmallRandomConstant)};
// A message is a variable or a byte constant 0..255.
constexpr SourceRule kSendPBMessageRules[] = {Both(0, K::VarNo), Both(2, K::ByteConstant)};
// A display choice is a variable or a constant 0..6.
constexpr SourceRule kSelectDisplayRules[] = {Both(0, K::VarNo), Both(2, K::SmallConstantUpTo6)};
// DatalogNext takes a variable, a timer, a sensor (by source 9 only) or the watch (by 14). None of
// these rules refuses by brick kind; the command's own row is RCX-only.
constexpr SourceRule kDatalogNextRules[] = {Both(0, K::VarNo), Both(1, K::TimerNo),
                                            Both(9, K::SensorNo), Both(14, K::WatchNo)};

// Poll and PollTo; they differ only in the blanks before three of their texts.
constexpr std::array<SourceRule, 12> PollRules(std::string_view programNumber,
                                               std::string_view sensorRaw, std::string_view agc) {
  // Poll and PollTo take no constant (2) or random (4) source. Source 8 is accepted on the RCX
  // only, and its Number must stay blank. Source 16, AGC, is accepted on the CyberMaster only. The
  // other rules match the compare tables, with Poll's own texts.
  return {{
      Both(0, K::VarNo),
      Both(1, K::TimerNo),
      Both(3, K::MotorList),
      Rule(5, Refuse(msg::kPollTachoCounterRcx), {K::TachoNo}),
      Rule(6, Refuse(msg::kPollTachoSpeedRcx), {K::TachoNo}),
      Rule(7, Refuse(msg::kPollMotorCurrentRcx), {K::MotorCurrentNo}),
      Rule(8, {K::BlankNumber}, Refuse(programNumber)),
      {11, 14, true, {K::SensorNo}, Refuse(sensorRaw)},
      {8, 14, true, {K::SensorNo}, {K::SensorNo}},
      Rule(14, {K::WatchNo}, Refuse(msg::kPollWatchCm)),
      Rule(15, {K::PBMessageNo}, Refuse(msg::kPollPBMessageCm)),
      Rule(16, Refuse(agc), {K::AgcNo}),
  }};
}
// Poll's texts; its AGC text has four leading blanks where PollTo's has three.
constexpr auto kPollRules =
    PollRules(msg::kPollProgramNumberCm, msg::kPollSensorRawCm, msg::kPollAgcRcx);
// PollTo's texts; its program-number and sensor-raw texts have four leading blanks where Poll's
// have three.
constexpr auto kPollToRules =
    PollRules(msg::kPollToProgramNumberCm, msg::kPollToSensorRawCm, msg::kPollToAgcRcx);

// The empty table for checks that name no source table. It stays first, so SourceTableId::None
// picks it.
constexpr SourceTable kNoSourceTable{};
// One entry per SourceTableId, read by plain index, so the entries must keep the enumeration's
// order; the assertion below checks only their count. Each entry holds its rules, the text put
// before the line for an invalid source number, and a tail. Only PollTo has a tail: its example of
// a blank Number. While's first operand and every second operand share kCompareRules and differ
// only in that leading text.
constexpr SourceTable kSourceTables[] = {
    kNoSourceTable,
    {kVarArithmeticRules, msg::kInvalidSource, {}},
    {kSetVarRules, msg::kInvalidSource, {}},
    {kIfFirstRules, msg::kInvalidFirstSource, {}},
    {kCompareRules, msg::kInvalidFirstSource, {}},
    {kCompareRules, msg::kInvalidSecondSource, {}},
    {kLoopRules, msg::kInvalidSource, {}},
    {kWaitRules, msg::kInvalidSource, {}},
    {kSetPowerRules, msg::kInvalidSource, {}},
    {kSendPBMessageRules, msg::kInvalidSource, {}},
    {kSelectDisplayRules, msg::kInvalidSource, {}},
    {kPollRules, msg::kInvalidSource, {}},
    {kPollToRules, msg::kInvalidSource, msg::kPollToProgramNumberExample},
    {kDatalogNextRules, msg::kInvalidSource, {}},
};
// Adding a source table takes an enumerator, an entry here at the same place, and, if it goes at
// the end, a new last name in this assertion.
static_assert(std::size(kSourceTables) == static_cast<size_t>(T::DatalogNext) + 1);

// ---- Commands ------------------------------------------------------------------------------

constexpr ArgCheck Arg(ArgKind kind, uint8_t index) {
  // Builds a check of one argument, by its index from 0, against a kind that uses no source table.
  return {kind, index, T::None};
}
// Builds the check of a Source argument, whose number picks a rule from the table. In every row
// the Number argument right after a Source is the one judged by that rule's kind.
constexpr ArgCheck Src(uint8_t index, SourceTableId table) {
  return {K::Source, index, table};
}

// The nine variable commands: VarNo, then Number by Source.
#define TOLLE_VAR_ROW(name, tmpl, table)                                                          \
  CommandRow {                                                                                    \
    .id = C::name, .syntax = tmpl, .argCount = 3, .checks = {Arg(K::VarNo, 0), Src(1, table)},    \
    .numberMask = 0b111, .call = [](B& b, const A& a) { return b.name(a.n[0], a.n[1], a.n[2]); }, \
    .failureTail = msg::kTailOcurred,                                                             \
  }

// A command without arguments.
#define TOLLE_NOARG_ROW(name, tmpl, refusal, sendKind, tail)              \
  CommandRow {                                                            \
    .id = C::name, .syntax = tmpl, .mode = refusal, .send = sendKind,     \
    .call = [](B& b, const A&) { return b.name(); }, .failureTail = tail, \
  }

// A command whose one argument is a number of the given kind.
#define TOLLE_ONE_NUMBER_ROW(name, tmpl, refusal, argKind, tail)                                \
  CommandRow {                                                                                  \
    .id = C::name, .syntax = tmpl, .mode = refusal, .argCount = 1, .checks = {Arg(argKind, 0)}, \
    .numberMask = 0b1, .call = [](B& b, const A& a) { return b.name(a.n[0]); },                 \
    .failureTail = tail,                                                                        \
  }

// A command on a motor list.
#define TOLLE_MOTOR_ROW(name, tmpl, refusalKind)                       \
  CommandRow {                                                         \
    .id = C::name, .syntax = tmpl, .kind = refusalKind, .argCount = 1, \
    .checks = {Arg(K::MotorList, 0)}, .motorList = true,               \
    .call = [](B& b, const A& a) { return b.name(a.motorList); },      \
    .failureTail = msg::kTailOccurred,                                 \
  }

// Failure tails follow each command as it stands, "ocurred" or "occurred". The tower queries,
// Pause, ExeStart, Define and Include have no failure tail.
constexpr ModeRefusal kNoMode = ModeRefusal::None;
// kDebug is set on every program-structure row from BeginOfTask to SelectPrgm, and on OnWait,
// OnWaitDifferent, SendPBMessage and ClearPBMessage.
constexpr ModeRefusal kDebug = ModeRefusal::Debug;
// kDownload is set on the four deletions, PBBattery, the tower queries, Pause, Poll, PollTo, the
// datalog uploads, SetDataLog, the memory map and statistics rows, SetRetransmitRetries and
// ExeStart. DatalogNext does not have it.
constexpr ModeRefusal kDownload = ModeRefusal::Download;
// The RCX-only rows include the three datalog rows UploadDatalog, UpDatalogTo and SetDataLog,
// which alone set kindFirst. UpDatalogTo lists argument 0 under both Digits and DatalogRange.
constexpr KindRefusal kRcxOnly = KindRefusal::RcxOnly;
// Only Drive, OnWait, OnWaitDifferent and ClearTachoCounter are CyberMaster-only.
constexpr KindRefusal kCmOnly = KindRefusal::CyberMasterOnly;
// Six motor rows pass this value, since the motor macro takes a kind for every row it builds.
constexpr KindRefusal kAnyKind = KindRefusal::None;
// Plain rows are the ones BodyCheck assembles inside an open body. Rows with other send kinds,
// such as Poll or Pause, are left out of that check.
constexpr SendKind kPlain = SendKind::Plain;
// Marks only EndOfTask, EndOfSub and their no-download forms. BodyCheck maps the first two onto
// the last two, so those must keep a call. Else, EndIf, EndWhile and EndLoop are plain lines
// inside a body.
constexpr SendKind kEnd = SendKind::EndOfBlock;

// One row per Command, in the enumeration's order (checked below), so GetCommandRow is a single
// index. A row gives the syntax shown in messages, the refusals by mode and brick kind, the
// argument count and whether the last argument is optional, the checks by argument index, and
// either a call on the brick control or a send kind of its own. Every row without a call names a
// send other than kPlain. numberMask has bit i set when the call reads argument i from a.n[i];
// SetPower's 0b110 leaves out argument 0, its motor list.
constexpr CommandRow kRows[] = {
    // Variables.
    TOLLE_VAR_ROW(SetVar, "SetVar(VarNo,Source,Number)", T::SetVar),
    TOLLE_VAR_ROW(SumVar, "SumVar(VarNo,Source,Number)", T::VarArithmetic),
    TOLLE_VAR_ROW(SubVar, "SubVar(VarNo,Source,Number)", T::VarArithmetic),
    TOLLE_VAR_ROW(MulVar, "MulVar(VarNo,Source,Number)", T::VarArithmetic),
    TOLLE_VAR_ROW(DivVar, "DivVar(VarNo,Source,Number)", T::VarArithmetic),
    TOLLE_VAR_ROW(SgnVar, "SgnVar(VarNo,Source,Number)", T::VarArithmetic),
    TOLLE_VAR_ROW(AbsVar, "AbsVar(VarNo,Source,Number)", T::VarArithmetic),
    TOLLE_VAR_ROW(AndVar, "AndVar(VarNo,Source,Number)", T::VarArithmetic),
    TOLLE_VAR_ROW(OrVar, "OrVar(VarNo,Source,Number)", T::VarArithmetic),

    // Program structure and flow.
    TOLLE_ONE_NUMBER_ROW(BeginOfTask, "BeginOfTask(Number)", kDebug, K::TaskNo, msg::kTailOccurred),
    TOLLE_NOARG_ROW(EndOfTask, "EndOfTask()", kDebug, kEnd, msg::kTailOccurred),
    TOLLE_NOARG_ROW(EndOfTaskNoDownload, "EndOfTaskNoDownload()", kDebug, kEnd, msg::kTailOccurred),
    TOLLE_ONE_NUMBER_ROW(BeginOfSub, "BeginOfSub(Number)", kDebug, K::SubNo, msg::kTailOccurred),
    TOLLE_NOARG_ROW(EndOfSub, "EndOfSub()", kDebug, kEnd, msg::kTailOccurred),
    TOLLE_NOARG_ROW(EndOfSubNoDownload, "EndOfSubNoDownload()", kDebug, kEnd, msg::kTailOccurred),
    TOLLE_ONE_NUMBER_ROW(GoSub, "GoSub(Number)", kDebug, K::SubNo, msg::kTailOcurred),
    CommandRow{
        .id = C::If,
        .syntax = "If(Source1,Number1,RelOp,Source2,Number2)",
        .mode = kDebug,
        .argCount = 5,
        .checks = {Arg(K::RelOp, 2), Src(0, T::IfFirst), Src(3, T::SecondOperand)},
        .numberMask = 0b11111,
        .call = [](B& b, const A& a) { return b.If(a.n[0], a.n[1], a.n[2], a.n[3], a.n[4]); },
        .failureTail = msg::kTailOccurred,
    },
    TOLLE_NOARG_ROW(Else, "Else()", kDebug, kPlain, msg::kTailOccurred),
    TOLLE_NOARG_ROW(EndIf, "EndIf()", kDebug, kPlain, msg::kTailOccurred),
    CommandRow{
        .id = C::While,
        .syntax = "While(Source1,Number1,RelOp,Source2,Number2)",
        .mode = kDebug,
        .argCount = 5,
        .checks = {Arg(K::RelOp, 2), Src(0, T::WhileFirst), Src(3, T::SecondOperand)},
        .numberMask = 0b11111,
        .call = [](B& b, const A& a) { return b.While(a.n[0], a.n[1], a.n[2], a.n[3], a.n[4]); },
        .failureTail = msg::kTailOccurred,
    },
    TOLLE_NOARG_ROW(EndWhile, "EndWhile()", kDebug, kPlain, msg::kTailOccurred),
    CommandRow{
        .id = C::Loop,
        .syntax = "Loop(Source,Number)",
        .mode = kDebug,
        .argCount = 2,
        .checks = {Src(0, T::Loop)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.Loop(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOcurred,
    },
    TOLLE_NOARG_ROW(EndLoop, "EndLoop()", kDebug, kPlain, msg::kTailOccurred),
    CommandRow{
        .id = C::Wait,
        .syntax = "Wait(Source,Number)",
        .mode = kDebug,
        .argCount = 2,
        .checks = {Src(0, T::Wait)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.Wait(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOcurred,
    },
    CommandRow{
        .id = C::SelectPrgm,
        .syntax = "SelectPrgm(Number)",
        .mode = kDebug,
        .kind = kRcxOnly,
        .argCount = 1,
        .checks = {Arg(K::ProgramNo, 0)},
        .numberMask = 0b1,
        .call = [](B& b, const A& a) { return b.SelectPrgm(a.n[0]); },
        .failureTail = msg::kTailOccurred,
    },
    TOLLE_ONE_NUMBER_ROW(StartTask, "StartTask(Number)", kNoMode, K::TaskNo, msg::kTailOcurred),
    TOLLE_ONE_NUMBER_ROW(StopTask, "StopTask(Number)", kNoMode, K::TaskNo, msg::kTailOcurred),
    TOLLE_NOARG_ROW(StopAllTasks, "StopAllTasks()", kNoMode, kPlain, msg::kTailOccurred),
    TOLLE_ONE_NUMBER_ROW(DeleteTask, "DeleteTask(Number)", kDownload, K::TaskNo, msg::kTailOcurred),
    TOLLE_NOARG_ROW(DeleteAllTasks, "DeleteAllTasks()", kDownload, kPlain, msg::kTailOcurred),
    TOLLE_ONE_NUMBER_ROW(DeleteSub, "DeleteSub(Number)", kDownload, K::SubNo, msg::kTailOcurred),
    TOLLE_NOARG_ROW(DeleteAllSubs, "DeleteAllSubs()", kDownload, kPlain, msg::kTailOcurred),

    // Outputs, sensors, sound, messages, system.
    TOLLE_MOTOR_ROW(On, "On(Motorlist)", kAnyKind),
    TOLLE_MOTOR_ROW(Off, "Off(Motorlist)", kAnyKind),
    TOLLE_MOTOR_ROW(Float, "Float(Motorlist)", kAnyKind),
    TOLLE_MOTOR_ROW(SetFwd, "SetFwd(Motorlist)", kAnyKind),
    TOLLE_MOTOR_ROW(SetRwd, "SetRwd(Motorlist)", kAnyKind),
    TOLLE_MOTOR_ROW(AlterDir, "AlterDir(Motorlist)", kAnyKind),
    CommandRow{
        .id = C::SetPower,
        .syntax = "SetPower(Motorlist,Source,Number)",
        .argCount = 3,
        .checks = {Arg(K::MotorList, 0), Src(1, T::SetPower)},
        .numberMask = 0b110,
        .motorList = true,
        .call = [](B& b, const A& a) { return b.SetPower(a.motorList, a.n[1], a.n[2]); },
        .failureTail = msg::kTailOcurred,
    },
    CommandRow{
        .id = C::Drive,
        .syntax = "Drive(Number0,Number1)",
        .kind = kCmOnly,
        .argCount = 2,
        .checks = {Arg(K::DrivePair, 0)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.Drive(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::OnWait,
        .syntax = "OnWait(MotorList,Number,Time)",
        .mode = kDebug,
        .kind = kCmOnly,
        .argCount = 3,
        .checks = {Arg(K::MotorList, 0), Arg(K::DriveNo, 1), Arg(K::TimeOrZero, 2)},
        .numberMask = 0b110,
        .motorList = true,
        .call = [](B& b, const A& a) { return b.OnWait(a.motorList, a.n[1], a.n[2]); },
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::OnWaitDifferent,
        .syntax = "OnWaitDifferent(MotorList,Number0,Number1,Number2,Time)",
        .mode = kDebug,
        .kind = kCmOnly,
        .argCount = 5,
        .checks = {Arg(K::MotorList, 0), Arg(K::DrivePair, 1), Arg(K::DriveNo, 3),
                   Arg(K::TimeOrZero, 4)},
        .numberMask = 0b11110,
        .motorList = true,
        .call =
            [](B& b, const A& a) {
              // Number0 and Number1 are arguments 1 and 2, judged together by the DrivePair check
              // at index 1. Drive's row does the same at index 0, so argument 2 here has no check
              // of its own.
              return b.OnWaitDifferent(a.motorList, a.n[1], a.n[2], a.n[3], a.n[4]);
            },
        .failureTail = msg::kTailOccurred,
    },
    TOLLE_MOTOR_ROW(ClearTachoCounter, "ClearTachoCounter(Motorlist)", kCmOnly),
    CommandRow{
        .id = C::SetSensorType,
        .syntax = "SetSensorType(Number,Type)",
        .kind = kRcxOnly,
        .argCount = 2,
        .checks = {Arg(K::SensorNo, 0), Arg(K::SensorType, 1)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.SetSensorType(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::SetSensorMode,
        .syntax = "SetSensorMode(Number,Mode,[Slope])",
        .argCount = 3,
        .lastOptional = true,
        .checks = {Arg(K::SensorNo, 0), Arg(K::SensorMode, 1), Arg(K::OptionalSlope, 2)},
        .numberMask = 0b111,
        .call = [](B& b, const A& a) { return b.SetSensorMode(a.n[0], a.n[1], a.n[2]); },
        .failureTail = msg::kTailOccurred,
    },
    TOLLE_ONE_NUMBER_ROW(ClearSensorValue, "ClearSensorValue(Number)", kNoMode, K::SensorNo,
                         msg::kTailOccurred),
    TOLLE_ONE_NUMBER_ROW(ClearTimer, "ClearTimer(Number)", kNoMode, K::TimerNo, msg::kTailOccurred),
    CommandRow{
        .id = C::PlayTone,
        .syntax = "PlayTone(Frequency, Time)",
        .argCount = 2,
        .checks = {Arg(K::Frequency, 0), Arg(K::Time, 1)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.PlayTone(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOccurred,
    },
    TOLLE_ONE_NUMBER_ROW(PlaySystemSound, "PlaySystemSound(Number)", kNoMode, K::SystemSound,
                         msg::kTailOccurred),
    CommandRow{
        .id = C::SendPBMessage,
        .syntax = "SendPBMessage(Source,Number)",
        .mode = kDebug,
        .kind = kRcxOnly,
        .argCount = 2,
        .checks = {Src(0, T::SendPBMessage)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.SendPBMessage(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOcurred,
    },
    CommandRow{
        .id = C::ClearPBMessage,
        .syntax = "ClearPBMessage()",
        .mode = kDebug,
        .kind = kRcxOnly,
        .call = [](B& b, const A&) { return b.ClearPBMessage(); },
        .failureTail = msg::kTailOcurred,
    },
    CommandRow{
        .id = C::SelectDisplay,
        .syntax = "SelectDisplay(Source,Number)",
        .kind = kRcxOnly,
        .argCount = 2,
        .checks = {Src(0, T::SelectDisplay)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.SelectDisplay(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::SetWatch,
        .syntax = "SetWatch(Hours,Minutes)",
        .kind = kRcxOnly,
        .argCount = 2,
        .checks = {Arg(K::Hours, 0), Arg(K::Minutes, 1)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.SetWatch(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::PBTxPower,
        .syntax = "PBTxPower(Number)",
        .kind = kRcxOnly,
        .argCount = 1,
        .checks = {Arg(K::TxNumber, 0)},
        .numberMask = 0b1,
        .call = [](B& b, const A& a) { return b.PBTxPower(a.n[0]); },
        .failureTail = msg::kTailOccurred,
    },
    TOLLE_NOARG_ROW(PBTurnOff, "PBTurnOff()", kNoMode, kPlain, msg::kTailOccurred),
    CommandRow{.id = C::PBBattery,
               .syntax = "PBBattery()",
               .mode = kDownload,
               .send = SendKind::PBBattery,
               .failureTail = msg::kTailOcurred},
    CommandRow{.id = C::TowerAlive,
               .syntax = "TowerAlive()",
               .mode = kDownload,
               .send = SendKind::TowerQuery,
               .call = [](B& b, const A&) { return b.TowerAlive(); },
               .failureTail = {}},
    CommandRow{.id = C::TowerAndCableConnected,
               .syntax = "TowerAndCableConnected()",
               .mode = kDownload,
               .send = SendKind::TowerQuery,
               .call = [](B& b, const A&) { return b.TowerAndCableConnected(); },
               .failureTail = {}},
    CommandRow{.id = C::Pause,
               .syntax = "Pause(Number)",
               .mode = kDownload,
               .argCount = 1,
               .checks = {Arg(K::PauseTime, 0)},
               .send = SendKind::Pause,
               .failureTail = {}},

    // Data transfer.
    CommandRow{
        .id = C::Poll,
        .syntax = "Poll(Source,[Number])",
        .mode = kDownload,
        .argCount = 2,
        .lastOptional = true,
        .checks = {Src(0, T::Poll)},
        .numberMask = 0b11,
        .send = SendKind::Poll,
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::PollTo,
        .syntax = "PollTo(Source, Number, FileName,Option)",
        .mode = kDownload,
        .argCount = 4,
        .allowEmpty = true,
        .spacesInThird = true,
        .textArgs = true,
        .substituteFirstTwo = true,
        .checks = {Src(0, T::PollTo), Arg(K::FileName, 2), Arg(K::FileOption, 3)},
        .numberMask = 0b11,
        .send = SendKind::PollTo,
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::UploadDatalog,
        .syntax = "UploadDatalog(From,Size)",
        .mode = kDownload,
        .kind = kRcxOnly,
        .kindFirst = true,
        .argCount = 2,
        .checks = {Arg(K::DatalogRange, 0)},
        .numberMask = 0b11,
        .send = SendKind::UploadDatalog,
        .failureTail = msg::kTailDatalogHint,
    },
    CommandRow{
        .id = C::UpDatalogTo,
        .syntax = "UpDatalogTo(From,Size,Filename,Option,LogOption)",
        .mode = kDownload,
        .kind = kRcxOnly,
        .kindFirst = true,
        .argCount = 5,
        .spacesInThird = true,
        .textArgs = true,
        .substituteFirstTwo = true,
        .checks = {Arg(K::Digits, 0), Arg(K::Digits, 1), Arg(K::DatalogRange, 0),
                   Arg(K::FileName, 2), Arg(K::FileOption, 3), Arg(K::LogOption, 4)},
        .numberMask = 0b11,
        .send = SendKind::UpDatalogTo,
        .failureTail = msg::kTailDatalogHint,
    },
    CommandRow{.id = C::MemMap,
               .syntax = "MemMap()",
               .mode = kDownload,
               .send = SendKind::MemMap,
               .failureTail = msg::kTailOccurred},
    CommandRow{
        .id = C::MMapTo,
        .syntax = "MMapTo(FileName,Option)",
        .mode = kDownload,
        .argCount = 2,
        .keepFirstChar = true,
        .textArgs = true,
        .checks = {Arg(K::FileName, 0), Arg(K::FileOption, 1)},
        .send = SendKind::MMapTo,
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{.id = C::GetShortTermRetransStatistics,
               .syntax = "GetShortTermRetransStatistics()",
               .mode = kDownload,
               .send = SendKind::ShortTermStatistics,
               .failureTail = msg::kTailOccurred},
    CommandRow{.id = C::GetLongTermRetransmitStatistics,
               .syntax = "GetLongTermRetransmitStatistics()",
               .mode = kDownload,
               .send = SendKind::LongTermStatistics,
               .failureTail = msg::kTailOccurred},
    CommandRow{
        .id = C::SetDataLog,
        .syntax = "SetDataLog(Size)",
        .mode = kDownload,
        .kind = kRcxOnly,
        .kindFirst = true,
        .argCount = 1,
        .numberMask = 0b1,
        .call = [](B& b, const A& a) { return b.SetDataLog(a.n[0]); },
        .failureTail = msg::kTailSetDataLogHint,
    },
    CommandRow{
        .id = C::DatalogNext,
        .syntax = "DatalogNext(Source,Number)",
        .kind = kRcxOnly,
        .argCount = 2,
        .checks = {Src(0, T::DatalogNext)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.DatalogNext(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::SetRetransmitRetries,
        .syntax = "SetRetransmitRetries(immediateRetries,downloadRetries)",
        .mode = kDownload,
        .argCount = 2,
        .checks = {Arg(K::ImmediateRetries, 0), Arg(K::DownloadRetries, 1)},
        .numberMask = 0b11,
        .call = [](B& b, const A& a) { return b.SetRetransmitRetries(a.n[0], a.n[1]); },
        .failureTail = msg::kTailOccurred,
    },
    CommandRow{
        .id = C::ExeStart,
        .syntax = "ExeStart(FileName)",
        .mode = kDownload,
        .argCount = 1,
        .keepFirstChar = true,
        .textArgs = true,
        .checks = {Arg(K::ExistingFile, 0)},
        .send = SendKind::ExeStart,
        .failureTail = {},
    },

    // Preprocessing directives.
    CommandRow{.id = C::Define,
               .syntax = msg::kDefineSyntax,
               .send = SendKind::Preprocessor,
               .failureTail = {}},
    CommandRow{.id = C::Include,
               .syntax = msg::kIncludeSyntax,
               .send = SendKind::Preprocessor,
               .failureTail = {}},
};

#undef TOLLE_VAR_ROW
#undef TOLLE_NOARG_ROW
#undef TOLLE_ONE_NUMBER_ROW
#undef TOLLE_MOTOR_ROW

// Row i must hold Command i, and the count must equal kCommandCount. A new command needs its
// enumerator and its row at the same place.
constexpr bool RowsInEnumOrder() {
  if (std::size(kRows) != static_cast<size_t>(kCommandCount)) return false;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (static_cast<size_t>(kRows[i].id) != i) return false;
  }
  return true;
}
// Checked at compile time, which is what lets GetCommandRow skip any search.
static_assert(RowsInEnumOrder(), "command rows must follow the Command enumeration");

}  // namespace

// kind must be a range kind, VarNo to DownloadRetries; its row is found by index with no search.
const RangeRow& GetRangeRow(ArgKind kind) {
  return kRangeRows[RangeIndex(kind)];
}

// Returns the table for a SourceTableId by index; None gives the empty table.
const SourceTable& GetSourceTable(SourceTableId id) {
  return kSourceTables[static_cast<size_t>(id)];
}

// Returns a command's row by index; BodyCheck uses this to reach the no-download end rows.
const CommandRow& GetCommandRow(Command command) {
  return kRows[static_cast<size_t>(command)];
}

}  // namespace tolle
