// What every subcommand of tollemarcher-cli shares: the streams and the folders.
#pragma once

#include <filesystem>
#include <ostream>

#include "shared/paths.h"

namespace tolle::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitLineFailed = 1;
inline constexpr int kExitUsage = 2;

struct CliContext {
  std::ostream& out;
  std::ostream& err;
  std::filesystem::path executableFolder;
  std::filesystem::path configFolder;  // --config-dir; empty: the station's usual folder

  // Where the station's settings are: --config-dir, else the station's usual folder.
  Paths StationPaths() const {
    return configFolder.empty() ? Paths::Choose(executableFolder, Paths::UserConfigFolder())
                                : Paths(configFolder);
  }
};

}  // namespace tolle::cli
