// Where the station keeps its files (RCX.CFG, README.txt): the executable's folder when it
// can be written to, else the per-user configuration folder. Tests name a folder directly.
#pragma once

#include <filesystem>

namespace tolle {

class Paths {
 public:
  // Everything in one folder.
  explicit Paths(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The executable's folder if writable, else userConfigFolder (created when missing).
  static Paths Choose(const std::filesystem::path& executableFolder,
                      const std::filesystem::path& userConfigFolder);
  // The per-user configuration folder: $XDG_CONFIG_HOME/tollemarcher, else
  // $HOME/.config/tollemarcher; empty when neither variable is set.
  static std::filesystem::path UserConfigFolder();

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path ConfigFile() const { return folder_ / "RCX.CFG"; }
  std::filesystem::path ReadmeFile() const { return folder_ / "README.txt"; }

 private:
  std::filesystem::path folder_;
};

// True when a file can be created in the folder (tried, then removed).
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace tolle
