// The one handler sequence every command runs, reading its row of the command table:
//
//   1. set gsCmdSyntax (and stop there in lookup-only mode);
//   2. the mode and brick-kind refusals, in the row's order;
//   3. count the arguments, split them (the row's options), check each in the row's order,
//      stopping at the first failure;
//   4. convert the arguments that go to the brick into 16-bit numbers: a value outside
//      -32768..32767 fails the line in every mode, so a syntax check already finds what a
//      download would trip over, and nothing ever wraps;
//   5. with sending on, the brick operation; a failing answer adds the row's tail. With
//      sending off, in a check pass, the line goes to the pass's body check instead.
//
// Only the sends that do more than one Boolean operation have code of their own below
// (polls, the chunked datalog upload, memory maps, statistics, Pause, ExeStart, the 2000 ms
// after the end of a task or subroutine); in a dry run they still call the brick but write no
// result file and start no program. A check in syntax-check mode allocates nothing beyond the
// argument strings it reuses, and the bytecode of the body check.
#include "language/commands.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "language/args.h"
#include "language/body_check.h"
#include "language/command_messages.h"
#include "language/command_table.h"
#include "language/messages.h"
#include "language/preprocess.h"
#include "language/result_files.h"
#include "language/validators.h"
#include "shared/numbers.h"

