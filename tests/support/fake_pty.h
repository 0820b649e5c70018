// A pseudo-terminal standing in for a serial port: its far end either repeats every byte (a
// tower with no brick in front of it) or stays silent (a port with nothing plugged in).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace tolle::testing {

class FakePty {
 public:
  explicit FakePty(bool echo) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    if (echo) thread_ = std::thread([this] { Echo(); });
  }
  ~FakePty() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) close(master_);
  }
  FakePty(const FakePty&) = delete;
  FakePty& operator=(const FakePty&) = delete;
  // The device path to open, as a serial port's ("" when no pseudo-terminal could be made).
  const std::string& Device() const { return path_; }

 private:
  void Echo() {
    char buffer[256];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0 && write(master_, buffer, static_cast<size_t>(n)) != n) return;
    }
  }
  int master_ = -1;
  std::string path_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace tolle::testing
