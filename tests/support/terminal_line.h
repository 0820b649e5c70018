// The terminal settings of a device as another program sees them, for tests that check what
// a client leaves behind on a port.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace tolle::testing {

// The settings, read through a descriptor of our own (all zero when the device cannot be read).
inline termios LineOf(const std::string& device) {
  termios t{};
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    tcgetattr(fd, &t);
    close(fd);
  }
  return t;
}

// Sets the settings through a descriptor of our own; false when that failed.
inline bool SetLine(const std::string& device, const termios& t) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool ok = tcsetattr(fd, TCSANOW, &t) == 0;
  close(fd);
  return ok;
}

inline bool SameLine(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace tolle::testing
