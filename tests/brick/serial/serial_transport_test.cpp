// The serial tower transport end to end: tollemarcher-sim serves a brick on a pseudo-terminal
// and repeats every byte it receives, as the IR tower does; the link talks to it through
// QSerialPort at the tower's line settings. Skipped when the simulator was not built.
#include "brick/serial/serial_transport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "brick/link/rcx_link.h"
#include "support/sim_process.h"

namespace tolle::serial {
namespace {

#ifdef TOLLE_SIM_EXE
constexpr const char* kSimExe = TOLLE_SIM_EXE;
#else
constexpr const char* kSimExe = "";
#endif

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
