// Reading one of the station's small settings files (RCX.CFG, PORTS.CFG) within limits.
//
// Only a regular file of at most kMaxSettingsBytes is read. Anything else counts as a damaged
// file: a folder, a FIFO (whose reading would wait for a writer that never comes), a device
// or a link to one (/dev/zero would be read without end), or a larger file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tolle {

inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

struct SettingsText {
  bool found = false;   // false: there is no such file (not a problem: defaults apply)
  std::string text;     // the whole file when it could be read
  std::string problem;  // why a file that is there cannot be used, naming it; "" when it can
};

SettingsText ReadSettingsFile(const std::filesystem::path& file);

}  // namespace tolle
