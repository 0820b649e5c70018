// tollemarcher-sim: serves the simulated brick on a pseudo-terminal, so the station's serial
// link and other tools for the same bricks can talk to it as to a tower with a brick.
//
//   tollemarcher-sim --pty [--cm] [--echo] [--realistic] [--no-firmware] [--dump-on-exit]
//                    [--trace] [--state FILE] [--speed N|max]
//
// With --state the brick keeps its memory across runs: it starts with what FILE holds for its
// kind and writes it back there when the session ends (a file that does not read is set aside).
// Prints the device path on the first line of standard output. Reads inspection commands on
// standard input ("help" lists them) and prints their answers. Ends on SIGINT or SIGTERM (or
// the "quit" command).
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "brick/sim/brick_memory.h"
#include "brick/sim/pty_server.h"
#include "shared/atomic_file.h"

namespace {

struct Options {
  bool pty = false;
  std::filesystem::path state;
  tolle::sim::PtyServerOptions server;
};

constexpr std::string_view kUsage =
    "usage: tollemarcher-sim --pty [--cm] [--echo] [--realistic] [--no-firmware] "
    "[--dump-on-exit] [--trace]\n"
    "                        [--state FILE] [--speed N|max]\n"
    "  --pty           serve the simulated brick on a pseudo-terminal (prints its path)\n"
    "  --cm            a CyberMaster instead of an RCX\n"
    "  --echo          repeat every received byte, as the serial IR tower does\n"
    "  --realistic     replies take the time of a 2400-baud tower\n"
    "  --no-firmware   a brick with only its ROM (ready for a firmware download)\n"
    "  --dump-on-exit  print the brick's state when ending\n"
    "  --trace         print every byte received and sent on standard error, as lines\n"
    "                  \"MILLISECONDS in|out HEX...\" timed from the start\n"
    "  --state FILE    keep the brick's memory in FILE: restored at start, saved at the end\n"
    "  --speed N|max   run the brick's clock N times real time (1 to 1000), or as fast as\n"
    "                  the computer allows\n";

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
    else if (arg == "--state" && i + 1 < argc)
      options.state = argv[++i];
    else if (arg == "--speed" && i + 1 < argc) {
      const auto speed = tolle::sim::ParseSpeed(argv[++i]);
      if (!speed) return false;
      options.server.speed = *speed;
    } else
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
  std::vector<tolle::sim::BrickMemory> kept;
  if (!options.state.empty()) {
    tolle::sim::StateFileRead read = tolle::sim::ReadStateFile(options.state);
    if (!read.message.empty()) std::fprintf(stderr, "tollemarcher-sim: %s\n", read.message.c_str());
    // Memories of the other kind stay in the file.
    for (tolle::sim::BrickMemory& memory : read.bricks) {
      if (memory.kind == options.server.brick.kind) {
        options.server.memory = std::move(memory);
      } else {
        kept.push_back(std::move(memory));
      }
    }
    options.server.atEnd = [&](const tolle::sim::SimBrick& brick) {
      kept.push_back(brick.Memory());
      std::string why;
      if (!tolle::WriteFileAtomically(options.state, tolle::sim::FormatBrickMemories(kept), &why)) {
        std::fprintf(stderr, "tollemarcher-sim: the brick's memory could not be saved in %s: %s\n",
                     options.state.c_str(), why.c_str());
      }
    };
  }
  return tolle::sim::ServeOnPty(options.server);
}
