// tollemarcher-cli check [--brick rcx|cm] FILE: the syntax check of a program file ("-" reads
// standard input). Prints what the results window would hold afterwards.
#pragma once

#include "cli/cli_context.h"
#include "cli/request.h"

namespace tolle::cli {

int RunCheckCommand(const Request& request, CliContext& context);

}  // namespace tolle::cli
