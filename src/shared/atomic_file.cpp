#include "shared/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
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

bool Failed(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return false;
}

// Writes the temporary file and gives it the permissions of the file it replaces. The reason
// when that failed, else ""; `created` tells whether there is a temporary file to remove.
std::string WriteTemporary(const fs::path& temporary, std::string_view content,
                           const fs::file_status& old, bool& created) {
  errno = 0;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  created = out.is_open();
  if (!created) return std::strerror(errno != 0 ? errno : EIO);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (out.fail()) return std::strerror(errno != 0 ? errno : EIO);
  std::error_code error;
  if (fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
  return error ? error.message() : std::string();
}

bool MadeReadOnly(const fs::file_status& status) {
  return fs::is_regular_file(status) &&
         (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view content, std::string* why) {
  const fs::path target = FinalTarget(file);
  std::error_code error;
  const fs::file_status old = fs::status(target, error);
  if (MadeReadOnly(old)) return Failed(why, "the file is read-only");
  if (fs::exists(old) && !CanOpenForWriting(target)) {
    return Failed(why, std::strerror(fs::is_directory(old) ? EISDIR : EACCES));
  }
  fs::path temporary = target;
  temporary += ".tmp";
  bool created = false;
  std::string reason = WriteTemporary(temporary, content, old, created);
  if (reason.empty()) {
    fs::rename(temporary, target, error);
    if (!error) return true;
    reason = error.message();
  }
  if (created) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return Failed(why, std::move(reason));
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
