// End-to-end: what tollemarcher-cli does with the station's settings files and the port it is
// given. A mistake there must never end in a command that quietly ran on the simulated brick.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using tolle::testing::CliRun;

class SettingsCliTest : public tolle::testing::CliTest {
 protected:
  // The lines of standard error.
  static size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
};

TEST_F(SettingsCliTest, MalformedPortLinesAreErrorsWithTheirLineNumber) {
  struct Case {
    const char* name;
    std::string file;
    std::string where;
  };
  const Case cases[] = {
      {"colon", "COM1:/dev/ttyS0\r\n", "PORTS.CFG:1:"},
      {"blank", "COM2=/dev/ttyS1\r\nCOM1 /dev/ttyS0\r\n", "PORTS.CFG:2:"},
      {"leading zero", "\r\ncom01=/dev/ttyS0\r\n", "PORTS.CFG:2:"},
      {"no device", "COM1=\r\n", "PORTS.CFG:1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("PORTS.CFG", c.file);
    const CliRun run = Cli("battery --brick rcx");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "") << "nothing ran on the simulated brick";
    EXPECT_NE(run.err.find(c.where), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
  }
}

// Only a regular file of at most 64 KB is read; a folder, a FIFO (which used to hang every
// command) or a link to an endless device is a damaged file, named in the one error line.
TEST_F(SettingsCliTest, UnusableSettingsFilesAndFoldersAreErrors) {
  struct Case {
    const char* name;
    std::string folder;
    std::string command;
    std::string expected;  // in the one line on standard error
  };
  const fs::path program = Write("x.rcp", "On(0)\r\n");
  fs::create_directories(dir_ / "cfg-ports" / "PORTS.CFG");
  fs::create_directories(dir_ / "cfg-rcx" / "RCX.CFG");
  fs::create_directory(dir_ / "cfg-fifo");
  ASSERT_EQ(mkfifo((dir_ / "cfg-fifo" / "RCX.CFG").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir_ / "cfg-fifo" / "PORTS.CFG").c_str(), 0600), 0);
  fs::create_directory(dir_ / "cfg-zero");
  fs::create_symlink("/dev/zero", dir_ / "cfg-zero" / "PORTS.CFG");
  fs::create_directory(dir_ / "cfg-large");
  std::ofstream(dir_ / "cfg-large" / "RCX.CFG", std::ios::binary)
      << "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
      << std::string(64 * 1024, ' ');
  const std::string check = "check '" + program.string() + "'";
  const Case cases[] = {
      {"missing folder", "nowhere", "battery --brick rcx", "nowhere"},
      {"a file for a folder", "x.rcp", "battery --brick rcx", "x.rcp"},
      {"ports a folder", "cfg-ports", "battery --brick rcx", "PORTS.CFG"},
      {"settings a folder", "cfg-rcx", "battery", "RCX.CFG"},
      {"settings a fifo", "cfg-fifo", check, "RCX.CFG"},
      {"ports a fifo", "cfg-fifo", "version --brick cm --port COM2", "PORTS.CFG"},
      {"ports endless", "cfg-zero", "battery --brick rcx", "PORTS.CFG"},
      {"settings too large", "cfg-large", "battery", "64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run =
        CliWithOwnOptions("--config-dir '" + (dir_ / c.folder).string() + "' " + c.command);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
  }
}

// Settings that are only read when they are needed: a port named as a device needs no port
// map, and --brick with it no RCX.CFG.
TEST_F(SettingsCliTest, FilesThatAreNotNeededAreNotRead) {
  fs::create_directories(dir_ / "PORTS.CFG");
  EXPECT_EQ(Cli("battery --port sim --brick rcx").out, "9000 mV\n");
  fs::create_directories(dir_ / "RCX.CFG");
  EXPECT_EQ(Cli("battery --port sim --brick rcx").out, "9000 mV\n");
  const fs::path program = Write("x.rcp", "On(0)\r\n");
  EXPECT_EQ(Cli("check --brick cm '" + program.string() + "'").status, 0);
}

// When COM1 stands for the built-in simulated brick (as it does until PORTS.CFG says
// otherwise) the run says so; naming sim is answer enough.
TEST_F(SettingsCliTest, RunningOnTheSimulatedBrickByDefaultIsSaid) {
  const CliRun byDefault = Cli("battery --brick rcx");
  EXPECT_EQ(byDefault.status, 0);
  EXPECT_EQ(byDefault.out, "9000 mV\n");
  EXPECT_EQ(byDefault.err.rfind("tollemarcher-cli: COM1 is the built-in simulated brick", 0), 0u)
      << byDefault.err;
  EXPECT_EQ(Lines(byDefault.err), 1u);
  EXPECT_EQ(Cli("battery --brick rcx --port com1").err, byDefault.err);
  EXPECT_EQ(Cli("battery --brick rcx --port sim").err, "");
}

TEST_F(SettingsCliTest, ADownloadEndsWithItsSummary) {
  const fs::path program =
      Write("p.rcp",
            "BeginOfTask(0)\r\nSetVar(1,2,3)\r\nEndOfTask()\r\nBeginOfSub(1)\r\n"
            "PlaySystemSound(1)\r\nEndOfSub()\r\n");
  const CliRun run = Cli("download --port sim --brick rcx '" + program.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::regex_match(
      run.out, std::regex("Downloaded p\\.rcp to sim \\(RCX\\): 7 bytes in [0-9]+\\.[0-9] s\n")))
      << run.out;
  const CliRun com = Cli("download --port COM1 --brick cm '" + program.string() + "'");
  ASSERT_EQ(com.status, 0) << com.err;
  EXPECT_EQ(com.out.rfind("Downloaded p.rcp to COM1 at sim (CyberMaster): 7 bytes in ", 0), 0u)
      << com.out;
}

TEST_F(SettingsCliTest, PortNamesThatAreNoPortAreUsageErrors) {
  for (const char* port : {"COM5", "SIM", "''", "com0", "ttyS0"}) {
    SCOPED_TRACE(port);
    const CliRun run = Cli(std::string("battery --brick rcx --port ") + port);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("COM1 to COM4, sim"), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
  }
}

TEST_F(SettingsCliTest, AFailedDownloadKeepsItsCause) {
  const fs::path program = Write("p.rcp", "On(0)\r\n");
  const CliRun run =
      Cli("download --port /nonexistent/ttyS9 --brick rcx '" + program.string() + "'");
  EXPECT_EQ(run.status, 1);
  const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  EXPECT_EQ(last,
            "tollemarcher-cli: brick cannot be located on /nonexistent/ttyS9 "
            "(/nonexistent/ttyS9: No such file or directory)\n");
}

// A checked line from a binary file is shown with its non-printing bytes escaped, so they
// never reach the terminal; text in other scripts passes as it is.
TEST_F(SettingsCliTest, NonPrintingBytesOfACheckedLineAreEscaped) {
  const fs::path program = Write(
      "bin.rcp", "Bogus\x1b[31m\x07\x7f\xff\r\nGr\xc3\xbc\xc3\x9f\x65\r\nSetVar(1\t,2,3)\r\n");
  const CliRun run = Cli("check '" + program.string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find('\x07'), std::string::npos);
  EXPECT_NE(run.out.find("Bogus\\x1b[31m\\x07\\x7f\\xff is an invalid command!"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Gr\xc3\xbc\xc3\x9f\x65 is an invalid command!"), std::string::npos)
      << run.out;
}

}  // namespace
