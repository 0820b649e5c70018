// tollemarcher-cli listing FILE: what a download of the program would send, found out without
// a brick and without doing anything else.
//
// The program goes through the download's two passes against a simulated brick in this
// process, as a dry run (language.h): result files are judged but never created or written,
// and ExeStart starts nothing. Each request the second pass sends outside a body is listed as
// it goes out, disassembled ("direct sound 2: 51 02"); each body is listed in its place, as
// its assembled bytes ("task 0: 21 81"), whether it is downloaded or only assembled. Nothing
// is listed when a line fails.
#pragma once

#include "cli/cli_context.h"
#include "cli/request.h"

namespace tolle::cli {

int RunListingCommand(const Request& request, CliContext& context);

}  // namespace tolle::cli
