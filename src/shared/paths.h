// Where the station keeps its files (RCX.CFG, README.txt): the executable's folder when it
// can be written to, else the per-user configuration folder. An installed station (its
// executable in a bin folder with share/tollemarcher beside it) always keeps its settings in
// the per-user folder, even where its folder can be written to (root, a scratch prefix), and
// reads the README.txt installed in share/tollemarcher. Tests name a folder directly.
#pragma once

#include <filesystem>

namespace tolle {

class Paths {
 public:
  // Everything in one folder.
  explicit Paths(std::filesystem::path folder)
      : folder_(std::move(folder)), readme_(folder_ / "README.txt") {}

  // userConfigFolder (created when missing) for an installed station or an executable's
  // folder that cannot be written to, else the executable's folder.
  static Paths Choose(const std::filesystem::path& executableFolder,
                      const std::filesystem::path& userConfigFolder);
  // The per-user configuration folder: $XDG_CONFIG_HOME/tollemarcher, else
  // $HOME/.config/tollemarcher; empty when neither variable is set.
  static std::filesystem::path UserConfigFolder();
  // The installed station's data folder (bin/../share/tollemarcher) when it exists, else empty.
  static std::filesystem::path InstalledDataFolder(const std::filesystem::path& executableFolder);

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path ConfigFile() const { return folder_ / "RCX.CFG"; }
  // README.txt in the folder, or the installed one when the folder has none.
  const std::filesystem::path& ReadmeFile() const { return readme_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path readme_;
};

// True when a file can be created in the folder (tried, then removed).
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace tolle
