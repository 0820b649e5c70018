// The simulated brick served on a pseudo-terminal (tollemarcher-sim --pty), so the station's
// serial link and other tools for the same bricks talk to it exactly as to a tower with a
// brick in front of it. POSIX (Linux) only.
//
// The path of the pseudo-terminal is the first line on standard output. Standard input takes
// inspection commands (sim/inspect.h) whose answers go to standard output; "quit" or "exit",
// SIGINT and SIGTERM end the session. The device stays open on our side too, so a client that
// closes it does not end the session.
#pragma once

#include <functional>
#include <optional>

#include "brick/sim/brick_memory.h"
#include "brick/sim/real_time.h"
#include "brick/sim/sim_brick.h"

namespace tolle::sim {

struct PtyServerOptions {
  bool echo = false;        // repeat every byte received, as the serial IR tower does
  bool trace = false;       // every byte on standard error: "MILLISECONDS in|out HEX..."
  bool dumpOnExit = false;  // the brick's state on standard output at the end
  SimOptions brick;
  Speed speed;
  // Memory the brick starts with (a state file's), and what is done with the brick when the
  // session ends (its memory saved).
  std::optional<BrickMemory> memory;
  std::function<void(const SimBrick&)> atEnd;
};

// Serves until the session ends; answers the exit status (1 when no pseudo-terminal could
// be made, with the reason on standard error).
int ServeOnPty(const PtyServerOptions& options);

}  // namespace tolle::sim
