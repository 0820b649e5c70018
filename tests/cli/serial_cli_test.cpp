// tollemarcher-cli on a served brick through the serial link, where the line matters: a port
// left as it was found when the CLI is interrupted, the cause of a failure in its last error
// line, and a battery reading above 32767 mV.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cli_fixture.h"
#include "support/sim_process.h"
#include "support/terminal_line.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tolle::testing::CliRun;
using tolle::testing::LineOf;
using tolle::testing::SameLine;
using tolle::testing::SimProcess;

class SerialCliTest : public tolle::testing::CliTest {
 protected:
  void SetUp() override {
    if (!fs::exists(TOLLE_SIM_EXE)) GTEST_SKIP() << "tollemarcher-sim is not built";
  }
  std::string Link(const SimProcess& sim) { return " --port '" + sim.Device() + "' --brick rcx "; }
};

// Ctrl-C or a kill while a download is under way: the port is left as it was found, and the
// next command finds it usable.
TEST_F(SerialCliTest, InterruptedDownloadLeavesThePortAsFound) {
  std::string program = "BeginOfTask(0)\n";
  for (int i = 0; i < 200; ++i) program += "SetVar(1,2," + std::to_string(i) + ")\n";
  program += "EndOfTask()\n";
  const fs::path file = Write("long.rcp", program);
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    SimProcess sim(TOLLE_SIM_EXE, "--echo --realistic");
    ASSERT_FALSE(sim.Device().empty());
    const termios found = LineOf(sim.Device());
    const std::string command = std::string("exec '") + TOLLEMARCHER_CLI + "' --config-dir '" +
                                dir_.string() + "' download" + Link(sim) + "'" + file.string() +
                                "' >/dev/null 2>&1";
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // The CLI has the port once it runs at the tower's 2400 baud; then it is well into the
    // download of a body that takes seconds at that speed.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (termios now = LineOf(sim.Device());
         cfgetospeed(&now) != B2400 && std::chrono::steady_clock::now() < giveUp;
         now = LineOf(sim.Device())) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended by the signal";
    EXPECT_TRUE(SameLine(LineOf(sim.Device()), found)) << "the port as it was found";
    const CliRun battery = Cli("battery" + Link(sim));
    EXPECT_EQ(battery.status, 0) << battery.err;
    EXPECT_EQ(battery.out, "9000 mV\n");
  }
}

TEST_F(SerialCliTest, BatteryReadingIsUnsigned) {
  SimProcess sim(TOLLE_SIM_EXE, "--echo", Write("battery.txt", "battery 65535\n").string());
  ASSERT_FALSE(sim.Device().empty());
  const CliRun battery = Cli("battery" + Link(sim));
  EXPECT_EQ(battery.status, 0) << battery.err;
  EXPECT_EQ(battery.out, "65535 mV\n");
}

// A brick with only its ROM: each failure line ends with the cause.
TEST_F(SerialCliTest, LastErrorLineNamesTheCause) {
  SimProcess sim(TOLLE_SIM_EXE, "--echo --no-firmware");
  ASSERT_FALSE(sim.Device().empty());
  const fs::path file = Write("p.rcp", "BeginOfTask(0)\nSetVar(1,2,3)\nEndOfTask()\n");
  const std::string noFirmware = "there is no firmware on the brick\n";
  struct Case {
    const char* name;
    std::string args;
    std::string lastLine;
  };
  const Case cases[] = {
      {"poll", "poll" + Link(sim) + "0 1", "tollemarcher-cli: poll failed: " + noFirmware},
      {"memmap", "memmap" + Link(sim),
       "tollemarcher-cli: the memory map could not be read: " + noFirmware},
      {"download", "download" + Link(sim) + "'" + file.string() + "'",
       "tollemarcher-cli: the download stopped at a line that failed: " + noFirmware},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 1);
    ASSERT_GE(run.err.size(), c.lastLine.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - c.lastLine.size()), c.lastLine) << run.err;
  }
}

}  // namespace
