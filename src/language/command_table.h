// The command table: one constant row per command, read by the one generic handler sequence
// in commands.cpp. A row says everything a command's handler does: its syntax template, the
// modes and brick kind that refuse it (and in which order), how its arguments are counted and
// split, which check each argument gets, which arguments go to the brick as 16-bit numbers,
// the brick operation and the tail of its failure message.
//
// Commands that read a value by a Source/Number pair choose the check of the Number by the
// Source; those choices are constant tables too (SourceTable), one per command family. The
// range each argument kind accepts on each brick kind, with its message, is a row of one more
// table (RangeRow).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "language/commands.h"
#include "shared/brick_control.h"

namespace tolle {

// How an argument (or, for the pair kinds, two arguments) is judged. The kinds from VarNo to
// DownloadRetries are plain ranges, judged by their row of the range table (GetRangeRow); the
// kinds after them have code of their own.
enum class ArgKind : uint8_t {
  None,
  // Ranges, in the order of their rows.
  VarNo,
  TimerNo,
  Constant,             // magnitude at most 32767 (rounded)
  PositiveConstant,     // 1 to 32767
  ByteConstant,         // 0 to 255
  AnyConstant,          // any number
  SmallConstant,        // 0 to 7
  SmallConstantUpTo6,   // 0 to 6
  RandomConstant,       // 1 to 32767
  ByteRandomConstant,   // 1 to 255
  SmallRandomConstant,  // 0 to 7
  AnyRandomConstant,    // any number
  TachoNo,
  MotorCurrentNo,
  SensorNo,
  WatchNo,
  PBMessageNo,
  AgcNo,
  SensorType,
  SensorMode,
  SensorSlope,
  DriveNo,
  TaskNo,
  SubNo,
  ProgramNo,
  RelOp,
  Time,        // 1 to 255
  TimeOrZero,  // 0 to 255
  PauseTime,
  Frequency,
  SystemSound,
  TxNumber,
  Hours,
  Minutes,
  ImmediateRetries,
  DownloadRetries,
  // Kinds with code of their own.
  MotorList,
  OptionalSlope,  // an empty slope becomes "0" unchecked, any other is a SensorSlope
  DrivePair,      // this argument and the next, each a DriveNo
  FileName,
  FileOption,
  LogOption,
  Digits,
  DatalogRange,  // From = this argument, Size = the next; asks the brick
  ExistingFile,
  Source,  // Source = this argument, Number = the next; the check of Number by a SourceTable
  // Outcomes of a source rule only:
  Refused,        // "Error in command: " + line + the rule's tail
  BlankNumber,    // the Number must be empty (the program number)
  InvalidSource,  // the table's invalid-source message + line
};

// The values one brick kind takes for a range kind, and the message before the line when a
// value is outside them.
struct Range {
  double low = 0;
  double high = 0;
  std::string_view message;
};

struct RangeRow {
  ArgKind kind = ArgKind::None;
  // The brick reads a whole number: the value is rounded (halves to even) before it is
  // compared. Otherwise it is compared as written, so 3.5 is not a timer number.
  bool rounded = false;
  Range rcx;
  Range cyberMaster;
  std::string_view tail = {};  // after the line
};

constexpr bool IsRangeKind(ArgKind kind) {
  return kind >= ArgKind::VarNo && kind <= ArgKind::DownloadRetries;
}

// The row of a range kind (IsRangeKind).
const RangeRow& GetRangeRow(ArgKind kind);

// What a Source value leads to on one brick kind.
struct SourceOutcome {
  ArgKind kind = ArgKind::InvalidSource;
  std::string_view tail = {};  // for Refused
};

// Sources from..to match; with `open` the bounds themselves do not (9 to 13 is "above 8 and
// below 14", so 9.5 is a sensor too). Otherwise the Source value is compared exactly.
struct SourceRule {
  double from = 0;
  double to = 0;
  bool open = false;
  SourceOutcome rcx;
  SourceOutcome cyberMaster;
};

struct SourceTable {
  std::span<const SourceRule> rules;    // tested in order; no match is an invalid source
  std::string_view invalidSource;       // message before the line
  std::string_view blankNumberExample;  // added after the line when a Number must be blank
};

enum class SourceTableId : uint8_t {
  None,
  VarArithmetic,  // SumVar ... OrVar
  SetVar,
  IfFirst,
  WhileFirst,
  SecondOperand,  // If and While
  Loop,
  Wait,
  SetPower,
  SendPBMessage,
  SelectDisplay,
  Poll,
  PollTo,
  DatalogNext,
};

const SourceTable& GetSourceTable(SourceTableId id);

enum class ModeRefusal : uint8_t { None, Debug, Download };
enum class KindRefusal : uint8_t { None, RcxOnly, CyberMasterOnly };

// One argument check: its kind, the argument it judges (0-based) and, for Source, its table.
struct ArgCheck {
  ArgKind kind = ArgKind::None;
  uint8_t index = 0;
  SourceTableId table = SourceTableId::None;
};

// The arguments as they go to the brick: numbers converted from gsArgs, and the motor list.
struct BrickArgs {
  std::array<int16_t, 5> n{};
  std::string_view motorList;
};

// What happens when the checks passed and sending is on.
enum class SendKind : uint8_t {
  Plain,          // one Boolean brick operation (the row's `call`)
  EndOfBlock,     // a Boolean end operation, then 2000 ms for the brick
  PBBattery,      // a non-zero answer is success; nothing is shown
  TowerQuery,     // the answer is taken but the line succeeds whatever it is
  Pause,          // no brick call: holds for the given milliseconds
  Poll,           // shows the polled value
  PollTo,         // writes the polled value
  UploadDatalog,  // chunked upload, shows the entries
  UpDatalogTo,    // chunked upload, writes the entries
  MemMap,         // shows the map
  MMapTo,         // writes the map
  ShortTermStatistics,
  LongTermStatistics,
  ExeStart,      // starts the named program
  Preprocessor,  // #DEFINE and #INCLUDE: RunDefineCommand and RunIncludeCommand
};

using BrickCall = bool (*)(BrickControl& brick, const BrickArgs& args);

struct CommandRow {
  Command id = Command::SetVar;
  std::string_view syntax;
  ModeRefusal mode = ModeRefusal::None;
  KindRefusal kind = KindRefusal::None;
  bool kindFirst = false;  // the brick-kind refusal is tested before the mode refusal
  uint8_t argCount = 0;
  bool lastOptional = false;
  // Split options and text arguments (gbTextArgs).
  bool allowEmpty = false;
  bool keepFirstChar = false;
  bool spacesInThird = false;
  bool textArgs = false;
  bool substituteFirstTwo = false;   // define names replaced in the first two text arguments
  std::array<ArgCheck, 6> checks{};  // in order, up to the first with kind None
  uint8_t numberMask = 0;            // bit i: gsArgs(i) goes to the brick as a 16-bit number
  bool motorList = false;            // gsArgs(0) goes to the brick as a motor list
  SendKind send = SendKind::Plain;
  BrickCall call = nullptr;
  std::string_view failureTail;

  // The 1-based position right after the command word's opening parenthesis.
  constexpr int SplitPos() const { return static_cast<int>(syntax.find('(')) + 2; }
};

const CommandRow& GetCommandRow(Command command);

}  // namespace tolle
