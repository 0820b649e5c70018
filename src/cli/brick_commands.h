// The subcommands of tollemarcher-cli that talk to a brick, each taking --port and --brick
// after its name (without them the station's RCX.CFG and port map apply):
//
//   download FILE            the two-pass download of a program
//   send LINE                one line as the debug console sends it; "Success" or "Failure"
//   poll SOURCE [NUMBER]     one value
//   datalog [--csv]          the whole datalog, one entry per line
//   memmap                   the memory map, labelled
//   battery | version | stats
//   firmware FILE            firmware download (progress bar), then the unlock answer
//   listing FILE             the bytecode a download of FILE would send (no brick needed)
//
// Exit status: 0 success, 1 a brick or line failure (one line on standard error), 2 usage.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace tolle::cli {

void AddBrickCommands(CLI::App& app, CliContext& context);

}  // namespace tolle::cli
