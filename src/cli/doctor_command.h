// tollemarcher-cli doctor [DEVICE...]: the connection doctor (station/port_doctor.h) on every
// serial port and USB tower node of this computer and the devices the port map names, or on
// the devices given. One line per device, then one line of advice. Exit status 0 when a brick
// answered, 1 when none did, 2 for usage errors.
#pragma once

#include "cli/cli_context.h"
#include "cli/request.h"

namespace tolle::cli {

int RunDoctorCommand(const Request& request, CliContext& context);

}  // namespace tolle::cli
