/*
 * Reads a program's text for a subcommand and finds the folder its relative includes are looked up
 * in.
 */
#include "cli/read_program.h"

#include <iostream>

#include "shared/text_file.h"

namespace tolle::cli {

std::optional<std::string> ReadProgram(const std::string& name, std::string& reason) {
  const bool standardInput = name == "-";
  TextRead read = standardInput ? ReadText(std::cin) : ReadTextFile(name);
  if (read.ok()) return std::move(read.text);
  reason =
      "cannot read " + (standardInput ? std::string("standard input") : name) + ": " + read.reason;
  // A read that is too large gets the limit's wording appended to its reason.
  if (read.failure == ReadFailure::kTooLarge) reason += ", the most a program may hold";
  return std::nullopt;
}

std::filesystem::path ProgramFolder(const std::string& name) {
  if (name == "-") return {};
  std::error_code error;
  // On failure, absolute gives an empty path, so the folder comes back empty, as for standard
  // input.
  return std::filesystem::absolute(name, error).parent_path();
}

}  // namespace tolle::cli
