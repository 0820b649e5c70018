// tollemarcher-cli: the station's jobs from a terminal. The subcommands are the rows of
// subcommands.cpp; this file only sets up the process and exits with their status.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "brick/serial/serial_tower.h"
#include "cli/cli_context.h"
#include "cli/subcommands.h"

namespace {

std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  tolle::serial::SerialRuntime serialRuntime(argc, argv);
  // Ctrl-C or a kill in the middle of a transfer leaves the serial port as it was found.
  tolle::serial::PutLinesBackOnSignals();
  std::ios::sync_with_stdio(false);
  tolle::cli::CliContext context{std::cout, std::cerr, ExecutableFolder(argv[0]), {}};
  const int status = tolle::cli::RunCommandLine(argc, argv, context);
  std::cout.flush();
  return status;
}
