/*
 * Drives the USB tower's character device with nonblocking POSIX calls. Open maps open() failures
 * to transport reasons. Write sends in driver-sized chunks and waits with poll when the driver
 * pushes back, and Read returns the first chunk that arrives, or nothing once the deadline passes.
 * A hard read or write error closes the descriptor and reports kGone, so IsOpen turns false and
 * the caller must Open again; a write that merely times out fails with kIo and leaves the device
 * open.
 */
#include "brick/link/usb_tower_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace tolle::link {
namespace {

// The driver takes at most this many bytes per write.
constexpr size_t kMaxWrite = 480;
// A single write that makes no progress for this long counts as a failed device.
constexpr int kWriteTimeoutMs = 2000;

}  // namespace

// Any errno not listed here is reported as kIo.
TransportError OpenErrorKind(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return TransportError::kNotFound;
    case EBUSY:
      return TransportError::kBusy;
    case EACCES:
    case EPERM:
      return TransportError::kNoAccess;
    default:
      return TransportError::kIo;
  }
}

bool UsbTowerTransport::Open() {
  if (IsOpen()) return true;
  ClearError();
  // O_NONBLOCK keeps each read and write from blocking, so every wait is bounded by poll instead;
  // O_NOCTTY and O_CLOEXEC keep the device from becoming a controlling terminal or passing into
  // child processes.
  fd_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    return Fail(OpenErrorKind(error), device_ + ": " + std::strerror(error));
  }
  return true;
}

void UsbTowerTransport::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool UsbTowerTransport::Write(std::span<const uint8_t> bytes) {
  if (!IsOpen()) return Fail(TransportError::kGone, device_ + " is not open");
  while (!bytes.empty()) {
    const size_t size = std::min(bytes.size(), kMaxWrite);
    const ssize_t n = ::write(fd_, bytes.data(), size);
    // An interrupted write retries the same chunk.
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN or ETIMEDOUT means the driver is not ready yet: wait up to kWriteTimeoutMs for it to
    // accept more, then retry the chunk.
    if (n < 0 && (errno == EAGAIN || errno == ETIMEDOUT)) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, kWriteTimeoutMs) <= 0)
        return Fail(TransportError::kIo, "tower write timed out");
      continue;
    }
    // A write that returns 0 also lands here and closes the device.
    if (n <= 0) {
      const int error = errno;
      Close();
      return Fail(TransportError::kGone, device_ + ": " + std::strerror(error));
    }
    // Partial writes advance the span; for example 1000 bytes go out as 480, 480 and 40.
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

bool UsbTowerTransport::Read(std::vector<uint8_t>& out, int64_t timeoutMicros) {
  if (!IsOpen()) return Fail(TransportError::kGone, device_ + " is not open");
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(std::max<int64_t>(timeoutMicros, 0));
  while (true) {
    uint8_t buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      out.insert(out.end(), buffer, buffer + n);
      return true;
    }
    // EAGAIN, ETIMEDOUT and EINTR only mean nothing has arrived yet; a read of 0 bytes also falls
    // through to another wait.
    if (n < 0 && errno != EAGAIN && errno != ETIMEDOUT && errno != EINTR) {
      const int error = errno;
      Close();
      return Fail(TransportError::kGone, device_ + ": " + std::strerror(error));
    }
    // The cast truncates to whole milliseconds, so under 1 ms left counts as expired: 800 µs
    // remaining returns at once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    pollfd p{fd_, POLLIN, 0};
    // The driver may report readiness late; wake up at least every 10 ms to try again.
    ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 10)));
  }
}

void UsbTowerTransport::Discard() {
  if (!IsOpen()) return;
  uint8_t buffer[512];
  // With the descriptor nonblocking, this reads until the driver reports nothing left or an error,
  // dropping everything buffered.
  while (::read(fd_, buffer, sizeof buffer) > 0) {
  }
}

void UsbTowerTransport::Wait(int64_t micros) {
  if (micros > 0) std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

// Steady-clock time since its epoch: only differences between calls carry meaning.
int64_t UsbTowerTransport::NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace tolle::link
