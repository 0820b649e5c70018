// The validators. The range kinds are judged by one function on their rows of the range table
// (command_table.cpp); each named validator of a range kind chooses its row. Only the kinds
// that judge something other than a number's range have code of their own.
#include "language/validators.h"

#include <fstream>
#include <optional>

#include "language/dispatch.h"
#include "language/messages.h"
#include "language/result_files.h"
#include "shared/atomic_file.h"
#include "shared/numbers.h"

namespace tolle {
namespace {

// Fails with message + the current line (the common layout of every validator message).
bool FailLine(Language& lang, std::string_view message) {
  // Every validator failure message has this layout: the fixed message followed by the current
  // line from gsCurLine.
  return lang.Fail({message, lang.g.gsCurLine});
}

// Short-circuits: the message is reported only when ok is false, and the answer is then whatever
// Fail returns.
bool Check(Language& lang, bool ok, std::string_view message) {
  return ok || FailLine(lang, message);
}

bool IsRcx(const Language& lang) {
  return lang.g.giBrickType == kRcx;
}

bool EqualsUpper(std::string_view s, std::string_view upper) {
  if (s.size() != upper.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (UpperAscii(s[i]) != upper[i]) return false;
  }
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// The range of a row for the chosen brick kind.
const Range& RangeOf(const Language& lang, const RangeRow& row) {
  // Any brick kind other than kRcx takes the row's cyberMaster range.
  return IsRcx(lang) ? row.rcx : row.cyberMaster;
}

// An unrounded row compares the parsed value itself, so 2.5 lies within 0..3. A rounded row
// compares the whole number RoundToInt32 gives, and a value it cannot give (nullopt) is out of
// range.
bool InRange(const RangeRow& row, const Range& range, std::string_view s) {
  const double value = NumericValue(s);
  if (!row.rounded) return value >= range.low && value <= range.high;
  const std::optional<int32_t> whole = RoundToInt32(value);
  return whole && *whole >= range.low && *whole <= range.high;
}

}  // namespace

bool CheckRange(Language& lang, ArgKind kind, std::string_view s) {
  const RangeRow& row = GetRangeRow(kind);
  const Range& range = RangeOf(lang, row);
  // Unlike FailLine, a range failure puts the row's tail after the line.
  return InRange(row, range, s) || lang.Fail({range.message, lang.g.gsCurLine, row.tail});
}

bool CheckConstant(Language& lang, std::string_view s, bool positive, bool byte) {
  // Indexed [positive][byte], with the bools counting as 0 and 1: positive false and byte true
  // picks ByteConstant, and both true picks AnyConstant.
  constexpr ArgKind kKinds[2][2] = {{ArgKind::Constant, ArgKind::ByteConstant},
                                    {ArgKind::PositiveConstant, ArgKind::AnyConstant}};
  return CheckRange(lang, kKinds[positive][byte], s);
}

bool CheckSmallConstant(Language& lang, std::string_view s, bool upTo6) {
  return CheckRange(lang, upTo6 ? ArgKind::SmallConstantUpTo6 : ArgKind::SmallConstant, s);
}

bool CheckRandomConstant(Language& lang, std::string_view s, bool byte, bool small) {
  // Indexed [byte][small], the other order from CheckConstant: byte false and small true picks
  // SmallRandomConstant.
  constexpr ArgKind kKinds[2][2] = {{ArgKind::RandomConstant, ArgKind::SmallRandomConstant},
                                    {ArgKind::ByteRandomConstant, ArgKind::AnyRandomConstant}};
  return CheckRange(lang, kKinds[byte][small], s);
}

bool CheckVarNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::VarNo, s);
}

bool CheckTimerNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::TimerNo, s);
}

bool CheckSensorNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::SensorNo, s);
}

bool CheckSensorType(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::SensorType, s);
}

bool CheckSensorMode(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::SensorMode, s);
}

bool CheckSensorSlope(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::SensorSlope, s);
}

bool CheckTachoNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::TachoNo, s);
}

bool CheckMotorCurrentNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::MotorCurrentNo, s);
}

bool CheckAGCNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::AgcNo, s);
}

bool CheckPBMessageNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::PBMessageNo, s);
}

bool CheckWatchNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::WatchNo, s);
}

bool CheckMotorList(Language& lang, std::string_view s) {
  // Only the length and the characters are judged, so empty text passes and so does a repeated
  // motor such as "00".
  if (s.size() > 3) return FailLine(lang, msg::kInvalidMotorAmount);
  for (char c : s) {
    if (c != '0' && c != '1' && c != '2') return FailLine(lang, msg::kInvalidMotorId);
  }
  return true;
}

// Both numbers are judged before the one message, so a pair fails once.
bool CheckDriveNumbers(Language& lang, std::string_view a, std::string_view b, bool two) {
  const RangeRow& row = GetRangeRow(ArgKind::DriveNo);
  const Range& range = RangeOf(lang, row);
  // b is judged only when two is set, and the message carries no tail, unlike CheckRange.
  return (InRange(row, range, a) && (!two || InRange(row, range, b))) ||
         FailLine(lang, range.message);
}

bool CheckTaskNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::TaskNo, s);
}

bool CheckSubNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::SubNo, s);
}

bool CheckProgramNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::ProgramNo, s);
}

