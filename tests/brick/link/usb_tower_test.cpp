// The USB tower transport: a missing device, and a full exchange through a character device
// that behaves like the USB tower (no echo): tollemarcher-sim's pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "brick/link/rcx_link.h"
#include "brick/link/usb_tower_transport.h"
#include "support/sim_process.h"

namespace tolle::link {
namespace {

TEST(UsbTowerTest, MissingDeviceIsNotFound) {
  UsbTowerTransport tower("/nonexistent/legousbtower0");
  EXPECT_FALSE(tower.Open());
  EXPECT_EQ(tower.LastError(), TransportError::kNotFound);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(tower.Read(bytes, 1000));
  EXPECT_FALSE(tower.Write(bytes));
}

TEST(UsbTowerTest, ExchangesThroughANonEchoingDevice) {
  const std::string exe = TOLLE_SIM_EXE;
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "tollemarcher-sim is not built";
  testing::SimProcess sim(exe, "");
  ASSERT_FALSE(sim.Device().empty());
  UsbTowerTransport tower(sim.Device());
  RcxLink link(nullptr, tower);
  ASSERT_TRUE(link.OpenLink()) << link.LastError();
  ASSERT_TRUE(link.IsBrickAlive());
  ASSERT_TRUE(link.SetVar(1, 2, -7));
  EXPECT_EQ(link.Poll(0, 1), -7);
  const auto map = link.MemMap();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->size(), 95u);
}

}  // namespace
}  // namespace tolle::link
