// #DEFINE, #INCLUDE and the passes that apply them to a whole program text.
//
// Both passes walk the text once and build the new text only from the first line they change
// on, copying unchanged stretches whole. An included file's text is expanded where it is
// inserted (recursively, with a depth bound), never by scanning the grown text again, so the
// cost is linear in the size of the result. Included text that does not end with a line break
// gets one, so its last line never merges with the line after the #INCLUDE.
#include "language/preprocess.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "language/args.h"
#include "language/dispatch.h"
#include "language/messages.h"
#include "language/program_lines.h"
#include "language/validators.h"
#include "shared/text_file.h"

namespace tolle {
namespace {

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Where a file named in #INCLUDE lies; empty when nowhere.
std::filesystem::path FindIncludeFile(const std::filesystem::path& programDir,
                                      std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return {};
  const std::filesystem::path path(name);
  if (path.is_relative() && !programDir.empty() && IsRegularFile(programDir / path)) {
    return programDir / path;
  }
  if (IsRegularFile(path)) return path;
  return {};
}

bool EndsWithLineBreak(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// Reports a failure found by a pass outside any command (the line is the current line).
bool FailPassLine(Language& lang, std::string_view line,
                  std::initializer_list<std::string_view> pieces) {
  lang.g.gsCurLine.assign(line);
  lang.g.gsErrorText.clear();
  return lang.Fail(pieces);
}

class IncludeExpander {
 public:
  explicit IncludeExpander(Language& lang) : lang_(lang) {}

  // Appends text, with its #INCLUDE lines replaced, to out_. At the top level (depth 0)
  // nothing is appended until the first line changes. Answers whether anything changed.
  bool Expand(std::string_view text, int depth) {
    LineReader reader(text);
    std::string_view raw;
    size_t copiedUpTo = 0;
    bool changed = false;
    while (reader.Next(raw)) {
      const std::string_view line = PrepareLine(raw);
      if (!StartsWithUpper(line, "#IN")) continue;
      if (depth >= kMaxIncludeDepth) {
        ok_ = FailPassLine(lang_, line,
                           {msg::kIncludeTooDeep, std::to_string(kMaxIncludeDepth),
                            msg::kIncludeTooDeepTail, line});
        continue;
      }
      if (includes_ >= kMaxIncludes) {
        ok_ = FailPassLine(
            lang_, line,
            {msg::kIncludeTooMany, std::to_string(kMaxIncludes), msg::kIncludeTooManyTail, line});
        continue;
      }
      ++includes_;
      if (!lang_.DoCommand(line)) {
        ok_ = false;
        continue;
      }
      std::string included = std::move(lang_.includeText);
      lang_.includeText.clear();
      if (out_.size() + (reader.LineStart() - copiedUpTo) + included.size() > kMaxExpandedBytes) {
        ok_ = FailPassLine(lang_, line,
                           {msg::kIncludeTooLarge, std::to_string(kMaxExpandedBytes >> 20),
                            msg::kIncludeTooLargeTail, line});
        continue;
      }
      out_.append(text.substr(copiedUpTo, reader.LineStart() - copiedUpTo));
      Expand(included, depth + 1);
      if (!included.empty() && !EndsWithLineBreak(out_)) out_.append(msg::kCrLf);
      copiedUpTo = reader.NextStart();
      changed = true;
    }
    if (changed || depth > 0) out_.append(text.substr(copiedUpTo));
    return changed;
  }

  bool ok() const { return ok_; }
  std::string& out() { return out_; }

 private:
  Language& lang_;
  std::string out_;
  bool ok_ = true;
  int includes_ = 0;
};

}  // namespace

bool RunDefineCommand(Language& lang, std::string_view line) {
  Globals& g = lang.g;
  g.gsCmdSyntax.assign(msg::kDefineSyntax);
  if (g.gbLookupOnly) return true;
  if (g.gbDebugMode) return lang.Fail({line, msg::kNotInDebugMode});
  if (!CheckArgCount(lang, line, 2, false)) return false;
  g.gbTextArgs = true;
  if (!SplitArgs(lang, line, 9)) return false;
  if (!CheckDuplicateDefine(lang, g.gsArgs[0])) return false;
  if (!CheckDefineValue(lang, g.gsArgs[1])) return false;
  if (!FindFreeDefine(lang)) return false;
  Define& slot = g.gDefines[static_cast<size_t>(g.giFreeDefine)];
  slot.Name = g.gsArgs[0];
  slot.Value = g.gsArgs[1];
  ++g.giDefineCount;
  return true;
}

bool RunIncludeCommand(Language& lang, std::string_view line) {
  Globals& g = lang.g;
  g.gsCmdSyntax.assign(msg::kIncludeSyntax);
  if (g.gbLookupOnly) return true;
  if (g.gbDebugMode) return lang.Fail({line, msg::kNotInDebugMode});
  if (!CheckArgCount(lang, line, 1, false)) return false;
  g.gbTextArgs = true;
  if (!SplitArgs(lang, line, 10)) return false;
  const std::string& name = g.gsArgs[0];
  const std::filesystem::path path = FindIncludeFile(lang.programDir, name);
  if (path.empty()) return lang.Fail({msg::kIncludeNotFound, line, msg::kIncludeNotFoundTail});
  TextRead read = ReadTextFile(path);
  if (!read.ok()) {
    lang.includeText.clear();
    return lang.Fail({msg::kIncludeReadError, name});
  }
  StripByteOrderMark(read.text);
  lang.includeText = std::move(read.text);
  return true;
}

bool Language::ExpandIncludes(std::string& text, const std::filesystem::path& dir) {
  programDir = dir;
  IncludeExpander expander(*this);
  if (expander.Expand(text, 0)) text.swap(expander.out());
  return expander.ok();
}

bool Language::RegisterDefines(std::string& text) {
  // Removing lines only shrinks the text, so it is compacted in place: the kept stretches
  // move towards the front, behind the line being read.
  size_t written = 0;
  size_t copiedUpTo = 0;
  bool changed = false;
  bool ok = true;
  LineReader reader(text);
  std::string_view raw;
  while (reader.Next(raw)) {
    const std::string_view line = PrepareLine(raw);
    if (!StartsWithUpper(line, "#DE")) continue;
    if (!DoCommand(line)) {
      ok = false;
      continue;
    }
    const size_t keep = reader.LineStart() - copiedUpTo;
    if (written != copiedUpTo) std::memmove(text.data() + written, text.data() + copiedUpTo, keep);
    written += keep;
    copiedUpTo = reader.NextStart();
    changed = true;
  }
  if (changed) {
    const size_t keep = text.size() - copiedUpTo;
    std::memmove(text.data() + written, text.data() + copiedUpTo, keep);
    text.resize(written + keep);
  }
  return ok;
}

}  // namespace tolle
