// The validators: one range per argument kind, judged on the argument's numeric value. Kinds
// whose range the brick reads as a whole number round first (halves to even); the others
// compare the value as written, so 3.5 is not a timer number.
#include "language/validators.h"

#include <fstream>
#include <optional>

#include "language/dispatch.h"
#include "language/messages.h"
#include "shared/numbers.h"

namespace tolle {
namespace {

// Fails with message + the current line (the common layout of every validator message).
bool FailLine(Language& lang, std::string_view message) {
  return lang.Fail({message, lang.g.gsCurLine});
}

bool InRange(std::string_view s, double low, double high) {
  const double value = NumericValue(s);
  return value >= low && value <= high;
}

bool RoundedInRange(std::string_view s, int32_t low, int32_t high) {
  const std::optional<int32_t> value = RoundToInt32(NumericValue(s));
  return value && *value >= low && *value <= high;
}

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

}  // namespace

bool CheckConstant(Language& lang, std::string_view s, bool positive, bool byte) {
  bool ok = true;
  if (positive && byte) {
    ok = true;
  } else if (positive) {
    ok = InRange(s, 1, 32767);
  } else if (byte) {
    ok = InRange(s, 0, 255);
  } else {
    ok = RoundedInRange(s, -32767, 32767);
  }
  return Check(lang, ok, msg::kInvalidConstant);
}

bool CheckSmallConstant(Language& lang, std::string_view s, bool upTo6) {
  return Check(lang, InRange(s, 0, upTo6 ? 6 : 7), msg::kInvalidConstant);
}

bool CheckRandomConstant(Language& lang, std::string_view s, bool byte, bool small) {
  bool ok = true;
  if (byte && small) {
    ok = true;
  } else if (byte) {
    ok = InRange(s, 1, 255);
  } else if (small) {
    ok = InRange(s, 0, 7);
  } else {
    ok = InRange(s, 1, 32767);
  }
  return Check(lang, ok, msg::kInvalidRandomConstant);
}

bool CheckVarNumber(Language& lang, std::string_view s) {
  return Check(lang, RoundedInRange(s, 0, 31), msg::kInvalidVarNumber);
}

bool CheckTimerNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 3), msg::kInvalidTimerNumber);
}

bool CheckSensorNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 2), msg::kInvalidSensorNumber);
}

bool CheckSensorType(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 4), msg::kInvalidSensorType);
}

bool CheckSensorMode(Language& lang, std::string_view s) {
  if (IsRcx(lang)) return Check(lang, InRange(s, 0, 7), msg::kInvalidSensorModeRcx);
  return Check(lang, InRange(s, 0, 4), msg::kInvalidSensorModeCm);
}

bool CheckSensorSlope(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 31), msg::kInvalidSensorSlope);
}

bool CheckTachoNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 1), msg::kInvalidTachoNumber);
}

bool CheckMotorCurrentNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 2, 2), msg::kInvalidMotorCurrentNumber);
}

bool CheckAGCNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 0), msg::kInvalidAgcNumber);
}

bool CheckPBMessageNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 0), msg::kInvalidPBMessageNumber);
}

bool CheckWatchNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 0), msg::kInvalidWatchNumber);
}

bool CheckMotorList(Language& lang, std::string_view s) {
  if (s.size() > 3) return FailLine(lang, msg::kInvalidMotorAmount);
  for (char c : s) {
    if (c != '0' && c != '1' && c != '2') return FailLine(lang, msg::kInvalidMotorId);
  }
  return true;
}

bool CheckDriveNumbers(Language& lang, std::string_view a, std::string_view b, bool two) {
  const bool ok = RoundedInRange(a, -7, 7) && (!two || RoundedInRange(b, -7, 7));
  return Check(lang, ok, msg::kInvalidDriveNumber);
}

bool CheckTaskNumber(Language& lang, std::string_view s) {
  if (IsRcx(lang)) return Check(lang, InRange(s, 0, 9), msg::kInvalidTaskNumberRcx);
  return Check(lang, InRange(s, 0, 3), msg::kInvalidTaskNumberCm);
}

bool CheckSubNumber(Language& lang, std::string_view s) {
  if (IsRcx(lang)) return Check(lang, InRange(s, 0, 7), msg::kInvalidSubNumberRcx);
  return Check(lang, InRange(s, 0, 3), msg::kInvalidSubNumberCm);
}

