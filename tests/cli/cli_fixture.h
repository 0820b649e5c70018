// Runs the built tollemarcher-cli as a user would, in a scratch folder of its own that also
// holds its settings, and collects its output and exit status.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace tolle::testing {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, std::string_view text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  // Runs the CLI with the arguments (already quoted for the shell) and the given input, its
  // settings in the scratch folder.
  CliRun Cli(const std::string& args, const std::string& input = "") {
    return CliWithOwnOptions("--config-dir '" + dir_.string() + "' " + args, input);
  }

  // The same with no --config-dir of the fixture's. A run that hangs is ended after a minute
  // (status 124).
  CliRun CliWithOwnOptions(const std::string& args, const std::string& input = "") {
    const std::filesystem::path in = Write("stdin.txt", input);
    const std::string command = std::string("timeout 60 '") + TOLLEMARCHER_CLI + "' " + args +
                                " <'" + in.string() + "' >'" + (dir_ / "out.txt").string() +
                                "' 2>'" + (dir_ / "err.txt").string() + "'";
    CliRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = TempFolder::Read((dir_ / "out.txt").string());
    run.err = TempFolder::Read((dir_ / "err.txt").string());
    return run;
  }

  TempFolder temp_;
  const std::filesystem::path& dir_ = temp_.path();
};

}  // namespace tolle::testing