bool CheckRelOp(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::RelOp, s);
}

bool CheckTime(Language& lang, std::string_view s, bool zeroAllowed) {
  return CheckRange(lang, zeroAllowed ? ArgKind::TimeOrZero : ArgKind::Time, s);
}

bool CheckPauseTime(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::PauseTime, s);
}

bool CheckFrequency(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::Frequency, s);
}

bool CheckSystemSound(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::SystemSound, s);
}

bool CheckTxNumber(Language& lang, std::string_view s) {
  return CheckRange(lang, ArgKind::TxNumber, s);
}

bool CheckWatchValue(Language& lang, std::string_view s, bool minutes) {
  return CheckRange(lang, minutes ? ArgKind::Minutes : ArgKind::Hours, s);
}

bool CheckRetries(Language& lang, std::string_view s, bool download) {
  return CheckRange(lang, download ? ArgKind::DownloadRetries : ArgKind::ImmediateRetries, s);
}

bool CheckFileOption(Language& lang, std::string_view s) {
  // Accepts exactly the four options ParseFileOption knows, in any casing.
  return Check(lang, ParseFileOption(s).has_value(), msg::kInvalidFileOption);
}

bool CheckLogOption(Language& lang, std::string_view s) {
  // Accepts "ALL" or "VALUE" in any casing, and nothing else.
  return Check(lang, EqualsUpper(s, "ALL") || EqualsUpper(s, "VALUE"), msg::kInvalidLogOption);
}

// Empty text passes, while a sign or a decimal point fails.
bool CheckDigits(Language& lang, std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return FailLine(lang, msg::kInvalidDigits);
  }
  return true;
}

bool CheckFileName(Language& lang, std::string_view s) {
  // A name with a NUL byte cannot name a file; the stream would silently cut it short.
  bool ok = !s.empty() && s.find('\0') == std::string_view::npos;
  // A dry run only asks CanOpenForWriting. Otherwise the file is really opened for appending,
  // which creates a missing file but never cuts an existing one.
  if (ok && lang.dryRun) {
    ok = CanOpenForWriting(std::string(s));
  } else if (ok) {
    std::ofstream file(std::string(s), std::ios::out | std::ios::app | std::ios::binary);
    ok = file.is_open();
  }
  return Check(lang, ok, msg::kInvalidFileName);
}

bool CheckDatalogRange(Language& lang, std::string_view from, std::string_view size) {
  BrickControl& brick = lang.brick;
  // The link is set up from giComPort plus one. For an RCX the kind and link type are set before
  // the link is opened.
  brick.BrickComPort(static_cast<int16_t>(lang.g.giComPort + 1));
  if (IsRcx(lang)) {
    brick.BrickKind(1);
    brick.BrickLinkType(0);
  }
  brick.OpenLink();
  const std::string_view line = lang.g.gsCurLine;
  // Without an answering brick nothing can be judged, so the line fails here.
  if (!brick.IsBrickAlive()) return lang.Fail({msg::kBrickNotLocatedForCheck, line, "."});
  // Asks for one entry starting at 0, and its value is taken as the datalog's size. A missing or
  // empty answer fails.
  const auto entries = brick.UploadDatalog(0, 1);
  if (!entries || entries->empty()) return lang.Fail({msg::kDatalogRetrieveError, line, "."});
  const double current = entries->front().value;
  // Both bounds are inclusive: with a datalog of 50, a Size of 50 passes and 51 fails. Size is
  // judged first, so when both are too large only the Size message appears.
  if (NumericValue(size) > current) {
    return lang.Fail({msg::kInvalidDatalogSize, line, msg::kInvalidDatalogSizeTail});
  }
  if (NumericValue(from) > current) {
    return lang.Fail({msg::kInvalidDatalogFrom, line, msg::kInvalidDatalogFromTail});
  }
  return true;
}

bool CheckDuplicateDefine(Language& lang, std::string_view name) {
  // Every slot is compared case-insensitively, so "Speed" and "SPEED" clash.
  for (const Define& define : lang.g.gDefines) {
    if (EqualsIgnoringCase(name, define.Name)) return FailLine(lang, msg::kDuplicateDefine);
  }
  return true;
}

bool CheckDefineValue(Language& lang, std::string_view s) {
  for (char c : s) {
    // Only the characters are judged: a '-' may stand anywhere, so "1-2" and "--" pass, as does
    // empty text.
    if (!((c >= '0' && c <= '9') || c == '-')) return FailLine(lang, msg::kNonNumericDefine);
  }
  return true;
}

bool FindFreeDefine(Language& lang) {
  // The lowest-numbered free slot is always the one chosen.
  for (int i = 0; i < kDefineSlots; ++i) {
    if (lang.g.gDefines[i].Free()) {
      lang.g.giFreeDefine = static_cast<int16_t>(i);
      return true;
    }
  }
  // This message ends without a line break.
  lang.g.gsErrorText.append(msg::kTooManyDefines);
  lang.g.gsErrorText.append(lang.g.gsCurLine);
  lang.g.gsErrorText.append(msg::kTooManyDefinesTail);
  // The text is assembled in gsErrorText and reported through ReportError directly instead of
  // Fail, with the current line between the message and its tail.
  lang.ReportError();
  return false;
}

}  // namespace tolle
