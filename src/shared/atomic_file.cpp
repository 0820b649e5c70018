#include "shared/atomic_file.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

namespace tolle {
namespace {

namespace fs = std::filesystem;

// The file a path names at the end of its chain of symbolic links (as the system follows
// them, at most 40).
fs::path FinalTarget(fs::path file) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(file, error)) break;
    const fs::path next = fs::read_symlink(file, error);
    if (error) break;
    file = next.is_absolute() ? next : file.parent_path() / next;
  }
  return file;
}

// Writes the temporary file and gives it the permissions of the file it replaces. False when
// it could not be created; `created` tells whether there is one to remove.
bool WriteTemporary(const fs::path& temporary, std::string_view content, const fs::file_status& old,
                    bool& created) {
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  created = out.is_open();
  if (!created) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (out.fail()) return false;
  std::error_code error;
  if (fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
  return !error;
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view content) {
  const fs::path target = FinalTarget(file);
  std::error_code error;
  const fs::file_status old = fs::status(target, error);
  if (fs::exists(old) && !CanOpenForWriting(target)) return false;
  fs::path temporary = target;
  temporary += ".tmp";
  bool created = false;
  if (WriteTemporary(temporary, content, old, created)) {
    fs::rename(temporary, target, error);
    if (!error) return true;
  }
  if (created) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return false;
}

bool CanOpenForWriting(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::exists(status)) return !fs::is_directory(status) && access(file.c_str(), W_OK) == 0;
  if (status.type() != fs::file_type::not_found) return false;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return fs::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace tolle
