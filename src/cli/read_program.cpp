#include "cli/read_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace tolle::cli {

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

}  // namespace tolle::cli
