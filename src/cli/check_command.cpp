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

struct CheckOptions {
  std::string brick;  // "rcx", "cm" or empty (from RCX.CFG)
  std::string file;
};

int16_t BrickKindFromConfig(const CliContext& context) {
  return station::ReadSettings(context.StationPaths().ConfigFile()).giBrickType;
}

int RunCheck(const CheckOptions& options, CliContext& context) {
  std::string reason;
  std::optional<std::string> text = ReadProgram(options.file, reason);
  if (!text) {
    context.err << "tollemarcher-cli: " << reason << '\n';
    return kExitUsage;
  }
  auto g = std::make_unique<Globals>();
  if (options.brick.empty()) {
    g->giBrickType = BrickKindFromConfig(context);
  } else {
    g->giBrickType = BrickNumber(BrickKindNamed(options.brick).value_or(BrickKind::kCyberMaster));
  }
  std::filesystem::path programDir;
  if (options.file != "-") {
    std::error_code error;
    programDir = std::filesystem::absolute(options.file, error).parent_path();
  }
  StdoutScreen screen(context.out, context.err);
  NullBrick brick;
  Language lang(*g, screen, brick);
  RunSyntaxCheck(lang, std::move(*text), programDir);
  screen.Flush();
  return screen.HadErrors() ? kExitLineFailed : kExitOk;
}

}  // namespace

void AddCheckCommand(CLI::App& app, CliContext& context) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* check = app.add_subcommand("check", "Check the syntax of a program file");
  check->add_option("--brick", options->brick, "Brick kind (default: RCX.CFG's, else cm)")
      ->check(CLI::IsMember({"rcx", "cm"}));
  check->add_option("FILE", options->file, "Program file, - for standard input")->required();
  check->callback([options, &context] { context.exitCode = RunCheck(*options, context); });
}

}  // namespace tolle::cli
