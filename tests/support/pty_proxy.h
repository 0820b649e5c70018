// A pseudo-terminal that stands between a client and another terminal device (for example
// tollemarcher-sim's), forwarding bytes both ways on a thread of its own. A hook sees the
// bytes on their way to the client, with their offset in that stream, and may change them:
// the line between the tower and the host, spoilt on purpose.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tolle::testing {

class PtyProxy {
 public:
  using Hook = std::function<void(std::vector<uint8_t>& bytes, uint64_t offset)>;

  PtyProxy(const std::string& device, Hook toClient) : toClient_(std::move(toClient)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name == nullptr) return;
    path_ = name;
    // Our own hold on the client side keeps its settings while clients come and go.
    keep_ = Raw(open(name, O_RDWR | O_NOCTTY));
    far_ = Raw(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (keep_ < 0 || far_ < 0) {
      path_.clear();
      return;
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~PtyProxy() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {far_, keep_, master_}) {
      if (fd >= 0) close(fd);
    }
  }
  PtyProxy(const PtyProxy&) = delete;
  PtyProxy& operator=(const PtyProxy&) = delete;

  // The client's device ("" when the proxy could not be set up).
  const std::string& Device() const { return path_; }

 private:
  static int Raw(int fd) {
    termios t{};
    if (fd >= 0 && tcgetattr(fd, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
  }

  static void WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
      if (n <= 0) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 10);
        continue;
      }
      at += static_cast<size_t>(n);
    }
  }

  void Run() {
    std::vector<uint8_t> buffer(4096);
    while (!stop_) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {far_, POLLIN, 0}};
      if (poll(fds, 2, 10) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const ssize_t n = read(master_, buffer.data(), buffer.size());
        if (n > 0) WriteAll(far_, {buffer.begin(), buffer.begin() + n});
      }
      if (fds[1].revents & POLLIN) {
        const ssize_t n = read(far_, buffer.data(), buffer.size());
        if (n > 0) {
          std::vector<uint8_t> bytes(buffer.begin(), buffer.begin() + n);
          const uint64_t offset = toClientOffset_;
          toClientOffset_ += bytes.size();
          if (toClient_) toClient_(bytes, offset);
          WriteAll(master_, bytes);
        }
      }
    }
  }

  Hook toClient_;
  int master_ = -1;
  int keep_ = -1;
  int far_ = -1;
  std::string path_;
  uint64_t toClientOffset_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tolle::testing
