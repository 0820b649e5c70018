// End-to-end: tollemarcher-cli's brick subcommands as a user runs them, against the built-in
// simulated brick (--port sim, a fresh brick per run) and, for a whole session, against
// tollemarcher-sim on a pseudo-terminal through the serial link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;
using tolle::testing::CliRun;

// CliTest provides Cli, Write and dir_.
class BrickCliTest : public tolle::testing::CliTest {};

// The spaces on both sides let this be concatenated directly between a subcommand and its
// arguments.
constexpr const char* kSim = " --port sim --brick rcx ";

struct OutputCase {
  const char* name;
  std::string args;
  int status;
  std::string out;
};

// Each run starts a fresh simulated brick, so no case sees state left by another.
TEST_F(BrickCliTest, QueriesOfAFreshSimulatedBrick) {
  const OutputCase cases[] = {
      {"version", std::string("version") + kSim, 0, "ROM 3.01 / firmware 3.09\n"},
      {"battery", std::string("battery") + kSim, 0, "9000 mV\n"},
      {"poll", std::string("poll") + kSim + "0 5", 0, "0\n"},
      {"pollSourceOnly", std::string("poll") + kSim + "15", 0, "0\n"},
      {"datalog", std::string("datalog") + kSim, 0, "Item: 0  Type: 255  No. 31  Value: 1\n"},
      {"datalogCsv", std::string("datalog --csv") + kSim, 0,
       "item,type,number,value\n0,255,31,1\n"},
      {"sendSuccess", std::string("send") + kSim + "'  SetVar(1,2,3) <--Failure>'", 0, "Success\n"},
      {"sendFailure", std::string("send") + kSim + "'SetVar(40,2,3)'", 1, "Failure\n"},
  };
  for (const auto& c : cases) {
    // Labels any failure with the case name.
    SCOPED_TRACE(c.name);
    const CliRun run = Cli(c.args);
    // Prints stderr when the status is wrong.
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(BrickCliTest, MemoryMapIsLabelled) {
  const CliRun run = Cli(std::string("memmap") + kSim);
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with position 0 returning 0 is a starts-with test.
  EXPECT_EQ(run.out.rfind("ErrorCode: 1\nSub program 0:", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nJob program 4:"), std::string::npos);
  EXPECT_NE(run.out.find("\nMemTop: "), std::string::npos);
}

// Runtime failures exit with 1 and print one stderr line prefixed by the program name. Usage
// errors exit with 2.
TEST_F(BrickCliTest, FailuresAreOneLineAndUsageIsTwo) {
  const CliRun missing = Cli("battery --port /nonexistent/ttyS9 --brick rcx");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("tollemarcher-cli: brick cannot be located on /nonexistent/ttyS9", 0),
            0u)
      << missing.err;
  // Exactly one newline means the error takes a single line.
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);

  const CliRun cm = Cli("datalog --port sim --brick cm");
  EXPECT_EQ(cm.status, 1);
  EXPECT_EQ(cm.err,
            "tollemarcher-cli: This command is not available for the Cybermaster system!\n");

  EXPECT_EQ(Cli("poll --port sim").status, 2) << "SOURCE is required";
  EXPECT_EQ(Cli("poll --port sim --brick xyz 0").status, 2);
  EXPECT_EQ(Cli("send --port sim '   '").status, 2);
  // A file that does not exist counts as a usage error.
  EXPECT_EQ(Cli("download --port sim '" + (dir_ / "none.rcp").string() + "'").status, 2);
}

TEST_F(BrickCliTest, ListingShowsTheBodiesInDownloadOrder) {
  const fs::path file = Write("p.rcp",
                              "SelectPrgm(1)\nBeginOfTask(0)\nSetVar(1,2,3)\nGoSub(2)\n"
                              "EndOfTask()\nBeginOfSub(2)\nPlaySystemSound(1)\nEndOfSub()\n");
  const CliRun run = Cli("listing --brick rcx '" + file.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  // Listing needs no brick: the direct command comes first, then each body with its bytes in file
  // order.
  EXPECT_EQ(run.out, "direct prgm 1: 91 01\ntask 0: 14 01 02 03 00 17 02\nsub 2: 51 01\n");

  const fs::path bad = Write("bad.rcp", "BeginOfTask(0)\nSetVar(99,2,3)\nEndOfTask()\n");
  const CliRun failed = Cli("listing --brick rcx '" + bad.string() + "'");
  EXPECT_EQ(failed.status, 1);
  // A file with an out-of-range variable fails with 1 and lists no task.
  EXPECT_EQ(failed.out.find("task 0"), std::string::npos);
}

// A whole session on one brick: tollemarcher-sim keeps it between the runs of the CLI.
TEST_F(BrickCliTest, DownloadRunPollAndDatalogOnTheServedBrick) {
  const std::string exe = TOLLE_SIM_EXE;
  // The session needs the separate binary; the test is skipped when it has not been built.
  if (!fs::exists(exe)) GTEST_SKIP() << "tollemarcher-sim is not built";
  // SimProcess serves one brick on a pseudo-terminal, and Device returns its path; the brick
  // persists across the CLI runs below.
  tolle::testing::SimProcess sim(exe, "--echo");
  ASSERT_FALSE(sim.Device().empty());
  const std::string link = " --port '" + sim.Device() + "' --brick rcx ";
  const fs::path file = Write("count.rcp",
                              "SetDataLog(5)\nBeginOfTask(0)\nLoop(2,3)\nSumVar(4,2,2)\n"
                              "DatalogNext(0,4)\nEndLoop()\nEndOfTask()\n");
  const CliRun download = Cli("download" + link + "'" + file.string() + "'");
  ASSERT_EQ(download.status, 0) << download.out << download.err;
  ASSERT_EQ(Cli("send" + link + "'StartTask(0)'").out, "Success\n");
  // Three loop rounds adding 2 to var4 give 6. The datalog holds its size entry and then the
  // logged values 2, 4 and 6.
  EXPECT_EQ(Cli("poll" + link + "0 4").out, "6\n");
  EXPECT_EQ(Cli("datalog --csv" + link).out,
            "item,type,number,value\n0,255,31,4\n1,0,4,2\n2,0,4,4\n3,0,4,6\n");
}

}  // namespace
