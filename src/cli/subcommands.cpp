/*
 * Parses the command line of tollemarcher-cli and runs one subcommand. kSubcommands is the single
 * table: AddSubcommands builds a CLI11 subcommand for each row, and each row parses into its own
 * Request at the same index. RunCommandLine then runs the row whose subcommand was parsed. Before
 * CLI11 parses, the subcommand's name is checked against the table, so a missing or mistyped one
 * gets a one-line message and perhaps a close match. Usage problems exit with kExitUsage.
 */
#include "cli/subcommands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "cli/brick_commands.h"
#include "cli/check_command.h"
#include "cli/doctor_command.h"
#include "cli/listing_command.h"
#include "station/port_map.h"

namespace tolle::cli {
namespace {

using enum Argument;

// A row's position is also the index of its Request and of its CLI::App in subs, and
// RunCommandLine relies on the three staying aligned.
constexpr Subcommand kSubcommands[] = {
    {"check", "Check the syntax of a program file", {kBrick, kProgramFile}, RunCheckCommand},
    {"download",
     "Check a program, then download it to the brick",
     {kPort, kBrick, kProgramFile},
     RunDownloadCommand},
    {"send",
     "Send one command line at once, as the debug console does",
     {kPort, kBrick, kLine},
     RunSendCommand},
    {"poll", "Read one value of the brick", {kPort, kBrick, kSource, kNumber}, RunPollCommand},
    {"datalog", "Read the whole datalog", {kPort, kBrick, kCsv}, RunDatalogCommand},
    {"memmap", "Show the memory map", {kPort, kBrick}, RunMemMapCommand},
    {"battery", "Show the battery level in millivolts", {kPort, kBrick}, RunBatteryCommand},
    {"version", "Show the ROM and firmware versions", {kPort, kBrick}, RunVersionCommand},
    {"stats", "Show the link's retransmission statistics", {kPort, kBrick}, RunStatsCommand},
    {"firmware",
     "Download a firmware file (S-records) to an RCX and unlock it",
     {kPort, kBrick, kFirmwareFile},
     RunFirmwareCommand},
    {"listing",
     "Show the bytecode a download of a program would send",
     {kPort, kBrick, kProgramFile},
     RunListingCommand},
    {"doctor",
     "Say for every serial port and USB tower whether it opens, a tower and a brick answer",
     {kDevices},
     RunDoctorCommand},
};

constexpr std::string_view kProgram = "tollemarcher-cli: ";

// A --port that names no port is a usage error, with the names a port can have.
CLI::Validator PortNameCheck() {
  // CLI11 treats an empty string from the check as valid, so ParsePortName's reason becomes the
  // error text of a bad --port.
  return CLI::Validator(
      [](std::string& value) {
        std::string why;
        return station::ParsePortName(value, why) ? std::string() : why;
      },
      "PORT");
}

// Gives the subcommand the argument of its row, read into its request.
void AddArgument(CLI::App& sub, Argument argument, Request& request) {
  switch (argument) {
    case kNone:
      return;
    case kPort:
      sub.add_option("--port", request.link.port, "COM1..COM4, a device path, or sim")
          ->check(PortNameCheck());
      return;
    case kBrick:
      sub.add_option("--brick", request.link.brick, "Brick kind (default: RCX.CFG's, else cm)")
          ->check(CLI::IsMember({"rcx", "cm"}));
      return;
    case kProgramFile:
      sub.add_option("FILE", request.file, "Program file, - for standard input")->required();
      return;
    case kFirmwareFile:
      sub.add_option("FILE", request.file, "Firmware file")->required();
      return;
    case kLine:
      sub.add_option("LINE", request.line, "Command line")->required();
      return;
    case kSource:
      sub.add_option("SOURCE", request.source, "Source kind (0 variable, 1 timer, 9 sensor, ...)")
          ->required()
          ->check(CLI::Range(0, 32767));
      return;
    case kNumber:
      sub.add_option("NUMBER", request.number, "Number (default 0)")
          ->check(CLI::Range(-32768, 32767));
      return;
    case kCsv:
      sub.add_flag("--csv", request.csv, "Comma-separated values with a header line");
      return;
    case kDevices:
      // Zero or more devices; an empty list lets the doctor choose its own.
      sub.add_option("DEVICE", request.devices,
                     "Devices to look at (default: every port found and those of PORTS.CFG)");
      return;
  }
}

// One subcommand of the app for each row, parsing into the row's own request.
std::vector<CLI::App*> AddSubcommands(CLI::App& app, std::vector<Request>& requests) {
  std::vector<CLI::App*> subs;
  for (size_t i = 0; i < std::size(kSubcommands); ++i) {
    const Subcommand& row = kSubcommands[i];
    CLI::App* sub = app.add_subcommand(std::string(row.name), std::string(row.help));
    // Options bind to requests[i] by reference, so requests must already hold one Request per row
    // and must not grow afterwards.
    for (Argument argument : row.arguments) AddArgument(*sub, argument, requests[i]);
    subs.push_back(sub);
  }
  return subs;
}

// The number of single-character insertions, deletions and replacements that turn a into b.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Keeps one row of the dynamic-programming table: row[j] is the distance from a's first i
  // characters to b's first j. Example: "chek" to "check" is 1, one insertion.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    // diagonal carries the previous row's value at j-1 before it is overwritten.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The three choices are deletion, insertion and substitution, which costs nothing when the
      // characters match.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string SubcommandList() {
  std::string list;
  for (const Subcommand& row : kSubcommands) {
    if (!list.empty()) list += ", ";
    list += row.name;
  }
  return list;
}

// The first argument that is not an option of the program itself: the subcommand's name.
std::optional<std::string_view> NameOnCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // --config-dir takes the next argument as its value, so that value is skipped rather than
    // taken for the name. The --config-dir=X form starts with '-' and needs no skip.
    if (arg == "--config-dir") {
      ++i;
    } else if (!arg.starts_with('-')) {
      return arg;
    }
  }
  return std::nullopt;
}

