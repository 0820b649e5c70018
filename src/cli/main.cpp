// tollemarcher-cli: the station's jobs from a terminal. Each subcommand is added by its own
// file; this file only parses and exits.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <system_error>

#ifdef TOLLE_HAVE_SERIAL
#include <QCoreApplication>

#include "brick/serial/line_settings.h"
#endif

#include "cli/brick_commands.h"
#include "cli/check_command.h"
#include "cli/cli_context.h"

namespace {

std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TOLLE_HAVE_SERIAL
  // The serial tower's port needs the application object of a Qt program.
  QCoreApplication qtApplication(argc, argv);
  // Ctrl-C or a kill in the middle of a transfer leaves the serial port as it was found.
  tolle::serial::RestoreLinesOnSignals();
#endif
  std::ios::sync_with_stdio(false);
  tolle::cli::CliContext context{std::cout, std::cerr, ExecutableFolder(argv[0]), {}};
  CLI::App app{"Tollemarcher: programs and controls RCX and CyberMaster bricks"};
  app.require_subcommand(1);
  app.add_option("--config-dir", context.configFolder, "Folder of RCX.CFG");
  // Subcommands, each from its own file.
  using Adder = void (*)(CLI::App&, tolle::cli::CliContext&);
  for (Adder add : {Adder{tolle::cli::AddCheckCommand}, Adder{tolle::cli::AddBrickCommands}}) {
    add(app, context);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "tollemarcher-cli: " << error.what() << '\n';
    return tolle::cli::kExitUsage;
  }
  std::cout.flush();
  return context.exitCode;
}
