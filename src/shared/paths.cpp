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
    std::ofstream out(probe, std::ios::binary | std::ios::app);
    writable = out.is_open();
  }
  if (writable) std::filesystem::remove(probe, error);
  return writable;
}

Paths Paths::Choose(const std::filesystem::path& executableFolder,
                    const std::filesystem::path& userConfigFolder) {
  if (!executableFolder.empty() && IsWritableFolder(executableFolder)) {
    return Paths(executableFolder);
  }
  std::error_code error;
  std::filesystem::create_directories(userConfigFolder, error);
  return Paths(userConfigFolder);
}

std::filesystem::path Paths::UserConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "tollemarcher";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "tollemarcher";
  }
  return {};
}

}  // namespace tolle
