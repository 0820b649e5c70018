// The debug console's decisions: the station's immediate mode. One command line at a time is
// cut free of an earlier result mark, checked for a brick that answers, dispatched with the
// console's modes (checked and sent at once), and kept in a history, newest first, marked with
// its result.
//
// The console's modes (gbDebugMode, gbSendToBrick, gbDebugConsole) hold from Open to Close;
// while they hold, every line any part of the station hands to the dispatcher runs at once and
// its errors come up as "Program Flow Error" boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/language.h"
#include "shared/link_setup.h"

namespace tolle::station {

// The text that goes to the dispatcher: leading blanks removed, then cut just before the first
// "<" found from the second character on when it stands at the fifth character or later (so an
// earlier result mark " <--Failure>" goes, while a line that starts as a "<" comment stays).
std::string CommandToSend(std::string_view typed);

// The history entry for a sent text: a text already ending in the result's mark is kept, one
// ending in the other mark has it replaced, any other gets " <--Success>" or " <--Failure>".
std::string MarkResult(std::string_view text, bool success);

enum class SendOutcome {
  kNoCommand,  // nothing to send: the "No command entered!" box was shown
  kNoBrick,    // the brick did not answer: the "Brick Communication Error" box was shown
  kSuccess,
  kFailure,
};

class DebugConsole {
 public:
  explicit DebugConsole(Language& lang) : lang_(lang) {}

  // Loading the console: the debug and send modes, the link set-up and OpenLink, then the
  // console mode.
  void Open(const LinkSetup& setup);
  // Back, closing or unloading the console: its three modes cleared.
  void Close();
  bool IsOpen() const { return open_; }

  // Sends one typed text as the Send button does. kNoCommand and kNoBrick leave the history
  // and the last result as they were.
  SendOutcome Send(std::string_view typed);

  // The syntax template of the command being typed; nothing when it is no known command.
  std::optional<std::string> CommandTip(std::string_view typed);

  // The texts sent so far, newest first, each marked with its result.
  const std::vector<std::string>& History() const { return history_; }
  // "Success" or "Failure" after a command was dispatched; empty before.
  const std::string& LastResult() const { return lastResult_; }

 private:
  Language& lang_;
  std::vector<std::string> history_;
  std::string lastResult_;
  bool open_ = false;
};

}  // namespace tolle::station
