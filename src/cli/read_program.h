// Reading a program file for the subcommands of tollemarcher-cli.
#pragma once

#include <optional>
#include <string>

namespace tolle::cli {

// The whole file (or standard input for "-"); nullopt with a one-line reason when it cannot be
// read (a folder, a missing or unreadable file).
std::optional<std::string> ReadProgram(const std::string& name, std::string& reason);

}  // namespace tolle::cli
