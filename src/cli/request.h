// What the command line gives one subcommand of tollemarcher-cli, parsed by the subcommand
// table (subcommands.h). A subcommand reads only the fields its row names.
#pragma once

#include <string>
#include <vector>

namespace tolle::cli {

// --port and --brick as given (empty: the station's settings apply).
struct LinkArgs {
  std::string port;   // COM1..COM4, a device path or "sim"
  std::string brick;  // "rcx" or "cm"
};

struct Request {
  LinkArgs link;
  std::string file;                  // FILE: a program or firmware file
  std::string line;                  // LINE: one command line
  int source = 0;                    // SOURCE of a poll
  int number = 0;                    // NUMBER of a poll
  bool csv = false;                  // --csv
  std::vector<std::string> devices;  // DEVICE...
};

}  // namespace tolle::cli
