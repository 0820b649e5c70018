#include "brick/serial/line_settings.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace tolle::serial {
namespace {

using link::TransportError;

// The lines a signal handler must put back. A signal handler can only reach state of the
// process, so this is the one table of its kind: a slot is published by storing its
// descriptor last, and withdrawn by clearing the descriptor first.
struct TakenLine {
  std::atomic<int> fd{-1};
  termios found{};
};
constexpr int kFree = -1;
constexpr int kFilling = -2;
std::array<TakenLine, 8> takenLines;
static_assert(std::atomic<int>::is_always_lock_free);

int Publish(int fd, const termios& found) {
  for (size_t i = 0; i < takenLines.size(); ++i) {
    int expected = kFree;
    if (!takenLines[i].fd.compare_exchange_strong(expected, kFilling)) continue;
    takenLines[i].found = found;
    takenLines[i].fd.store(fd);
    return static_cast<int>(i);
  }
  return -1;  // more lines than slots: this one is only restored by Release
}

void Withdraw(int slot) {
  if (slot >= 0) takenLines[static_cast<size_t>(slot)].fd.store(kFree);
}

TransportError OpenErrorKind(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return TransportError::kNotFound;
    case EACCES:
    case EPERM:
      return TransportError::kNoAccess;
    case EBUSY:
      return TransportError::kBusy;
    default:
      return TransportError::kIo;
  }
}

// 8 data bits, receiver on, modem lines ignored, and nothing else: no parity, no flow control,
// no echo, no line editing, no translation. The tower's own settings are then made through
// QSerialPort, which checks each one from this neutral start.
termios PlainRaw() {
  termios plain{};
  plain.c_cflag = CS8 | CREAD | CLOCAL;
  cfsetispeed(&plain, B2400);
  cfsetospeed(&plain, B2400);
  plain.c_cc[VMIN] = 0;
  plain.c_cc[VTIME] = 0;
  return plain;
}

void RestoreAndReraise(int signal) {
  RestoreTakenLines();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);
}

}  // namespace

bool LineSettings::Take(const std::string& device, TransportError& kind, std::string& error) {
  Release();
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int why = errno;
    kind = OpenErrorKind(why);
    error = device + ": " + std::strerror(why);
    return false;
  }
  if (tcgetattr(fd, &found_) != 0) {
    const int why = errno;
    ::close(fd);
    kind = TransportError::kSetupFailed;
    error = device + ": " + std::strerror(why);
    return false;
  }
  fd_ = fd;
  return true;
}

bool LineSettings::MakePlain(std::string& error) {
  if (fd_ < 0) return false;
  if (slot_ < 0) slot_ = Publish(fd_, found_);
  changed_ = true;
  const termios plain = PlainRaw();
  if (tcsetattr(fd_, TCSANOW, &plain) == 0) return true;
  error = std::strerror(errno);
  return false;
}

void LineSettings::Release() {
  if (fd_ < 0) return;
  Withdraw(slot_);
  slot_ = -1;
  if (changed_) tcsetattr(fd_, TCSANOW, &found_);
  changed_ = false;
  ::close(fd_);
  fd_ = -1;
}

void RestoreTakenLines() {
  for (TakenLine& line : takenLines) {
    const int fd = line.fd.load();
    if (fd >= 0) tcsetattr(fd, TCSANOW, &line.found);
  }
}

void RestoreLinesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a second signal waits until the first has ended the process.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace tolle::serial
