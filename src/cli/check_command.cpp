#include "cli/check_command.h"

#include <memory>
#include <optional>

#include "cli/read_program.h"
#include "cli/stdout_screen.h"
#include "language/driver.h"
#include "language/language.h"
#include "shared/globals.h"
#include "shared/null_brick.h"
#include "station/settings.h"

namespace tolle::cli {
namespace {

int16_t BrickKindFromConfig(const CliContext& context) {
  return station::ReadSettings(context.StationPaths().ConfigFile()).giBrickType;
}

}  // namespace

int RunCheckCommand(const Request& request, CliContext& context) {
  std::string reason;
  std::optional<std::string> text = ReadProgram(request.file, reason);
  if (!text) {
    context.err << "tollemarcher-cli: " << reason << '\n';
    return kExitUsage;
  }
  auto g = std::make_unique<Globals>();
  if (request.link.brick.empty()) {
    g->giBrickType = BrickKindFromConfig(context);
  } else {
    g->giBrickType =
        BrickNumber(BrickKindNamed(request.link.brick).value_or(BrickKind::kCyberMaster));
  }
  std::filesystem::path programDir;
  if (request.file != "-") {
    std::error_code error;
    programDir = std::filesystem::absolute(request.file, error).parent_path();
  }
  StdoutScreen screen(context.out, context.err);
  NullBrick brick;
  Language lang(*g, screen, brick);
  RunSyntaxCheck(lang, std::move(*text), programDir);
  screen.Flush();
  return screen.HadErrors() ? kExitLineFailed : kExitOk;
}

}  // namespace tolle::cli