namespace tolle {
namespace {

// The brick reads the datalog in pieces of at most this many entries.
constexpr int32_t kDatalogPiece = 50;
// The brick needs this long after the end of a task or subroutine before the next line.
constexpr int32_t kEndOfBlockDelayMs = 2000;

bool PassModeRefusal(Language& lang, const CommandRow& row, std::string_view line) {
  switch (row.mode) {
    case ModeRefusal::None:
      return true;
    case ModeRefusal::Debug:
      return !lang.g.gbDebugMode || lang.Fail({line, msg::kNotInDebugMode});
    case ModeRefusal::Download:
      return !lang.g.gbProgramMode || lang.Fail({line, msg::kNotDuringDownload});
  }
  return true;
}

bool PassKindRefusal(Language& lang, const CommandRow& row, std::string_view line) {
  switch (row.kind) {
    case KindRefusal::None:
      return true;
    case KindRefusal::RcxOnly:
      return lang.g.giBrickType != kCyberMaster || lang.Fail({line, msg::kNotForCyberMaster});
    case KindRefusal::CyberMasterOnly:
      return lang.g.giBrickType != kRcx || lang.Fail({line, msg::kNotForRcx});
  }
  return true;
}

bool PassRefusals(Language& lang, const CommandRow& row, std::string_view line) {
  if (row.kindFirst) return PassKindRefusal(lang, row, line) && PassModeRefusal(lang, row, line);
  return PassModeRefusal(lang, row, line) && PassKindRefusal(lang, row, line);
}

// ExeStart's file must exist as a file.
bool CheckExistingFile(Language& lang, std::string_view name, std::string_view line) {
  namespace fs = std::filesystem;
  if (name.find('\0') != std::string_view::npos) return lang.Fail({msg::kExeLookupError, line});
  std::error_code error;
  const fs::file_status status = fs::status(fs::path(name), error);
  if (status.type() == fs::file_type::not_found || (!error && !fs::is_regular_file(status))) {
    return lang.Fail({msg::kExeNotFound, line, msg::kExeNotFoundTail});
  }
  if (error) return lang.Fail({msg::kExeLookupError, line});
  return true;
}

// Judges gsArgs(index) (and the next argument for the pair kinds) by its kind.
bool CheckKind(Language& lang, ArgKind kind, size_t index, std::string_view line) {
  auto& args = lang.g.gsArgs;
  const std::string_view s = args[index];
  if (IsRangeKind(kind)) return CheckRange(lang, kind, s);
  switch (kind) {
    case ArgKind::MotorList:
      return CheckMotorList(lang, s);
    case ArgKind::OptionalSlope:
      if (s.empty()) {
        args[index] = "0";
        return true;
      }
      return CheckSensorSlope(lang, s);
    case ArgKind::DrivePair:
      return CheckDriveNumbers(lang, s, args[index + 1], true);
    case ArgKind::FileName:
      return CheckFileName(lang, s);
    case ArgKind::FileOption:
      return CheckFileOption(lang, s);
    case ArgKind::LogOption:
      return CheckLogOption(lang, s);
    case ArgKind::Digits:
      return CheckDigits(lang, s);
    case ArgKind::DatalogRange:
      return CheckDatalogRange(lang, s, args[index + 1]);
    case ArgKind::ExistingFile:
      return CheckExistingFile(lang, s, line);
    default:
      return true;  // None, and the source kinds (judged by CheckSource)
  }
}

// The Source in gsArgs(index) chooses the check of the Number in gsArgs(index + 1).
bool CheckSource(Language& lang, const ArgCheck& check, std::string_view line) {
  const SourceTable& table = GetSourceTable(check.table);
  const double source = NumericValue(lang.g.gsArgs[check.index]);
  const bool rcx = lang.g.giBrickType == kRcx;
  SourceOutcome outcome;  // no rule: an invalid source
  for (const SourceRule& rule : table.rules) {
    const bool match = rule.open ? (source > rule.from && source < rule.to)
                                 : (source >= rule.from && source <= rule.to);
    if (match) {
      outcome = rcx ? rule.rcx : rule.cyberMaster;
      break;
    }
  }
  const size_t number = check.index + 1u;
  switch (outcome.kind) {
    case ArgKind::InvalidSource:
      return lang.Fail({table.invalidSource, line});
    case ArgKind::Refused:
      return lang.Fail({msg::kErrorInCommand, line, outcome.tail});
    case ArgKind::BlankNumber:
      return lang.g.gsArgs[number].empty() ||
             lang.Fail({msg::kProgramNumberNotBlank, line, table.blankNumberExample});
    default:
      return CheckKind(lang, outcome.kind, number, line);
  }
}

bool RunChecks(Language& lang, const CommandRow& row, std::string_view line) {
  for (const ArgCheck& check : row.checks) {
    if (check.kind == ArgKind::None) break;
    const bool ok = check.kind == ArgKind::Source ? CheckSource(lang, check, line)
                                                  : CheckKind(lang, check.kind, check.index, line);
    if (!ok) return false;
  }
  return true;
}

bool ConvertArgs(Language& lang, const CommandRow& row, std::string_view line, BrickArgs& out) {
  for (size_t i = 0; i < out.n.size(); ++i) {
    if ((row.numberMask & (1u << i)) == 0) continue;
    const std::optional<int16_t> value = ToInt16(lang.g.gsArgs[i]);
    if (!value) return lang.Fail({line, msg::kNumberOutOfRange});
    out.n[i] = *value;
  }
  if (row.motorList) out.motorList = lang.g.gsArgs[0];
  return true;
}

// ---- Sends with steps of their own -----------------------------------------------------------

bool FailFile(Language& lang, std::string_view line) {
  return lang.Fail({msg::kResultFileError, line});
}

// Writes a result file; a dry run writes nothing.
bool WriteResult(Language& lang, std::string_view line, std::string_view name, FileOption option,
                 const std::string& text) {
  return lang.dryRun || WriteResultFile(name, option, text) || FailFile(lang, line);
}

// The row's failure text, followed by the cause when the brick control knows it.
bool FailOnBrick(Language& lang, const CommandRow& row, std::string_view line) {
  const std::string cause(lang.brick.FailureCause());
  if (cause.empty()) return lang.Fail({line, row.failureTail});
  return lang.Fail({line, row.failureTail, msg::kCauseOpen, cause, msg::kCauseClose});
}

bool PollValue(Language& lang, const CommandRow& row, const BrickArgs& args, std::string_view line,
               int16_t& value) {
  const std::optional<int16_t> answer = lang.brick.Poll(args.n[0], args.n[1]);
  if (!answer) return FailOnBrick(lang, row, line);
  value = *answer;
  return true;
}

// Reads the datalog from `from` on in pieces of at most 50 entries.
bool UploadInPieces(Language& lang, const CommandRow& row, const BrickArgs& args,
                    std::string_view line, std::vector<DatalogEntry>& entries) {
  int32_t from = args.n[0];
  int32_t remaining = args.n[1];  // a size below 1 reads nothing
  while (remaining > 0) {
    const int32_t piece = std::min(remaining, kDatalogPiece);
    remaining -= piece;
    if (from > std::numeric_limits<int16_t>::max())
      return lang.Fail({line, msg::kNumberOutOfRange});
    const auto answer =
        lang.brick.UploadDatalog(static_cast<int16_t>(from), static_cast<int16_t>(piece));
    if (!answer) return FailOnBrick(lang, row, line);
    // Fewer entries than asked for: the datalog ends before the piece does. Entries beyond
    // those asked for are not taken, so the count always fits giDatalogLast.
    if (answer->size() < static_cast<size_t>(piece)) {
      return lang.Fail({msg::kInvalidDatalogFromNumber, line, msg::kInvalidDatalogFromNumberTail});
    }
    entries.insert(entries.end(), answer->begin(), answer->begin() + piece);
    from += piece;
  }
  return true;
}

bool SendUploadDatalog(Language& lang, const CommandRow& row, const BrickArgs& args,
                       std::string_view line, bool toFile) {
  std::vector<DatalogEntry> entries;
  if (!UploadInPieces(lang, row, args, line, entries)) return false;
  if (!toFile) {
    lang.g.giDatalogLast = static_cast<int16_t>(static_cast<int32_t>(entries.size()) - 1);
    lang.g.gvDatalog = entries;
    lang.screen.ShowDatalog(lang.g.gvDatalog);
    return true;
  }
  const auto& a = lang.g.gsArgs;
  const std::optional<FileOption> option = ParseFileOption(a[3]);
  // The log option passed its check: "ALL" (any casing) or "VALUE".
  const bool allFields = a[4].size() == 3;
  if (!option) return FailFile(lang, line);
  return WriteResult(lang, line, a[2], *option, FormatResultDatalog(entries, allFields, *option));
}

bool SendMemMap(Language& lang, const CommandRow& row, std::string_view line, bool toFile) {
  const std::optional<std::vector<int16_t>> map = lang.brick.MemMap();
  if (!map || map->empty() || map->front() == 0) {
    lang.screen.CloseProgress();
    return FailOnBrick(lang, row, line);
  }
  if (!toFile) {
    lang.screen.ShowMemMap(*map);
    return true;
  }
  const auto& a = lang.g.gsArgs;
  const std::optional<FileOption> option = ParseFileOption(a[1]);
  if (!option) return FailFile(lang, line);
  const std::span<const int16_t> figures(map->data() + 1, map->size() - 1);
  return WriteResult(lang, line, a[0], *option, FormatResultValues(figures, *option));
}

bool SendStatistics(Language& lang, const CommandRow& row, std::string_view line, bool shortTerm) {
  const std::optional<RetransmitStats> stats = shortTerm
                                                   ? lang.brick.GetShortTermRetransStatistics()
                                                   : lang.brick.GetLongTermRetransmitStatistics();
  if (!stats) return FailOnBrick(lang, row, line);
  (shortTerm ? lang.g.gvShortTermStats : lang.g.gvLongTermStats) = *stats;
  lang.g.gbShowShortTerm = shortTerm;
  lang.screen.ShowStatistics(*stats, shortTerm);
  return true;
}

bool Send(Language& lang, const CommandRow& row, const BrickArgs& args, std::string_view line) {
  BrickControl& brick = lang.brick;
  switch (row.send) {
    case SendKind::Plain:
      return row.call(brick, args) || FailOnBrick(lang, row, line);
    case SendKind::EndOfBlock:
      if (!row.call(brick, args)) return FailOnBrick(lang, row, line);
      Delay(lang, kEndOfBlockDelayMs);
      return true;
    case SendKind::PBBattery: {
      const std::optional<int16_t> level = brick.PBBattery();
      if (level) lang.g.giBatteryLevel = *level;
      return (level && *level != 0) || FailOnBrick(lang, row, line);
    }
    case SendKind::TowerQuery:
      row.call(brick, args);  // the line succeeds whatever the tower answers
      return true;
    case SendKind::Pause: {
      const std::optional<int32_t> ms = RoundToInt32(NumericValue(lang.g.gsArgs[0]));
      if (ms && *ms > 0) lang.screen.Pause(static_cast<uint32_t>(*ms));
      return true;  // a pause of 0 ends at once
    }
    case SendKind::Poll: {
      int16_t value = 0;
      if (!PollValue(lang, row, args, line, value)) return false;
      lang.screen.ShowPollResult(value);
      return true;
    }
    case SendKind::PollTo: {
      int16_t value = 0;
      if (!PollValue(lang, row, args, line, value)) return false;
      const auto& a = lang.g.gsArgs;
      const std::optional<FileOption> option = ParseFileOption(a[3]);
      if (!option) return FailFile(lang, line);
      const int16_t values[] = {value};
      return WriteResult(lang, line, a[2], *option, FormatResultValues(values, *option));
    }
    case SendKind::UploadDatalog:
      return SendUploadDatalog(lang, row, args, line, false);
    case SendKind::UpDatalogTo:
      return SendUploadDatalog(lang, row, args, line, true);
    case SendKind::MemMap:
      return SendMemMap(lang, row, line, false);
    case SendKind::MMapTo:
      return SendMemMap(lang, row, line, true);
    case SendKind::ShortTermStatistics:
      return SendStatistics(lang, row, line, true);
    case SendKind::LongTermStatistics:
      return SendStatistics(lang, row, line, false);
    case SendKind::ExeStart:
      return lang.dryRun || lang.screen.StartProgram(lang.g.gsArgs[0]) || FailFile(lang, line);
    case SendKind::Preprocessor:
      break;  // run by RunDefineCommand and RunIncludeCommand
  }
  return true;
}

}  // namespace

std::string_view SyntaxTemplate(Command command) {
  return GetCommandRow(command).syntax;
}

bool RunCommand(Language& lang, Command command, std::string_view line) {
  const CommandRow& row = GetCommandRow(command);
  Globals& g = lang.g;
  if (command == Command::Define) return RunDefineCommand(lang, line);
  if (command == Command::Include) return RunIncludeCommand(lang, line);
  g.gsCmdSyntax.assign(row.syntax);
  if (g.gbLookupOnly) return true;

  if (!PassRefusals(lang, row, line)) return false;
  if (!CheckArgCount(lang, line, row.argCount, row.lastOptional)) return false;
  if (row.argCount > 0) {
    if (row.textArgs) g.gbTextArgs = true;
    bool keepFirstChar = row.keepFirstChar;
    if (!SplitArgs(lang, line, row.SplitPos(), row.allowEmpty, keepFirstChar, row.spacesInThird)) {
      return false;
    }
    if (row.substituteFirstTwo) {
      SubstituteDefine(lang, 0);
      SubstituteDefine(lang, 1);
    }
  }
  if (!RunChecks(lang, row, line)) return false;
  BrickArgs args;
  if (!ConvertArgs(lang, row, line, args)) return false;
  if (!g.gbSendToBrick) return lang.bodies == nullptr || lang.bodies->Add(lang, row, args, line);
  return Send(lang, row, args, line);
}

}  // namespace tolle
