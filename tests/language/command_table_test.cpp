// The command table as a whole: its templates name the commands the dispatcher finds for
// them, and every command runs the same way in lookup-only mode.
#include "language/command_table.h"

#include <gtest/gtest.h>

#include "support/command_fixture.h"

namespace tolle::testing {
namespace {

// Turns a table index into the Command enum, which relies on the commands being numbered 0 to
// kCommandCount - 1.
Command Nth(int i) {
  return static_cast<Command>(i);
}

// Classifying each command's own syntax template must give a command line for that very command,
// so no template is taken for another row's command.
TEST(CommandRowsTest, EachTemplateIsRecognisedAsItsOwnCommand) {
  for (int i = 0; i < kCommandCount; ++i) {
    const std::string_view syntax = SyntaxTemplate(Nth(i));
    const LineClass found = ClassifyLine(syntax);
    EXPECT_EQ(found.kind, LineKind::Command) << syntax;
    EXPECT_EQ(found.command, Nth(i)) << syntax;
  }
}

// SplitPos is one past the command word and its "(": "SetVar(" is 7 characters and gives 8, "If("
// is 3 and gives 4.
TEST(CommandRowsTest, ArgumentsStartRightAfterTheCommandWord) {
  struct Row {
    Command command;
    int pos;
  };
  for (const Row& row : {Row{Command::SetVar, 8}, Row{Command::OrVar, 7}, Row{Command::If, 4},
                         Row{Command::While, 7}, Row{Command::PollTo, 8}, Row{Command::Define, 9},
                         Row{Command::Include, 10}}) {
    EXPECT_EQ(GetCommandRow(row.command).SplitPos(), row.pos) << SyntaxTemplate(row.command);
  }
}

class LookupOnlyTest : public CommandFixture {};

TEST_F(LookupOnlyTest, EveryCommandOnlySetsItsTemplate) {
  Use(kCyberMaster, Mode::Console);
  g.gbLookupOnly = true;
  for (int i = 0; i < kCommandCount; ++i) {
    // Each command gets only its first three letters and "((", a line it could not split. In
    // lookup-only mode it still succeeds, records its template, and leaves no error, brick call or
    // message box.
    const std::string line = std::string(SyntaxTemplate(Nth(i))).substr(0, 3) + "((";
    EXPECT_TRUE(RunCommand(lang, Nth(i), line)) << line;
    EXPECT_EQ(g.gsCmdSyntax, SyntaxTemplate(Nth(i)));
  }
  EXPECT_EQ(g.gsErrorText, "");
  EXPECT_TRUE(brick.calls.empty());
  EXPECT_TRUE(screen.boxes.empty());
}

}  // namespace
}  // namespace tolle::testing
