#include "cli/check_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "cli/stdout_screen.h"
#include "language/driver.h"
#include "language/language.h"
#include "shared/config_file.h"
#include "shared/globals.h"
#include "shared/null_brick.h"
#include "shared/paths.h"

namespace tolle::cli {
namespace {

struct CheckOptions {
  std::string brick;  // "rcx", "cm" or empty (from RCX.CFG)
  std::string file;
};

// The whole file (or standard input for "-"); nullopt with a reason when it cannot be read.
std::optional<std::string> ReadProgram(const std::string& name, std::string& reason) {
  std::string text;
  if (name == "-") {
    char buffer[1 << 16];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
      text.append(buffer, static_cast<size_t>(std::cin.gcount()));
    }
    if (std::cin.bad()) {
      reason = "cannot read standard input";
      return std::nullopt;
    }
    return text;
  }
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) {
    reason = "cannot read " + name + ": is a folder";
    return std::nullopt;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    reason = "cannot read " + name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) text.resize(static_cast<size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad() || in.gcount() != static_cast<std::streamsize>(text.size())) {
    reason = "cannot read " + name;
    return std::nullopt;
  }
  return text;
}

int16_t BrickKindFromConfig(const CliContext& context) {
  const Paths paths = context.configFolder.empty()
                          ? Paths::Choose(context.executableFolder, Paths::UserConfigFolder())
                          : Paths(context.configFolder);
  ConfigRecord record;
  ReadConfigFile(paths.ConfigFile(), record);
  return record.brickType == kRcx ? kRcx : kCyberMaster;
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
    g->giBrickType = options.brick == "rcx" ? kRcx : kCyberMaster;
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
