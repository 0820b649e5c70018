// tollemarcher-sim: serves the simulated brick on a pseudo-terminal, so the station's serial
// link and other tools for the same bricks can talk to it as to a tower with a brick.
//
//   tollemarcher-sim --pty [--cm] [--echo] [--realistic] [--no-firmware] [--dump-on-exit]
//                    [--trace]
//
// Prints the device path on the first line of standard output. Reads inspection commands on
// standard input ("help" lists them) and prints their answers. Ends on SIGINT or SIGTERM (or
// the "quit" command).
#include <cstdio>
#include <string_view>

#include "brick/sim/pty_server.h"

namespace {

struct Options {
  bool pty = false;
  tolle::sim::PtyServerOptions server;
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
      options.server.brick.kind = tolle::sim::BrickKind::kCyberMaster;
    else if (arg == "--echo")
      options.server.echo = true;
    else if (arg == "--realistic")
      options.server.brick.timingRealism = true;
    else if (arg == "--no-firmware")
      options.server.brick.firmwarePresent = false;
    else if (arg == "--dump-on-exit")
      options.server.dumpOnExit = true;
    else if (arg == "--trace")
      options.server.trace = true;
    else
      return false;
  }
  return options.pty;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  return tolle::sim::ServeOnPty(options.server);
}
