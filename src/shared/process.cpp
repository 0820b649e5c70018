#include "shared/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace tolle {
namespace {

bool SetError(std::string* error, int code) {
  if (error) *error = std::strerror(code);
  return false;
}

}  // namespace

bool StartProcess(const std::string& path, std::string* error) {
  if (path.empty() || path.find('\0') != std::string::npos) return SetError(error, ENOENT);

  posix_spawnattr_t attributes;
  if (int rc = posix_spawnattr_init(&attributes); rc != 0) return SetError(error, rc);
  // A session of its own: the terminal's signals (Ctrl+C) and the station's end do not reach it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  std::string argument0 = path;
  char* argv[] = {argument0.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) return SetError(error, rc);

  // Collect the exit status when the program ends, so it does not stay behind as a zombie.
  // If no thread can be made the process still runs; it is collected when the station ends.
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
  }
  return true;
}

}  // namespace tolle
