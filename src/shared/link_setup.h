// The link set-up every part of the station performs before it talks to the brick: the port
// number is giComPort + 1; an RCX is kind 1 on link type 0 (infrared), a CyberMaster kind 0 on
// link type 2 (radio). The command language's download, the main window, the live
// connection check and the CLI all set the link up through these two functions.
#pragma once

#include <cstdint>

#include "shared/brick_control.h"

namespace tolle {

struct LinkSetup {
  int16_t comPort = 1;
  int32_t kind = 0;
  int32_t linkType = 2;
};

// The set-up for a port index (giComPort) and brick type (giBrickType).
LinkSetup LinkSetupFor(int16_t comPortIndex, int16_t brickType);

// Sets the link's port, kind and link type, in that order. Opening the link is the caller's.
void ApplyLinkSetup(BrickControl& brick, const LinkSetup& setup);

}  // namespace tolle
