// Argument counting and splitting. Both scans walk the line once; positions are 1-based as the
// callers compute them from their command word, and a position past the end reads as no
// character at all.
#include "language/args.h"

#include <algorithm>

#include "language/dispatch.h"
#include "language/messages.h"

namespace tolle {
namespace {

// The character at the 1-based position, or '\0' outside the line.
char At(std::string_view line, int64_t pos) {
  if (pos < 1 || pos > static_cast<int64_t>(line.size())) return '\0';
  return line[static_cast<size_t>(pos - 1)];
}

// Case-blind comparison of ASCII letters (the prefix table and define names are ASCII).
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

void ClearArgs(Language& lang) {
  for (auto& arg : lang.g.gsArgs) arg.clear();
}

bool CheckArgCount(Language& lang, std::string_view line, int expected, bool lastOptional) {
  int64_t count = 0;
  bool inside = false;
  const int64_t n = static_cast<int64_t>(line.size());
  for (int64_t i = 1; i <= n; ++i) {
    const char c = At(line, i);
    const char next = At(line, i + 1);
    if (c == '(') {
      inside = true;
      if (next == ')') {
        count = 0;
        break;
      }
      if (next != ' ') count = 1;
    }
    if (c == ',' && inside) ++count;
    if (next == ')') break;
    if (i == n && c != ')') return lang.Fail({msg::kNoTerminatingParen, line});
  }
  if (count == expected || (lastOptional && count == expected - 1)) return true;
  return lang.Fail({msg::kBadArgCount, line, msg::kBadArgCountTail});
}

bool SplitArgs(Language& lang, std::string_view line, int64_t pos, bool allowEmpty,
               bool& keepFirstChar, bool spacesInThird) {
  ClearArgs(lang);
  auto& args = lang.g.gsArgs;
  const int64_t length = static_cast<int64_t>(line.size());
  size_t n = 0;
  while (true) {
    if (At(line, pos) == ')') break;
    if (pos > length) return lang.Fail({msg::kNoTerminatingParenSplit, line});
    if (At(line, pos) == ',') {
      if (!allowEmpty) return lang.Fail({msg::kEmptyArgument, line});
      args[n].clear();
      ++pos;
      ++n;
    }
    const char c = At(line, pos);
    if (pos <= length) {
      if (keepFirstChar) {
        args[n] += c;
        keepFirstChar = false;
      } else if (spacesInThird && n == 2) {
        args[n] += c;
      } else if (c != ' ') {
        args[n] += c;
      }
    }
    ++pos;
    if (At(line, pos) == ',' && !args[n].empty()) {
      ++pos;
      ++n;
    }
    if (n > 4) return lang.Fail({msg::kTooManyArguments, line});
  }
  if (lang.g.gbTextArgs) return true;
  if (!CheckNumericArgs(lang)) return lang.Fail({msg::kNonNumericArgument, line});
  return true;
}

bool CheckNumericArgs(Language& lang) {
  // Which name lengths the define table holds (the last bit stands for every longer name): an
  // argument of a length no name has cannot be a name, so the slots are scanned once per line
  // instead of once per argument.
  constexpr size_t kLongName = 63;
  uint64_t nameLengths = 0;
  for (const Define& define : lang.g.gDefines) {
    if (!define.Name.empty()) nameLengths |= uint64_t{1} << std::min(define.Name.size(), kLongName);
  }
  bool ok = true;
  for (int i = 0; i < 5; ++i) {
    std::string& arg = lang.g.gsArgs[static_cast<size_t>(i)];
    if (arg.empty()) continue;
    if ((nameLengths >> std::min(arg.size(), kLongName)) & 1) SubstituteDefine(lang, i);
    for (char c : arg) {
      if (!((c >= '0' && c <= '9') || c == '-')) {
        ok = false;
        break;
      }
    }
  }
  return ok;
}

void SubstituteDefine(Language& lang, int index) {
  if (index < 0 || index >= kArgSlots) return;
  // Runs for every numeric argument of every line: the length test skips nearly every slot
  // before any character is compared.
  std::string& arg = lang.g.gsArgs[static_cast<size_t>(index)];
  for (const Define& define : lang.g.gDefines) {
    if (define.Name.size() == arg.size() && EqualsIgnoringCase(arg, define.Name)) {
      arg = define.Value;
    }
  }
}

void Delay(Language& lang, int32_t ms) {
  if (ms <= 0) return;
  // Events get their turn at least this often; in between the wait sleeps.
  constexpr uint32_t kSliceMs = 10;
  const uint32_t start = lang.screen.TickCount();
  while (true) {
    lang.screen.DoEvents();
    const uint32_t passed = lang.screen.TickCount() - start;
    if (passed >= static_cast<uint32_t>(ms)) return;
    lang.screen.Pause(std::min(kSliceMs, static_cast<uint32_t>(ms) - passed));
  }
}

}  // namespace tolle
