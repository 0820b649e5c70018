// The station's settings as a subcommand's --port and --brick leave them. Only what the
// options leave open is read: RCX.CFG unless both are given, PORTS.CFG only when the port in
// effect is a COM name. A problem with what is read (a --config-dir that is no folder, a
// damaged file, a line of PORTS.CFG that cannot be read) ends the subcommand: it never runs
// on defaults that stand in for a mistake.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_context.h"
#include "cli/request.h"
#include "station/station.h"

namespace tolle::cli {

// Where the link goes.
struct LinkPlace {
  int comPort = 0;     // 1..4 when the port is a COM name (named or from RCX.CFG), else 0
  std::string device;  // what the port stands for ("sim", a tty, a USB tower)

  // "COM2 at /dev/ttyS0", or the device named on its own.
  std::string Describe() const;
};

// Reads what is needed into the station and applies the options; with needsPort false the
// port is left alone (PORTS.CFG is not read). Nothing after printing one line per problem on
// standard error.
std::optional<LinkPlace> ApplyLinkArgs(station::Station& station, const LinkArgs& args,
                                       bool needsPort, CliContext& context);

}  // namespace tolle::cli
