// Runs command lines through the command handlers with a recording brick and screen, and
// describes a command test case as one table row: the line, the brick kind, the modes, and
// what must come out (verdict, error text, brick calls).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/commands.h"
#include "language/dispatch.h"
#include "language/language.h"
#include "shared/globals.h"
#include "support/fake_brick.h"
#include "support/recording_screen.h"

namespace tolle::testing {

// The callers' modes (who sets which flag).
enum class Mode {
  Check,     // syntax check outside a body: nothing is sent
  Program,   // syntax check inside a task or subroutine body
  Send,      // download outside a body: sending on
  SendBody,  // download inside a body
  Console,   // the debug console: debug mode, sending on
};

inline void SetMode(Globals& g, Mode mode) {
  g.gbSendToBrick = mode == Mode::Send || mode == Mode::SendBody || mode == Mode::Console;
  g.gbProgramMode = mode == Mode::Program || mode == Mode::SendBody;
  g.gbDebugMode = mode == Mode::Console;
  g.gbDebugConsole = mode == Mode::Console;
}

class CommandFixture : public ::testing::Test {
 protected:
  // Dispatches one line (leading blanks already removed) to its command's handler.
  bool Run(std::string_view line) { return lang.DoCommand(line); }

  void Use(int16_t brickType, Mode mode) {
    g.giBrickType = brickType;
    SetMode(g, mode);
  }

  Globals g;
  RecordingScreen screen;
  FakeBrick brick;
  Language lang{g, screen, brick};
};

// One row of a command table test.
struct CommandCase {
  CommandCase(std::string name, std::string line, int16_t brickType, Mode mode, bool ok,
              std::string error, std::vector<std::string> calls = {})
      : name(std::move(name)),
        line(std::move(line)),
        brickType(brickType),
        mode(mode),
        ok(ok),
        error(std::move(error)),
        calls(std::move(calls)) {}

  std::string name;
  std::string line;
  int16_t brickType = kRcx;
  Mode mode = Mode::Send;
  bool ok = true;
  std::string error;               // the whole error text of the line ("" when it passes)
  std::vector<std::string> calls;  // the brick calls, in order
};

inline std::ostream& operator<<(std::ostream& out, const CommandCase& c) {
  return out << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<CommandCase>& info) {
  return info.param.name;
}

class CommandTableTest : public CommandFixture, public ::testing::WithParamInterface<CommandCase> {
 protected:
  void RunCase() {
    const CommandCase& c = GetParam();
    Use(c.brickType, c.mode);
    EXPECT_EQ(Run(c.line), c.ok);
    EXPECT_EQ(g.gsErrorText, c.error);
    EXPECT_EQ(brick.calls, c.calls);
    // Every failure reaches the screen at once; a pass reports nothing.
    const std::string shown = c.mode == Mode::Console
                                  ? (screen.boxes.empty() ? "" : screen.boxes.back().text)
                                  : screen.results;
    EXPECT_EQ(shown, c.error);
  }
};

// The error text of a line: the pieces and the line break.
inline std::string Err(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  std::string text(a);
  text.append(b);
  text.append(c);
  text.append("\r\n");
  return text;
}

}  // namespace tolle::testing