bool AsksForHelp(int argc, char** argv) {
  // Help anywhere on the line skips the name check, so CLI11 can show the program's or a
  // subcommand's help.
  return std::any_of(argv + 1, argv + argc, [](const char* arg) {
    return std::string_view(arg) == "-h" || std::string_view(arg) == "--help";
  });
}

// A missing or unknown subcommand, said in one line; empty when the name is in the table.
std::string NameProblem(std::optional<std::string_view> name) {
  if (!name) return "a subcommand is required: " + SubcommandList();
  if (FindSubcommand(*name) != nullptr) return {};
  std::string problem = "unknown subcommand '" + std::string(*name) + "'";
  if (const auto closest = ClosestSubcommand(*name)) {
    return problem + "; did you mean '" + std::string(*closest) + "'?";
  }
  return problem + "; the subcommands are " + SubcommandList();
}

}  // namespace

std::span<const Subcommand> Subcommands() {
  return kSubcommands;
}

const Subcommand* FindSubcommand(std::string_view name) {
  for (const Subcommand& row : kSubcommands) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

std::optional<std::string_view> ClosestSubcommand(std::string_view name) {
  // A suggestion needs at most 3 edits, and fewer edits than the name has characters. Strict
  // comparison means the earlier row wins a tie. Example: "downlod" is 1 edit from "download".
  constexpr size_t kMostEdits = 3;
  std::optional<std::string_view> closest;
  size_t best = kMostEdits + 1;
  for (const Subcommand& row : kSubcommands) {
    const size_t distance = EditDistance(name, row.name);
    if (distance < best && distance < name.size()) {
      best = distance;
      closest = row.name;
    }
  }
  return closest;
}

int RunCommandLine(int argc, char** argv, CliContext& context) {
  CLI::App app{"Tollemarcher: programs and controls RCX and CyberMaster bricks"};
  app.require_subcommand(1);
  app.add_option("--config-dir", context.configFolder, "Folder of RCX.CFG");
  // Sized before AddSubcommands binds options into it, so no element moves afterwards.
  std::vector<Request> requests(std::size(kSubcommands));
  const std::vector<CLI::App*> subs = AddSubcommands(app, requests);
  if (!AsksForHelp(argc, argv)) {
    if (const std::string problem = NameProblem(NameOnCommandLine(argc, argv)); !problem.empty()) {
      context.err << kProgram << problem << '\n';
      return kExitUsage;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    // app.exit prints the help text and returns CLI11's exit code for it.
    return app.exit(help, context.out, context.err);
  } catch (const CLI::ParseError& error) {
    // Any other parse error, such as a failed port check or a missing FILE, is reported in one
    // line with exit 2.
    context.err << kProgram << error.what() << '\n';
    return kExitUsage;
  }
  for (size_t i = 0; i < subs.size(); ++i) {
    // require_subcommand(1) admits exactly one subcommand, so the first parsed row is the one
    // given.
    if (subs[i]->parsed()) return kSubcommands[i].run(requests[i], context);
  }
  return kExitUsage;
}

}  // namespace tolle::cli
