// The subcommands of tollemarcher-cli as one table of constant rows: the name, one line of
// help, the arguments it takes and the function that runs it. The rows drive the parser (each
// subcommand gets the options and positional arguments its row names, into a request of its
// own), the help, and the answer to a name that is not in the table ("did you mean").
// Adding a subcommand is adding a row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "cli/cli_context.h"
#include "cli/request.h"

namespace tolle::cli {

// The arguments a subcommand can take; each kind has one meaning, name and check.
enum class Argument : uint8_t {
  kNone,
  kPort,          // --port COM1..COM4, a device path or sim
  kBrick,         // --brick rcx|cm
  kProgramFile,   // FILE, a program ("-": standard input)
  kFirmwareFile,  // FILE, S-records
  kLine,          // LINE, one command line
  kSource,        // SOURCE 0..32767 (required)
  kNumber,        // NUMBER -32768..32767 (default 0)
  kCsv,           // --csv
  kDevices,       // DEVICE..., device paths (optional)
};

struct Subcommand {
  std::string_view name;
  std::string_view help;
  std::array<Argument, 4> arguments;  // in order; positional ones in the order they are typed
  int (*run)(const Request& request, CliContext& context);
};

std::span<const Subcommand> Subcommands();
const Subcommand* FindSubcommand(std::string_view name);
// The subcommand a mistyped name was most likely meant to be: the closest name at most three
// edits away (and fewer than the mistyped name is long); nothing when none is that close.
std::optional<std::string_view> ClosestSubcommand(std::string_view name);

// Parses the command line (argv[0] is the program) and runs its subcommand; answers the exit
// status. Usage errors are one line on standard error and status 2.
int RunCommandLine(int argc, char** argv, CliContext& context);

}  // namespace tolle::cli
