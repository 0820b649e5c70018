// tollemarcher-sim on a pseudo-terminal, end to end: a raw exchange on the device, a clean
// end on SIGTERM, and (when NQC is installed) a program downloaded and run by NQC whose
// variables the simulator then reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "brick/sim/brick_memory.h"
#include "sim_test_support.h"
#include "support/sim_process.h"
#include "support/temp_folder.h"

namespace tolle::sim {
namespace {

// A running tollemarcher-sim that reports its state when it ends.
class SimProcess : public tolle::testing::SimProcess {
 public:
  explicit SimProcess(const std::string& flags)
      : tolle::testing::SimProcess(TOLLE_SIM_EXE, flags + " --dump-on-exit") {}
};

std::vector<uint8_t> ReadFor(int fd, size_t want, int timeoutMs) {
  std::vector<uint8_t> got;
  while (got.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) break;
    uint8_t buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

// NQC's answer to one raw request on `device`, as it prints it ("87 00 \n" for 0x0087).
std::string NqcRaw(const std::string& target, const std::string& device, const char* hex) {
  const std::string command = "nqc -T" + target + " -S" + device + " -raw " + hex + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {};
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  pclose(out);
  return text;
}

// Pseudo-terminals may be missing in a locked-down container; the tests then have nothing to
// run against.
bool PtysAvailable() {
  return access("/dev/ptmx", R_OK | W_OK) == 0;
}

// --state: the brick starts with the file's memory and writes it back when it ends; a
// damaged file is set aside and the brick starts empty.
TEST(PtyTest, StateFileKeepsTheMemoryAcrossRuns) {
  if (!PtysAvailable()) GTEST_SKIP() << "no /dev/ptmx";
  tolle::testing::TempFolder folder;
  const std::string file = folder.File("brick.state");
  BrickMemory memory;
  memory.variables[5] = 77;
  memory.bodies.push_back({0, BodyKind::kTask, 3, {0x14, 0x01, 0x02, 0x09, 0x00}});
  std::ofstream(file) << FormatBrickMemories({memory});
  int status = 0;
  {
    SimProcess sim("--state " + file + " --speed max");
    ASSERT_FALSE(sim.Device().empty());
    const std::string dump = sim.Stop(status);
    EXPECT_NE(dump.find("var 5 = 77\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("slot 0 task 3: 5 bytes"), std::string::npos) << dump;
  }
  const StateFileRead read = ReadStateFile(file);
  ASSERT_EQ(read.message, "");
  ASSERT_EQ(read.bricks.size(), 1u);
  EXPECT_EQ(read.bricks[0], memory);

  std::ofstream(file) << "not a state\n";
  SimProcess sim("--state " + file + " 2>" + folder.File("err"));
  ASSERT_FALSE(sim.Device().empty());
  const std::string dump = sim.Stop(status);
  EXPECT_NE(dump.find("var 5 = 0\n"), std::string::npos) << dump;
  std::ifstream err(folder.File("err"));
  const std::string message((std::istreambuf_iterator<char>(err)),
                            std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("set aside as " + file + ".damaged"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
}

TEST(PtyTest, EndsCleanlyOnSigint) {
  if (!PtysAvailable()) GTEST_SKIP() << "no /dev/ptmx";
  SimProcess sim("");
  ASSERT_FALSE(sim.Device().empty());
  int status = 0;
  sim.Stop(status, SIGINT);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PtyTest, AnswersOnTheDeviceWithEchoTracesAndEndsCleanlyOnSigterm) {
  if (!PtysAvailable()) GTEST_SKIP() << "no /dev/ptmx";
  tolle::testing::TempFolder folder;
  const std::string trace = folder.File("trace");
  SimProcess sim("--echo --trace 2>" + trace);
  ASSERT_FALSE(sim.Device().empty());
  const int fd = open(sim.Device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  const auto ping = testing::Hex("55 ff 00 10 ef 10 ef");
  ASSERT_EQ(write(fd, ping.data(), ping.size()), static_cast<ssize_t>(ping.size()));
  const auto got = ReadFor(fd, 14, 2000);
  EXPECT_EQ(testing::ToHex(got), "55 ff 00 10 ef 10 ef 55 ff 00 ef 10 ef 10");
  close(fd);
  int status = 0;
  const std::string dump = sim.Stop(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(dump.find("firmware = running"), std::string::npos);
  EXPECT_TRUE(std::regex_match(tolle::testing::TempFolder::Read(trace),
                               std::regex("[0-9]+\\.[0-9]{3} in 55 ff 00 10 ef 10 ef\n"
                                          "[0-9]+\\.[0-9]{3} out 55 ff 00 ef 10 ef 10\n")))
      << "the trace holds the request and the reply, not the echo";
}

struct NqcTarget {
  const char* name;
  const char* nqcTarget;
  const char* flags;
};

class NqcPtyTest : public ::testing::TestWithParam<NqcTarget> {};

TEST_P(NqcPtyTest, NqcDownloadsAndRunsAProgram) {
  if (std::system("command -v nqc > /dev/null 2>&1") != 0) GTEST_SKIP() << "nqc is not installed";
  if (!PtysAvailable()) GTEST_SKIP() << "no /dev/ptmx";
  const std::string source = ::testing::TempDir() + "/sim_pty_prog_" + GetParam().name + ".nqc";
  std::ofstream(source) << "int a, b, c;\n"
                           "task main()\n"
                           "{\n"
                           "  a = 12;\n"
                           "  b = a * 3;\n"
                           "  c = -7;\n"
                           "  repeat (4) { b += 1; }\n"
                           "  On(OUT_A);\n"
                           "}\n";
  SimProcess sim(GetParam().flags);
  ASSERT_FALSE(sim.Device().empty());
  const std::string command = std::string("nqc -T") + GetParam().nqcTarget + " -S" + sim.Device() +
                              " -d " + source + " -run > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The program runs on the simulator's clock after NQC has gone: wait, within a deadline,
  // until its last instruction has switched output A on (status 87: on, power 7).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (NqcRaw(GetParam().nqcTarget, sim.Device(), "120300") != "87 00 \n" &&
         std::chrono::steady_clock::now() < deadline) {
  }
  int status = 0;
  const std::string dump = sim.Stop(status);
  EXPECT_NE(dump.find("var 0 = 12\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("var 1 = 40\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("var 2 = -7\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("motor A: on forward power 7"), std::string::npos) << dump;
}

const NqcTarget kNqcTargets[] = {
    {"Rcx", "RCX", "--echo"},
    {"CyberMaster", "CM", "--cm --echo"},
};

INSTANTIATE_TEST_SUITE_P(Pty, NqcPtyTest, ::testing::ValuesIn(kNqcTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolle::sim
