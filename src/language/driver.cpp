/*
 * Runs the syntax check and the download of a whole program text by walking its lines through
 * Language::DoCommand. RunLineLoop reads lines with LineReader, skips those PrepareLine leaves
 * empty, and keeps gbProgramMode between lines. RunCheckPass wraps that loop with a BodyCheck
 * attached to lang.bodies for the length of the pass. Both entry points use the same order: clear
 * the results, switch off debug and sending, clear the defines, strip the byte-order mark, expand
 * includes, register defines, then run the check pass. RunDownload first probes the brick, and
 * runs a second pass with gbSendToBrick set only when the check pass had no failing line.
 */
#include "language/driver.h"

#include "language/body_check.h"
#include "language/dispatch.h"
#include "language/messages.h"
#include "language/program_lines.h"
#include "shared/link_setup.h"
#include "shared/text_file.h"

namespace tolle {

bool RunLineLoop(Language& lang, std::string_view text, bool stopAtFailure,
                 const std::function<void()>& afterLine) {
  bool allValid = true;
  LineReader reader(text);
  std::string_view raw;
  // Starts at -1 so the first line gets 0; blank lines are counted as well, so SourceLine receives
  // the line's index in the text.
  int32_t number = -1;
  while (reader.Next(raw)) {
    ++number;
    const std::string_view line = PrepareLine(raw);
    if (line.empty()) continue;
    lang.brick.SourceLine(number);
    // The mode changes before DoCommand, so the BEGIN line itself runs in program mode and the
    // ENDOF line runs outside it.
    if (StartsWithUpper(line, "BEGIN")) {
      lang.g.gbProgramMode = true;
    } else if (StartsWithUpper(line, "ENDOF")) {
      lang.g.gbProgramMode = false;
    }
    const bool ok = lang.DoCommand(line);
    if (!ok) allValid = false;
    // Runs for a failing line too, before the loop stops on it.
    if (afterLine) afterLine();
    if (!ok && stopAtFailure) break;
  }
  return allValid;
}

// A pass with sending off: every line is checked and the bodies are assembled on the side.
bool RunCheckPass(Language& lang, std::string_view text, const std::function<void()>& afterLine) {
  BodyCheck bodies(lang.g.giBrickType);
  // bodies is a local of this frame, so the pointer is set back to nullptr once the pass returns.
  lang.bodies = &bodies;
  const bool allValid = RunLineLoop(lang, text, false, afterLine);
  lang.bodies = nullptr;
  return allValid;
}

bool OpenBrickLink(Language& lang) {
  ApplyLinkSetup(lang.brick, LinkSetupFor(lang.g.giComPort, lang.g.giBrickType));
  return lang.brick.OpenLink();
}

std::string RunSyntaxCheck(Language& lang, std::string programText,
                           const std::filesystem::path& programDir) {
  Globals& g = lang.g;
  ScreenPort& screen = lang.screen;
  screen.ClearResults();
  g.gbDebugMode = false;
  g.gbSendToBrick = false;
  screen.ShowProgress(msg::kCheckingSyntax);
  screen.DoEvents();
  lang.ClearDefines();
  std::string workingCopy = std::move(programText);
  StripByteOrderMark(workingCopy);
  // A failing pass has reported its lines; the check goes on regardless.
  lang.ExpandIncludes(workingCopy, programDir);
  lang.RegisterDefines(workingCopy);
  // The answer is not used; every failing line has already written to the results window.
  RunCheckPass(lang, workingCopy, {});
  // Resets the mode in case the text ends inside a body with no ENDOF line.
  g.gbProgramMode = false;
  screen.CloseProgress();
  // Shown only when no line reported anything; it is passed false where ReportError passes true
  // for the error colour.
  if (screen.ResultsEmpty()) {
    std::string ok(msg::kSyntaxOk);
    ok.append(msg::kCrLf);
    screen.AppendResults(ok, false);
  }
  return workingCopy;
}

DownloadOutcome RunDownload(Language& lang, std::string programText,
                            const std::filesystem::path& programDir,
                            const std::function<void()>& autoSave) {
  Globals& g = lang.g;
  ScreenPort& screen = lang.screen;
  DownloadOutcome outcome;
  screen.ClearResults();
  g.gbDebugMode = false;
  g.gbSendToBrick = false;
  if (autoSave) autoSave();
  screen.ShowProgress(msg::kCheckingSyntax);
  screen.DoEvents();
  // The link's answer is ignored; IsBrickAlive alone decides whether the download goes on.
  OpenBrickLink(lang);
  if (!lang.brick.IsBrickAlive()) {
    screen.MessageBox(msg::kBrickCommErrorTitle, msg::kBrickCommError, MessageIcon::Exclamation,
                      MessageButtons::Ok);
    screen.CloseProgress();
    outcome.workingCopy = std::move(programText);
    return outcome;
  }
  outcome.brickAnswered = true;
  lang.ClearDefines();
  outcome.workingCopy = std::move(programText);
  StripByteOrderMark(outcome.workingCopy);
  // Unlike the syntax check, a failing include or define ends the download here, with
  // allLinesValid still false; a failed include also means defines are never registered.
  if (!lang.ExpandIncludes(outcome.workingCopy, programDir) ||
      !lang.RegisterDefines(outcome.workingCopy)) {
    screen.CloseProgress();
    return outcome;
  }
  const auto events = [&screen] { screen.DoEvents(); };
  outcome.allLinesValid = RunCheckPass(lang, outcome.workingCopy, events);
  g.gbProgramMode = false;
  if (outcome.allLinesValid) {
    screen.DoEvents();
    screen.ShowProgress(msg::kDownloading);
    screen.DoEvents();
    // Sending is switched on only for this second pass, which stops at the first refused line; its
    // answer replaces the check pass's answer.
    g.gbSendToBrick = true;
    outcome.sendingStarted = true;
    outcome.allLinesValid = RunLineLoop(lang, outcome.workingCopy, true, events);
  }
  g.gbProgramMode = false;
  screen.DoEvents();
  screen.CloseProgress();
  screen.DoEvents();
  return outcome;
}

}  // namespace tolle
