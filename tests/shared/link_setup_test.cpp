/*
 * Tests LinkSetupFor and ApplyLinkSetup. The stored port is passed one higher, kind 1 gets link
 * type 0 and kind 0 gets link type 2. ApplyLinkSetup sets port, kind and link type in that order
 * and never opens the link.
 */
#include "shared/link_setup.h"

#include <gtest/gtest.h>

#include "support/fake_brick.h"

namespace tolle {
namespace {

TEST(LinkSetup, PerBrickKind) {
  const LinkSetup rcx = LinkSetupFor(2, 1);
  EXPECT_EQ(rcx.comPort, 3);
  EXPECT_EQ(rcx.kind, 1);
  EXPECT_EQ(rcx.linkType, 0);
  const LinkSetup cyber = LinkSetupFor(0, 0);
  EXPECT_EQ(cyber.comPort, 1);
  EXPECT_EQ(cyber.kind, 0);
  EXPECT_EQ(cyber.linkType, 2);
}

TEST(LinkSetup, PortThenKindThenLinkTypeAndNoOpening) {
  testing::FakeBrick brick;
  ApplyLinkSetup(brick, LinkSetupFor(3, 1));
  EXPECT_EQ(brick.TakeCalls(),
            (std::vector<std::string>{"BrickComPort(4)", "BrickKind(1)", "BrickLinkType(0)"}));
}

}  // namespace
}  // namespace tolle
