// An RcxLink over the in-process simulated brick in instant mode, with a recording screen:
// the brick's clock moves only while the link waits, so exchanges cost no real time.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "brick/link/fault_transport.h"
#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "support/recording_screen.h"

namespace tolle::link {

class LinkFixture : public ::testing::Test {
 protected:
  explicit LinkFixture(sim::SimOptions options = {}) : sim_(options) { Connect(sim_); }

  // Puts the link over `transport` (e.g. a fault wrapper around sim_).
  void Connect(Transport& transport) {
    link_ = std::make_unique<RcxLink>(&screen_, transport);
    link_->BrickKind(sim_.Brick().Kind() == protocol::BrickKind::kRcx ? 1 : 0);
    ASSERT_TRUE(link_->OpenLink());
  }

  sim::SimBrick& Brick() { return sim_.Brick(); }
  int16_t Var(int n) { return Brick().Variable(n); }

  testing::RecordingScreen screen_;
  SimTransport sim_;
  std::unique_ptr<RcxLink> link_;
};

// A brick with only its ROM: no firmware yet.
inline sim::SimOptions RomOnly() {
  sim::SimOptions options;
  options.firmwarePresent = false;
  return options;
}

// Sum of a statistics row.
inline int32_t RowSum(const RetransmitStats& stats, int row) {
  int32_t sum = 0;
  for (int32_t n : stats[static_cast<size_t>(row)]) sum += n;
  return sum;
}

}  // namespace tolle::link
