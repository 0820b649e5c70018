#include "shared/link_setup.h"

namespace tolle {

LinkSetup LinkSetupFor(int16_t comPortIndex, int16_t brickType) {
  LinkSetup setup;
  setup.comPort = static_cast<int16_t>(comPortIndex + 1);
  if (brickType == 1) {
    setup.kind = 1;
    setup.linkType = 0;
  }
  return setup;
}

void ApplyLinkSetup(BrickControl& brick, const LinkSetup& setup) {
  brick.BrickComPort(setup.comPort);
  brick.BrickKind(setup.kind);
  brick.BrickLinkType(setup.linkType);
}

}  // namespace tolle
