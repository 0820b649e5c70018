// Hex text <-> bytes for the protocol tests.
#pragma once

#include "support/hex.h"

namespace tolle::protocol::testing {

using tolle::testing::Hex;
using tolle::testing::ToHex;

}  // namespace tolle::protocol::testing
