// Reading a program file for the subcommands of tollemarcher-cli.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tolle::cli {

// The whole file (or standard input for "-"), read to its end whatever it is: a file, a
// pipe, a terminal, a device. nullopt with a one-line reason when it cannot be read (a folder,
// a missing or unreadable file) or holds more than a program may (kMaxTextBytes).
std::optional<std::string> ReadProgram(const std::string& name, std::string& reason);

// Where the program's relative #INCLUDE names are looked up first: the folder of the file
// (empty, so the current folder, for standard input).
std::filesystem::path ProgramFolder(const std::string& name);

}  // namespace tolle::cli
