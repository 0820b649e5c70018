// The serial tower transport end to end: tollemarcher-sim serves a brick on a pseudo-terminal
// and repeats every byte it receives, as the IR tower does; the link talks to it through
// QSerialPort at the tower's line settings. Skipped when the simulator was not built.
#include "brick/serial/serial_transport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "brick/link/rcx_link.h"
#include "support/pty_proxy.h"
#include "support/sim_process.h"
#include "support/terminal_line.h"

namespace tolle::serial {
namespace {

#ifdef TOLLE_SIM_EXE
constexpr const char* kSimExe = TOLLE_SIM_EXE;
#else
constexpr const char* kSimExe = "";
#endif

using tolle::testing::LineOf;
using tolle::testing::SameLine;
using tolle::testing::SetLine;
using tolle::testing::SimProcess;

class SerialTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(kSimExe).empty() || !std::filesystem::exists(kSimExe)) {
      GTEST_SKIP() << "tollemarcher-sim is not built";
    }
  }
};

TEST_F(SerialTransportTest, ExchangesAndDownloadThroughTheEchoingTower) {
  SimProcess sim(kSimExe, "--echo");
  ASSERT_FALSE(sim.Device().empty());
  SerialTransport transport(sim.Device());
  link::RcxLink link(nullptr, transport);
  ASSERT_TRUE(link.OpenLink()) << link.LastError();
  EXPECT_TRUE(link.TowerAlive()) << "the probe came back as echo";
  ASSERT_TRUE(link.IsBrickAlive()) << link.LastError();
  ASSERT_TRUE(link.SetVar(3, 2, 1000));
  EXPECT_EQ(link.Poll(0, 3), 1000);
  EXPECT_EQ(link.FirmwareVersion(), "ROM 3.01 / firmware 3.09");

  ASSERT_TRUE(link.BeginOfTask(0));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(link.SumVar(4, 2, 2));
  ASSERT_TRUE(link.EndOfTask()) << link.LastError();
  ASSERT_TRUE(link.StartTask(0));
  // The task runs on the simulator's clock: poll, within a deadline, until it has finished.
  std::optional<int16_t> value;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (value != 60 && std::chrono::steady_clock::now() < deadline) value = link.Poll(0, 4);
  EXPECT_EQ(value, 60);
  const auto stats = *link.GetLongTermRetransmitStatistics();
  EXPECT_EQ(stats[0][11] + stats[1][11], 0) << "nothing failed on a clean line";
}

TEST_F(SerialTransportTest, TowerWithoutEchoIsReported) {
  SimProcess sim(kSimExe, "");
  ASSERT_FALSE(sim.Device().empty());
  SerialTransport transport(sim.Device());
  link::RcxLink link(nullptr, transport);
  ASSERT_TRUE(link.OpenLink());
  EXPECT_FALSE(link.TowerAlive());
  EXPECT_FALSE(link.IsBrickAlive());
  EXPECT_NE(link.LastError().find("echo"), std::string::npos) << link.LastError();
}

// Another program left the port in a state of its own: odd parity without a parity bit (what
// a pseudo-terminal keeps of 8O1), line editing and echo on, 300 baud. The link starts from a
// clean line anyway and leaves the port as it found it.
TEST_F(SerialTransportTest, PortLeftInAnOddStateIsUsedAndPutBack) {
  SimProcess sim(kSimExe, "--echo");
  ASSERT_FALSE(sim.Device().empty());
  termios odd = LineOf(sim.Device());
  odd.c_cflag |= PARODD;
  odd.c_lflag |= ICANON | ECHO;
  odd.c_iflag |= ICRNL | IXON;
  cfsetispeed(&odd, B300);
  cfsetospeed(&odd, B300);
  ASSERT_TRUE(SetLine(sim.Device(), odd));
  const termios found = LineOf(sim.Device());
  {
    SerialTransport transport(sim.Device());
    link::RcxLink link(nullptr, transport);
    ASSERT_TRUE(link.OpenLink()) << link.LastError();
    EXPECT_FALSE(SameLine(LineOf(sim.Device()), found)) << "the tower's settings while open";
    ASSERT_TRUE(link.IsBrickAlive()) << link.LastError();
    ASSERT_TRUE(link.SetVar(3, 2, 1000));
    EXPECT_EQ(link.Poll(0, 3), 1000);
  }
  EXPECT_TRUE(SameLine(LineOf(sim.Device()), found)) << "put back as found";
}

// The tower's echo damaged on its way back: the brick heard the request all the same, and
// its reply is read instead of sending the request again.
TEST_F(SerialTransportTest, DamagedEchoIsReadPast) {
  SimProcess sim(kSimExe, "--echo");
  ASSERT_FALSE(sim.Device().empty());
  // To the client: the keep-alive byte's echo (1), the ping's echo and reply (7 + 7), then the
  // SetVar's echo from offset 15 on; one of its bits is flipped.
  constexpr uint64_t kInSetVarEcho = 17;
  tolle::testing::PtyProxy proxy(sim.Device(), [](std::vector<uint8_t>& bytes, uint64_t at) {
    if (kInSetVarEcho >= at && kInSetVarEcho < at + bytes.size()) bytes[kInSetVarEcho - at] ^= 0x10;
  });
  ASSERT_FALSE(proxy.Device().empty());
  SerialTransport transport(proxy.Device());
  link::RcxLink link(nullptr, transport);
  ASSERT_TRUE(link.OpenLink()) << link.LastError();
  ASSERT_TRUE(link.IsBrickAlive()) << link.LastError();
  ASSERT_TRUE(link.SetVar(3, 2, 1000)) << link.LastError();
  EXPECT_EQ(link.Poll(0, 3), 1000);
  const auto stats = *link.GetShortTermRetransStatistics();
  EXPECT_EQ(stats[0][0], 3) << "ping, SetVar and Poll at their first attempt";
  EXPECT_EQ(stats[0][1], 0);
}

// The brick stops answering for two seconds in the middle of a download (the simulator is
// stopped and continued, as a hand held in the beam would): the download carries on.
TEST_F(SerialTransportTest, DownloadSurvivesABrickStoppedForTwoSeconds) {
  SimProcess sim(kSimExe, "--echo --realistic");
  ASSERT_FALSE(sim.Device().empty());
  SerialTransport transport(sim.Device());
  link::RcxLink link(nullptr, transport);
  ASSERT_TRUE(link.OpenLink()) << link.LastError();
  ASSERT_TRUE(link.IsBrickAlive()) << link.LastError();
  ASSERT_TRUE(link.BeginOfTask(0));
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(link.SumVar(4, 2, 1));
  std::thread hand([pid = sim.Pid()] {
    usleep(800'000);
    kill(pid, SIGSTOP);
    usleep(2'000'000);
    kill(pid, SIGCONT);
  });
  const bool downloaded = link.EndOfTask();
  hand.join();
  ASSERT_TRUE(downloaded) << link.LastError();
  ASSERT_TRUE(link.StartTask(0));
  usleep(300'000);
  EXPECT_EQ(link.Poll(0, 4), 60) << "the whole body arrived";
  EXPECT_GT((*link.GetLongTermRetransmitStatistics())[1][1], 0) << "a block needed retries";
}

TEST(SerialTransportOpenTest, MissingDeviceCannotBeOpened) {
  SerialTransport transport("/nonexistent/ttyS9");
  EXPECT_FALSE(transport.Open());
  EXPECT_EQ(transport.LastError(), link::TransportError::kNotFound);
}

}  // namespace
}  // namespace tolle::serial

// QSerialPort wants the application object of a Qt program (its device watchers need it).
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
