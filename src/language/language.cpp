/*
 * Turns one prepared line into an outcome: ClassifyLine marks it as a comment, a preprocessing
 * command, a table command for RunCommand, or invalid. Failures collect in gsErrorText, which
 * ReportError shows either in a console message box or in the results window. IsCommand runs the
 * same path with gbLookupOnly set, so an invalid line is answered without any report.
 */
#include "language/language.h"

#include "language/commands.h"
#include "language/dispatch.h"
#include "language/messages.h"
#include "language/preprocess.h"
#include "language/program_lines.h"

namespace tolle {

bool StripLeadingBlanks(std::string& line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  line.erase(0, n);
  return true;
}

bool Language::DoCommand(std::string_view line) {
  // The per-line state is reset first, so the first Fail a handler makes appends to an empty error
  // text.
  g.gsCurLine.assign(line);
  g.gsErrorText.clear();
  g.gbTextArgs = false;
  // Handlers get the line as the caller passed it; gsCurLine is the same text.
  const LineClass found = ClassifyLine(line);
  switch (found.kind) {
    case LineKind::Comment:
      g.gsCmdSyntax.assign(msg::kCommentSyntax);
      return true;
    case LineKind::SlashComment:
      g.gsCmdSyntax.assign(msg::kSlashCommentSyntax);
      return true;
    case LineKind::Command:
      if (found.command == Command::Define || found.command == Command::Include) {
        const bool ok = found.command == Command::Define ? RunDefineCommand(*this, line)
                                                         : RunIncludeCommand(*this, line);
        // Left false after #DEFINE and #INCLUDE, whatever the handler did with it.
        g.gbTextArgs = false;
        return ok;
      }
      return RunCommand(*this, found.command, line);
    case LineKind::Invalid:
      break;
  }
  // In lookup-only mode an unknown line gets a plain false and nothing is reported.
  if (g.gbLookupOnly) return false;
  g.gsErrorText.append(line);
  // The console box gets the short text with no break; the results window gets the hint and a
  // CRLF.
  if (g.gbDebugConsole) {
    g.gsErrorText.append(msg::kInvalidCommandConsole);
  } else {
    g.gsErrorText.append(msg::kInvalidCommand);
    g.gsErrorText.append(msg::kCrLf);
  }
  ReportError();
  return false;
}

bool Language::IsCommand(std::string_view line) {
  g.gbLookupOnly = true;
  // Here the leading blanks are skipped, unlike DoCommand, which expects them gone; the flag is
  // cleared again whatever the answer.
  const bool known = DoCommand(SkipLeadingBlanks(line));
  g.gbLookupOnly = false;
  return known;
}

void Language::ClearDefines() {
  // Each entry's name and value are emptied, but the table keeps its size.
  for (Define& define : g.gDefines) {
    define.Name.clear();
    define.Value.clear();
  }
}

void Language::ReportError() {
  if (g.gbDebugConsole) {
    screen.MessageBox(msg::kProgramFlowErrorTitle, g.gsErrorText, MessageIcon::Exclamation,
                      MessageButtons::Ok);
  } else {
    screen.AppendResults(g.gsErrorText, true);
  }
}

bool Language::Fail(std::string_view message) {
  return Fail({message});
}

bool Language::Fail(std::initializer_list<std::string_view> pieces) {
  // Appends to whatever gsErrorText already holds, so a second Fail on the same line reports the
  // first message again as well.
  for (std::string_view piece : pieces) g.gsErrorText.append(piece);
  g.gsErrorText.append(msg::kCrLf);
  ReportError();
  return false;
}

}  // namespace tolle
