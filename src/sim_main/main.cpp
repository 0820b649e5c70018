// tollemarcher-sim: serves the simulated brick on a pseudo-terminal, so the station's serial
// link and other tools for the same bricks can talk to it as to a tower with a brick.
//
//   tollemarcher-sim --pty [--cm] [--echo] [--realistic] [--no-firmware] [--dump-on-exit]
//                    [--trace]
//
// Prints the device path on the first line of standard output. Reads inspection commands on
// standard input ("help" lists them) and prints their answers. Ends on SIGINT or SIGTERM (or
// the "quit" command).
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
#include <string_view>
#include <vector>

#include "brick/protocol/disassembler.h"
#include "brick/sim/inspect.h"
#include "brick/sim/real_time.h"
#include "brick/sim/sim_brick.h"

namespace {

struct Options {
  bool pty = false;
  bool echo = false;
  bool dumpOnExit = false;
  bool trace = false;
  tolle::sim::SimOptions sim;
};

constexpr std::string_view kUsage =
    "usage: tollemarcher-sim --pty [--cm] [--echo] [--realistic] [--no-firmware] "
    "[--dump-on-exit] [--trace]\n"
    "  --pty           serve the simulated brick on a pseudo-terminal (prints its path)\n"
    "  --cm            a CyberMaster instead of an RCX\n"
    "  --echo          repeat every received byte, as the serial IR tower does\n"
    "  --realistic     replies take the time of a 2400-baud tower\n"
    "  --no-firmware   a brick with only its ROM (ready for a firmware download)\n"
    "  --dump-on-exit  print the brick's state when ending\n"
    "  --trace         print every byte received and sent on standard error, as lines\n"
    "                  \"MILLISECONDS in|out HEX...\" timed from the start\n";

bool ParseArgs(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pty")
      options.pty = true;
    else if (arg == "--cm")
      options.sim.kind = tolle::sim::BrickKind::kCyberMaster;
    else if (arg == "--echo")
      options.echo = true;
    else if (arg == "--realistic")
      options.sim.timingRealism = true;
    else if (arg == "--no-firmware")
      options.sim.firmwarePresent = false;
    else if (arg == "--dump-on-exit")
      options.dumpOnExit = true;
    else if (arg == "--trace")
      options.trace = true;
    else
      return false;
  }
  return options.pty;
}

void WriteAll(int fd, const uint8_t* data, size_t size) {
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
    if (!on_ || size == 0) return;
    const std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - start_;
    const std::string line = tolle::protocol::HexBytes({data, size});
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
    cfmakeraw(&t);
    tcsetattr(pty.keepOpen, TCSANOW, &t);
  }
  fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  return true;
}

int Serve(const Options& options) {
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGTERM);
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  const int signals = signalfd(-1, &mask, SFD_CLOEXEC);

  Pty pty;
  std::string error;
  if (!OpenPty(pty, error)) {
    std::fprintf(stderr, "tollemarcher-sim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", pty.path.c_str());
  std::fflush(stdout);

  tolle::sim::SimBrick brick(options.sim);
  tolle::sim::RealTimeDriver clock(brick);
  std::string input;
  bool stdinOpen = true;
  bool running = true;
  uint8_t buffer[4096];
  Trace trace(options.trace);

  while (running) {
    pollfd fds[3] = {{pty.master, POLLIN, 0}, {signals, POLLIN, 0}, {0, POLLIN, 0}};
    const int timeout = brick.HasPendingOutput() ? 1 : brick.Tasks().RunningCount() > 0 ? 5 : 50;
    const int ready = poll(fds, stdinOpen ? 3 : 2, timeout);
    clock.Sync();
    if (ready < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) break;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(pty.master, buffer, sizeof buffer);
      if (n > 0) {
        trace.Bytes("in", buffer, static_cast<size_t>(n));
        if (options.echo) WriteAll(pty.master, buffer, static_cast<size_t>(n));
        brick.Receive({buffer, static_cast<size_t>(n)});
      }
    }
    const auto out = brick.TakeOutput();
    if (!out.empty()) {
      WriteAll(pty.master, out.data(), out.size());
      trace.Bytes("out", out.data(), out.size());
    }
    if (stdinOpen && (fds[2].revents & (POLLIN | POLLHUP))) {
      const ssize_t n = read(0, buffer, sizeof buffer);
      if (n <= 0) {
        stdinOpen = false;
      } else {
        input.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
        size_t end;
        while ((end = input.find('\n')) != std::string::npos) {
          const std::string line = input.substr(0, end);
          input.erase(0, end + 1);
          if (line == "quit" || line == "exit") {
            running = false;
            break;
          }
          std::fputs(tolle::sim::Inspect(brick, line).c_str(), stdout);
          std::fflush(stdout);
        }
      }
    }
  }
  if (options.dumpOnExit) std::fputs(tolle::sim::Inspect(brick, "dump").c_str(), stdout);
  std::fflush(stdout);
  close(pty.keepOpen);
  close(pty.master);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  return Serve(options);
}
