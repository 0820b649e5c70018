// tollemarcher-cli check [--brick rcx|cm] FILE: the syntax check of a program file ("-" reads
// standard input). Prints what the results window would hold afterwards.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace tolle::cli {

void AddCheckCommand(CLI::App& app, CliContext& context);

}  // namespace tolle::cli
