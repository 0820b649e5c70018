/*
 * Opens the brick link, answering interrupted when that fails, then reports whether the brick is
 * alive.
 */
#include "station/live_check.h"

#include "language/driver.h"

namespace tolle::station {

Connection CheckConnection(Language& lang) {
  if (!OpenBrickLink(lang)) return Connection::kInterrupted;
  return lang.brick.IsBrickAlive() ? Connection::kConnected : Connection::kNotConnected;
}

}  // namespace tolle::station
