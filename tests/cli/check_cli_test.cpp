// End-to-end: runs tollemarcher-cli check as a user would and compares its output and status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using tolle::testing::CliRun;

// The fixture gives each test its own scratch folder. Cli passes that folder as --config-dir, so
// an RCX.CFG written there is the one the CLI reads.
class CheckCliTest : public tolle::testing::CliTest {};

// This is the whole of standard output for a clean check, one line ending in a line feed.
constexpr const char* kOk = "<--------Syntax check OK-------->\n";
// Each bad line is printed as its own text followed directly by this suffix. The expected output
// of a failed check is therefore each offending text joined to kHint.
constexpr const char* kHint =
    " is an invalid command!        HINT:  If you are using #INCLUDE, did you specify a valid "
    "file?\n";

TEST_F(CheckCliTest, TheDemoProgramChecksOk) {
  // Cli hands the arguments to the shell, so the path is single-quoted.
  const CliRun run = Cli(std::string("check '") + TOLLE_EXAMPLES_DIR + "/demo.rcp'");
  EXPECT_EQ(run.out, kOk);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST_F(CheckCliTest, ErrorsArePrintedInOrderWithPlainLineFeeds) {
  // Lines end in CR LF, a bare CR and LF, so a lone CR also splits lines and GETTIME() is reported
  // on its own. The expected "Bad  " shows that leading blanks are dropped, the text from '<' on
  // is cut off, and trailing blanks stay.
  const fs::path file = Write("bad.rcp", "On(0)\r\nZap\r\nOn(0)\rGETTIME()\n  Bad  <c\n");
  const CliRun run = Cli("check '" + file.string() + "'");
  EXPECT_EQ(run.out, std::string("Zap") + kHint + "GETTIME()" + kHint + "Bad  " + kHint);
  EXPECT_EQ(run.status, 1);
}

TEST_F(CheckCliTest, StandardInput) {
  // "-" reads the program from standard input, which Cli fills from its second argument. The first
  // line is only a '<' comment.
  CliRun run = Cli("check -", "<just a comment\nStopAllTasks()");
  EXPECT_EQ(run.out, kOk);
  EXPECT_EQ(run.status, 0);
  // The length 3 is needed because the string holds a NUL, which would otherwise end it. Binary
  // input fails the check with status 1, not a usage error.
  run = Cli("check -", std::string("\0\xff\x01", 3));
  EXPECT_EQ(run.status, 1);
}

TEST_F(CheckCliTest, IncludesAreFoundBesideTheProgram) {
  // The last line of the include is still checked, and its text is what the error reports.
  Write("inc.rcp", "#DEFINE(MOTOR,1)\nZip");  // no final line break
  // The include is named without a folder and is found beside main.rcp. MOTOR, defined in the
  // include, is accepted in the line after it.
  const fs::path file = Write("main.rcp", "#INCLUDE(inc.rcp)\nOn(MOTOR)\n");
  const CliRun run = Cli("check '" + file.string() + "'");
  EXPECT_EQ(run.out, std::string("Zip") + kHint);
  EXPECT_EQ(run.status, 1);
}

TEST_F(CheckCliTest, TheBrickKindComesFromTheOptionOrRcxCfg) {
  const fs::path file = Write("task.rcp", "BeginOfTask(9)\nEndOfTask()\n");
  // With no --brick and no RCX.CFG the check uses Cybermaster rules, which reject task 9, while
  // --brick rcx accepts the same file.
  CliRun run = Cli("check '" + file.string() + "'");
  EXPECT_EQ(run.out, "Invalid task number for Cybermaster in command: BeginOfTask(9)\n");
  EXPECT_EQ(run.status, 1);
  run = Cli("check --brick rcx '" + file.string() + "'");
  EXPECT_EQ(run.out, kOk);

  // With this RCX.CFG in the settings folder the file checks OK without the option, and --brick cm
  // still overrides it.
  Write("RCX.CFG", "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  run = Cli("check '" + file.string() + "'");
  EXPECT_EQ(run.out, kOk);
  run = Cli("check --brick cm '" + file.string() + "'");
  EXPECT_EQ(run.status, 1);
}

TEST_F(CheckCliTest, CommandsThatAskTheBrickReportItMissing) {
  const fs::path file = Write("log.rcp", "UploadDatalog(1,1)\n");
  // UploadDatalog needs an answer from the brick, so an offline check fails with status 1.
  const CliRun run = Cli("check --brick rcx '" + file.string() + "'");
  EXPECT_EQ(run.out,
            "Brick cannot be located!  The brick must be online to check the syntax of "
            "UploadDatalog(1,1).\n");
  EXPECT_EQ(run.status, 1);
}

TEST_F(CheckCliTest, UsageErrorsAndUnreadableFiles) {
  struct Case {
    const char* name;
    std::string args;
  };
  // Each case must end with status 2, nothing on standard output, and exactly one line on standard
  // error.
  const Case cases[] = {
      {"missing file", "check '" + (dir_ / "missing.rcp").string() + "'"},
      {"a folder", "check '" + dir_.string() + "'"},
      {"no file named", "check"},
      {"bad brick kind", "check --brick nxt x.rcp"},
      {"no subcommand", ""},
      {"unknown subcommand", "compile x.rcp"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_FALSE(run.err.empty()) << c.name;
    // The first line feed must be the last character. The earlier check that err is not empty
    // keeps size() - 1 from wrapping.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.name << ": one line: " << run.err;
  }
}

}  // namespace
