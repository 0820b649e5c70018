// One round of the main window's live connection check: the link set-up, then the brick's
// presence. A link that cannot be opened is an interruption, which ends the check.
#pragma once

#include <cstdint>

#include "language/language.h"

namespace tolle::station {

enum class Connection : uint8_t { kConnected, kNotConnected, kInterrupted };

Connection CheckConnection(Language& lang);

}  // namespace tolle::station
