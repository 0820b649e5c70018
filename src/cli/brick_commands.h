// The subcommands of tollemarcher-cli that talk to a brick. Each takes --port and --brick
// (without them the station's RCX.CFG and port map apply); their rows are in subcommands.cpp.
//
//   download FILE            the two-pass download of a program
//   send LINE                one line as the debug console sends it; "Success" or "Failure"
//   poll SOURCE [NUMBER]     one value
//   datalog [--csv]          the whole datalog, one entry per line
//   memmap                   the memory map, labelled
//   battery | version | stats
//   firmware FILE            firmware download (progress bar), then the unlock answer
//
// Each answers the exit status: 0 success, 1 a brick or line failure (one line on standard
// error), 2 usage.
#pragma once

#include "cli/cli_context.h"
#include "cli/request.h"

namespace tolle::cli {

int RunDownloadCommand(const Request& request, CliContext& context);
int RunSendCommand(const Request& request, CliContext& context);
int RunPollCommand(const Request& request, CliContext& context);
int RunDatalogCommand(const Request& request, CliContext& context);
int RunMemMapCommand(const Request& request, CliContext& context);
int RunBatteryCommand(const Request& request, CliContext& context);
int RunVersionCommand(const Request& request, CliContext& context);
int RunStatsCommand(const Request& request, CliContext& context);
int RunFirmwareCommand(const Request& request, CliContext& context);

}  // namespace tolle::cli
