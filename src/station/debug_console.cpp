/*
 * Runs the debug console's command cycle. CommandToSend cleans the typed line, then Send checks
 * that the brick answers, dispatches through Language::DoCommand and records the line in the
 * history via MarkResult. Open and Close set and clear the Globals flags under which DoCommand
 * sends lines at once. Send itself does not consult open_.
 */
#include "station/debug_console.h"

#include "language/messages.h"
#include "station/data_tool_texts.h"

namespace tolle::station {

std::string CommandToSend(std::string_view typed) {
  std::string text(typed);
  StripLeadingBlanks(text);
  // Positions count from 1 as the console's users see them: the search starts at the second
  // character and a "<" at the fifth or later cuts.
  const size_t at = text.size() > 1 ? text.find('<', 1) : std::string::npos;
  if (at != std::string::npos && at >= 4) text.resize(at);
  return text;
}

std::string MarkResult(std::string_view text, bool success) {
  const std::string_view mine = success ? text::kSuccessMark : text::kFailureMark;
  const std::string_view other = success ? text::kFailureMark : text::kSuccessMark;
  std::string marked(text);
  // The short marks are compared so that the " <--" before an old mark survives. On success, "x
  // <--Failure>" becomes "x <--Success>".
  if (marked.ends_with(mine)) return marked;
  if (marked.ends_with(other)) {
    marked.resize(marked.size() - other.size());
    marked += mine;
    return marked;
  }
  marked += success ? text::kSuccessMarkLong : text::kFailureMarkLong;
  return marked;
}

void DebugConsole::Open(const LinkSetup& setup) {
  lang_.g.gbDebugMode = true;
  lang_.g.gbSendToBrick = true;
  ApplyLinkSetup(lang_.brick, setup);
  lang_.brick.OpenLink();
  lang_.g.gbDebugConsole = true;
  open_ = true;
}

void DebugConsole::Close() {
  lang_.g.gbDebugMode = false;
  lang_.g.gbSendToBrick = false;
  lang_.g.gbDebugConsole = false;
  open_ = false;
}

SendOutcome DebugConsole::Send(std::string_view typed) {
  const std::string line = CommandToSend(typed);
  if (line.empty()) {
    lang_.screen.MessageBox(text::kNoCommandTitle, text::kNoCommand, MessageIcon::Exclamation,
                            MessageButtons::Ok);
    return SendOutcome::kNoCommand;
  }
  ScreenPort& screen = lang_.screen;
  // An empty progress window is shown and painted before the blocking alive check.
  screen.ShowProgress("");
  screen.DoEvents();
  if (!lang_.brick.IsBrickAlive()) {
    screen.MessageBox(msg::kBrickCommErrorTitle, msg::kBrickCommError, MessageIcon::Exclamation,
                      MessageButtons::Ok);
    screen.CloseProgress();
    return SendOutcome::kNoBrick;
  }
  const bool ok = lang_.DoCommand(line);
  screen.CloseProgress();
  lastResult_ = ok ? text::kSuccess : text::kFailure;
  // The history keeps the typed text stripped but not cut, so an earlier mark is replaced by
  // MarkResult rather than stacked.
  std::string stripped(typed);
  StripLeadingBlanks(stripped);
  // Inserting at the front keeps the history newest first.
  history_.insert(history_.begin(), MarkResult(stripped, ok));
  return ok ? SendOutcome::kSuccess : SendOutcome::kFailure;
}

std::optional<std::string> DebugConsole::CommandTip(std::string_view typed) {
  if (!lang_.IsCommand(typed)) return std::nullopt;
  return lang_.g.gsCmdSyntax;
}

}  // namespace tolle::station
