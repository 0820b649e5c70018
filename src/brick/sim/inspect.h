// A small text interface to a simulated brick's state, for the tollemarcher-sim console and
// for anyone who wants to look inside without a debugger: one command per line, one text
// answer. "help" lists the commands.
#pragma once

#include <string>
#include <string_view>

#include "brick/sim/sim_brick.h"

namespace tolle::sim {

// Runs one inspection command and returns its answer (each line ends with '\n').
std::string Inspect(SimBrick& brick, std::string_view command);

}  // namespace tolle::sim
