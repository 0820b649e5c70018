/*
 * Reads a settings file without blocking and without growing past a bound. It opens non-blocking,
 * checks the open descriptor with fstat, accepts only a regular file no larger than
 * kMaxSettingsBytes, and then reads it. A missing file returns the default SettingsText (found
 * false, no problem); every other outcome sets found. Each problem text names the file, what went
 * wrong and why.
 */
#include "shared/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolle {
namespace {

SettingsText Problem(const std::filesystem::path& file, std::string_view what,
                     std::string_view why) {
  SettingsText result;
  result.found = true;
  result.problem = file.string() + ": " + std::string(what) + " (" + std::string(why) + ")";
  return result;
}

SettingsText Damaged(const std::filesystem::path& file, std::string_view why) {
  return Problem(file, "damaged settings file", why);
}

SettingsText Unreadable(const std::filesystem::path& file) {
  // errno still has to hold the failing call's code, so this is called straight after that call.
  return Problem(file, "settings file cannot be read", std::strerror(errno));
}

// Reads what the open file holds, up to one byte beyond the limit.
bool ReadUpTo(int fd, size_t limit, std::string& text) {
  char buffer[4096];
  // Stops once text exceeds the limit, so a file that grew after fstat is caught by the second
  // size check below.
  while (text.size() <= limit) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried, not reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

SettingsText ReadSettingsFile(const std::filesystem::path& file) {
  // Opened without waiting, so a FIFO cannot hold the reader; what it is decides the rest.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return Unreadable(file);
  }
  struct stat info {};
  SettingsText result;
  if (fstat(fd, &info) != 0) {
    result = Unreadable(file);
  } else if (!S_ISREG(info.st_mode)) {
    result = Damaged(file, "not a regular file");
  } else if (static_cast<size_t>(info.st_size) > kMaxSettingsBytes) {
    // The size from fstat rejects a large file before anything is read.
    result = Damaged(file, "larger than 64 KB");
  } else {
    result.found = true;
    if (!ReadUpTo(fd, kMaxSettingsBytes, result.text)) {
      result = Unreadable(file);
    } else if (result.text.size() > kMaxSettingsBytes) {
      result = Damaged(file, "larger than 64 KB");
    }
  }
  // The descriptor is closed on every path after a successful open.
  close(fd);
  return result;
}

}  // namespace tolle