bool CheckProgramNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 4), msg::kInvalidProgramNumber);
}

bool CheckRelOp(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 3), msg::kInvalidRelOp);
}

bool CheckTime(Language& lang, std::string_view s, bool zeroAllowed) {
  return Check(lang, InRange(s, zeroAllowed ? 0 : 1, 255), msg::kInvalidTime);
}

bool CheckPauseTime(Language& lang, std::string_view s) {
  if (RoundedInRange(s, 0, 65000)) return true;
  return lang.Fail({msg::kInvalidPauseTime, lang.g.gsCurLine, msg::kInvalidPauseTimeTail});
}

bool CheckFrequency(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 1, 20000), msg::kInvalidFrequency);
}

bool CheckSystemSound(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 5), msg::kInvalidSystemSound);
}

bool CheckTxNumber(Language& lang, std::string_view s) {
  return Check(lang, InRange(s, 0, 1), msg::kInvalidTxNumber);
}

bool CheckWatchValue(Language& lang, std::string_view s, bool minutes) {
  if (minutes) return Check(lang, InRange(s, 0, 59), msg::kInvalidMinutesValue);
  return Check(lang, InRange(s, 0, 23), msg::kInvalidHourValue);
}

bool CheckRetries(Language& lang, std::string_view s, bool download) {
  if (download) return Check(lang, InRange(s, 1, 32767), msg::kInvalidDownloadRetries);
  return Check(lang, InRange(s, 0, 32767), msg::kInvalidImmediateRetries);
}

bool CheckFileOption(Language& lang, std::string_view s) {
  const bool ok = EqualsUpper(s, "NEW") || EqualsUpper(s, "NEWLINE") || EqualsUpper(s, "APPEND") ||
                  EqualsUpper(s, "APPENDLINE");
  return Check(lang, ok, msg::kInvalidFileOption);
}

bool CheckLogOption(Language& lang, std::string_view s) {
  return Check(lang, EqualsUpper(s, "ALL") || EqualsUpper(s, "VALUE"), msg::kInvalidLogOption);
}

bool CheckDigits(Language& lang, std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return FailLine(lang, msg::kInvalidDigits);
  }
  return true;
}

bool CheckFileName(Language& lang, std::string_view s) {
  // A name with a NUL byte cannot name a file; the stream would silently cut it short.
  bool ok = !s.empty() && s.find('\0') == std::string_view::npos;
  if (ok) {
    std::ofstream file(std::string(s), std::ios::out | std::ios::app | std::ios::binary);
    ok = file.is_open();
  }
  return Check(lang, ok, msg::kInvalidFileName);
}

bool CheckDatalogRange(Language& lang, std::string_view from, std::string_view size) {
  BrickControl& brick = lang.brick;
  brick.BrickComPort(static_cast<int16_t>(lang.g.giComPort + 1));
  if (IsRcx(lang)) {
    brick.BrickKind(1);
    brick.BrickLinkType(0);
  }
  brick.OpenLink();
  const std::string_view line = lang.g.gsCurLine;
  if (!brick.IsBrickAlive()) return lang.Fail({msg::kBrickNotLocatedForCheck, line, "."});
  const auto entries = brick.UploadDatalog(0, 1);
  if (!entries || entries->empty()) return lang.Fail({msg::kDatalogRetrieveError, line, "."});
  const double current = entries->front().value;
  if (NumericValue(size) > current) {
    return lang.Fail({msg::kInvalidDatalogSize, line, msg::kInvalidDatalogSizeTail});
  }
  if (NumericValue(from) > current) {
    return lang.Fail({msg::kInvalidDatalogFrom, line, msg::kInvalidDatalogFromTail});
  }
  return true;
}

bool CheckDuplicateDefine(Language& lang, std::string_view name) {
  for (const Define& define : lang.g.gDefines) {
    if (EqualsIgnoringCase(name, define.Name)) return FailLine(lang, msg::kDuplicateDefine);
  }
  return true;
}

bool CheckDefineValue(Language& lang, std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '-')) return FailLine(lang, msg::kNonNumericDefine);
  }
  return true;
}

bool FindFreeDefine(Language& lang) {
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
  lang.ReportError();
  return false;
}

}  // namespace tolle
