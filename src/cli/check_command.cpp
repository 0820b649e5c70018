/*
 * Runs the check subcommand. It reads the program text and gives the station only the brick kind,
 * from --brick or RCX.CFG. The syntax check then runs with a NullBrick, so nothing reaches a port.
 */
#include "cli/check_command.h"

#include <memory>
#include <optional>

#include "cli/read_program.h"
#include "cli/station_args.h"
#include "cli/stdout_screen.h"
#include "language/driver.h"
#include "language/language.h"
#include "shared/globals.h"
#include "shared/null_brick.h"

namespace tolle::cli {

int RunCheckCommand(const Request& request, CliContext& context) {
  std::string reason;
  std::optional<std::string> text = ReadProgram(request.file, reason);
  if (!text) {
    context.err << "tollemarcher-cli: " << reason << '\n';
    return kExitUsage;
  }
  auto station = std::make_unique<station::Station>(context.StationPaths());
  if (!ApplyLinkArgs(*station, request.link, /*needsPort=*/false, context)) return kExitLineFailed;
  StdoutScreen screen(context.out, context.err);
  NullBrick brick;
  Language lang(station->State(), screen, brick);
  RunSyntaxCheck(lang, std::move(*text), ProgramFolder(request.file));
  screen.Flush();
  // Exit 1 when any error text reached the results, else 0.
  return screen.HadErrors() ? kExitLineFailed : kExitOk;
}

}  // namespace tolle::cli
