/*
 * Decides which folder holds the station's files, and tests whether a folder can be written by
 * actually opening a file in it. Choose asks InstalledDataFolder first. An installed layout always
 * goes to the per-user folder. Otherwise the executable's folder is used when a probe file can be
 * opened there, else the per-user folder is created and used. When installed and the per-user
 * folder has no README.txt, the readme path points into the share folder instead.
 */
#include "shared/paths.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tolle {

bool IsWritableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  const std::filesystem::path probe = folder / ".tollemarcher-write-probe";
  bool writable = false;
  {
    // Append mode keeps an existing file of the same name from being truncated.
    std::ofstream out(probe, std::ios::binary | std::ios::app);
    writable = out.is_open();
  }
  // The probe is removed only when it was opened; a failed removal is ignored and still counts as
  // writable.
  if (writable) std::filesystem::remove(probe, error);
  return writable;
}

Paths Paths::Choose(const std::filesystem::path& executableFolder,
                    const std::filesystem::path& userConfigFolder) {
  const std::filesystem::path data = InstalledDataFolder(executableFolder);
  if (data.empty() && !executableFolder.empty() && IsWritableFolder(executableFolder)) {
    return Paths(executableFolder);
  }
  std::error_code error;
  // Creation errors are ignored; the returned Paths names the folder even if it could not be made.
  std::filesystem::create_directories(userConfigFolder, error);
  Paths paths(userConfigFolder);
  if (!data.empty() && !std::filesystem::exists(paths.readme_, error)) {
    paths.readme_ = data / "README.txt";
  }
  return paths;
}

std::filesystem::path Paths::InstalledDataFolder(const std::filesystem::path& executableFolder) {
  // Example: /usr/bin gives /usr/share/tollemarcher when that folder exists; a folder not named
  // bin gives empty.
  if (executableFolder.empty() || executableFolder.filename() != "bin") return {};
  const std::filesystem::path data = executableFolder.parent_path() / "share" / "tollemarcher";
  std::error_code error;
  return std::filesystem::is_directory(data, error) ? data : std::filesystem::path();
}

std::filesystem::path Paths::UserConfigFolder() {
  // A variable set to the empty text counts as unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "tollemarcher";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "tollemarcher";
  }
  return {};
}

}  // namespace tolle
