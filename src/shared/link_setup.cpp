/*
 * Derives the brick's link set-up from the two stored settings and applies it to a brick control.
 */
#include "shared/link_setup.h"

#include "shared/brick_kind.h"

namespace tolle {
namespace {

// BrickLinkType values.
constexpr int32_t kInfraredLink = 0;
constexpr int32_t kRadioLink = 2;

}  // namespace

LinkSetup LinkSetupFor(int16_t comPortIndex, int16_t brickType) {
  const BrickKind kind = BrickKindOf(brickType);
  LinkSetup setup;
  // giComPort 2 gives port 3; brickType 5 counts as CyberMaster: kind 0, link type 2.
  setup.comPort = static_cast<int16_t>(comPortIndex + 1);
  setup.kind = BrickNumber(kind);
  setup.linkType = kind == BrickKind::kRcx ? kInfraredLink : kRadioLink;
  return setup;
}

void ApplyLinkSetup(BrickControl& brick, const LinkSetup& setup) {
  brick.BrickComPort(setup.comPort);
  brick.BrickKind(setup.kind);
  brick.BrickLinkType(setup.linkType);
}

}  // namespace tolle
