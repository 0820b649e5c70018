/*
 * Serves one simulated brick on a pseudo-terminal. ServeOnPty turns SIGINT and SIGTERM into a
 * signal descriptor, opens the pty, prints the device path on stdout, then runs a Session until a
 * signal or a quit command. Each loop iteration polls the master, the signal descriptor and
 * standard input, and syncs the real-time clock. It then hands received bytes to the brick, writes
 * any output the brick has produced, and answers console lines through Inspect. The poll timeout
 * shrinks when output is pending or tasks run, so the clock is synced more often then.
 */
#include "brick/sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "brick/protocol/disassembler.h"
#include "brick/sim/inspect.h"
#include "brick/sim/real_time.h"
#include "brick/sim/sim_brick.h"

namespace tolle::sim {
namespace {

void WriteAll(int fd, const uint8_t* data, size_t size) {
  // Interrupted writes retry. A full non-blocking master waits up to 100 ms for room and tries
  // again. Any other error, or a zero-byte write, drops the rest.
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// One line of the byte trace: the time since the start, the direction and the bytes.
class Trace {
 public:
  explicit Trace(bool on) : on_(on) {}
  void Bytes(const char* direction, const uint8_t* data, size_t size) {
    // Times are measured from the Trace's construction, which happens when the Session is built.
    if (!on_ || size == 0) return;
    const std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - start_;
    const std::string line = protocol::HexBytes({data, size});
    std::fprintf(stderr, "%.3f %s %s\n", since.count(), direction, line.c_str());
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The pseudo-terminal: master side for us, slave side kept open so that a client closing the
// device does not end the session (the master then reads EIO until someone opens it again).
struct Pty {
  int master = -1;
  int keepOpen = -1;
  std::string path;
};

bool OpenPty(Pty& pty, std::string& error) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of this process; the
  // slave is opened the same way below.
  pty.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ptsname(pty.master);
  if (name == nullptr) {
    error = "cannot name the pseudo-terminal";
    return false;
  }
  pty.path = name;
  pty.keepOpen = open(name, O_RDWR | O_NOCTTY);
  if (pty.keepOpen < 0) {
    error = std::string("cannot open ") + name + ": " + std::strerror(errno);
    return false;
  }
  termios t{};
  if (tcgetattr(pty.keepOpen, &t) == 0) {
    // Raw mode makes bytes pass unchanged, without line buffering, echo or character translation,
    // which a binary protocol needs.
    cfmakeraw(&t);
    tcsetattr(pty.keepOpen, TCSANOW, &t);
  }
  // The master is non-blocking, so reads and writes return at once; WriteAll waits itself when the
  // device is full.
  fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  return true;
}

// A signal descriptor for SIGINT and SIGTERM, which then no longer end the process at once.
int EndSignals() {
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGTERM);
  // The signals must be blocked for signalfd to deliver them as readable events instead of running
  // their default action.
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  return signalfd(-1, &mask, SFD_CLOEXEC);
}

// One served brick: bytes between the device and the brick, commands from standard input.
class Session {
 public:
  Session(const PtyServerOptions& options, const Pty& pty)
      : options_(options), pty_(pty), brick_(options.brick), clock_(brick_), trace_(options.trace) {
    if (options.memory && !brick_.RestoreMemory(*options.memory)) {
      std::fputs("tollemarcher-sim: the saved memory does not fit in the brick; it starts empty\n",
                 stderr);
    }
    clock_.SetSpeed(options.speed);
  }

  // Runs until a signal on `signals` or a "quit" command.
  void Run(int signals) {
    while (running_) {
      pollfd fds[3] = {{pty_.master, POLLIN, 0}, {signals, POLLIN, 0}, {0, POLLIN, 0}};
      // The timeout is 1 ms with output waiting, 5 ms with tasks running, and otherwise 50 ms.
      const int timeout = brick_.HasPendingOutput()           ? 1
                          : brick_.Tasks().RunningCount() > 0 ? 5
                                                              : 50;
      // Standard input is the last entry, so once it closes a count of 2 leaves it out of the
      // poll.
      const int ready = poll(fds, stdinOpen_ ? 3 : 2, timeout);
      clock_.Sync();
      // A poll error other than an interrupt, or any pending end signal, ends the loop; the signal
      // itself is never read.
      if ((ready < 0 && errno != EINTR) || (fds[1].revents & POLLIN)) break;
      if (fds[0].revents & POLLIN) ReceiveFromDevice();
      // Output is sent on every iteration, timeouts included, because running tasks can produce
      // bytes without any input arriving.
      SendToDevice();
      if (stdinOpen_ && (fds[2].revents & (POLLIN | POLLHUP))) ReadCommands();
    }
    if (options_.dumpOnExit) std::fputs(Inspect(brick_, "dump").c_str(), stdout);
    if (options_.atEnd) options_.atEnd(brick_);
    std::fflush(stdout);
  }

 private:
  void ReceiveFromDevice() {
    const ssize_t n = read(pty_.master, buffer_, sizeof buffer_);
    // Read errors are ignored, including the EIO the master reports while no client has the device
    // open.
    if (n <= 0) return;
    const auto size = static_cast<size_t>(n);
    trace_.Bytes("in", buffer_, size);
    // With echo on, the bytes go back to the device before the brick sees them.
    if (options_.echo) WriteAll(pty_.master, buffer_, size);
    brick_.Receive({buffer_, size});
  }

  void SendToDevice() {
    const auto out = brick_.TakeOutput();
    if (out.empty()) return;
    WriteAll(pty_.master, out.data(), out.size());
    trace_.Bytes("out", out.data(), out.size());
  }

  void ReadCommands() {
    const ssize_t n = read(0, buffer_, sizeof buffer_);
    if (n <= 0) {
      // End of file or a read error stops reading commands for the rest of the session; the device
      // keeps being served.
      stdinOpen_ = false;
      return;
    }
    input_.append(reinterpret_cast<const char*>(buffer_), static_cast<size_t>(n));
    size_t end;
    // An unfinished line stays in input_ until its newline arrives. After a quit, the remaining
    // lines are left unprocessed.
    while (running_ && (end = input_.find('\n')) != std::string::npos) {
      const std::string line = input_.substr(0, end);
      input_.erase(0, end + 1);
      if (line == "quit" || line == "exit") {
        running_ = false;
      } else {
        std::fputs(Inspect(brick_, line).c_str(), stdout);
        std::fflush(stdout);
      }
    }
  }

  const PtyServerOptions& options_;
  const Pty& pty_;
  SimBrick brick_;
  RealTimeDriver clock_;
  Trace trace_;
  std::string input_;
  bool stdinOpen_ = true;
  bool running_ = true;
  // One buffer serves both device and console reads, each consumed before the next read.
  uint8_t buffer_[4096];
};

}  // namespace

int ServeOnPty(const PtyServerOptions& options) {
  const int signals = EndSignals();
  Pty pty;
  std::string error;
  if (!OpenPty(pty, error)) {
    std::fprintf(stderr, "tollemarcher-sim: %s\n", error.c_str());
    return 1;
  }
  // The device path is the first line on stdout, so a client can read it to find the device.
  std::printf("%s\n", pty.path.c_str());
  std::fflush(stdout);
  // The temporary Session is destroyed here, before the descriptors it refers to are closed.
  Session(options, pty).Run(signals);
  close(pty.keepOpen);
  close(pty.master);
  return 0;
}

}  // namespace tolle::sim
