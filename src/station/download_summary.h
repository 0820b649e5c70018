// The one line that says what a successful download did: what went where, how many bytes of
// program the brick holds now, and how long it took:
//   "Downloaded prog.rcp to COM1 at sim (RCX): 312 bytes in 2.1 s"
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brick/link/rcx_link.h"
#include "language/driver.h"
#include "shared/brick_kind.h"
#include "shared/settings.h"

namespace tolle::station {

// The bytes of the task and subroutine bodies sent, each body counted once (the last of its
// kind and number, which is the one the brick keeps).
size_t ProgramBytes(const std::vector<link::RcxLink::SentBody>& bodies);

// program: the file's name ("" leaves it out); where: the port or device.
std::string DownloadSummary(std::string_view program, std::string_view where, BrickKind kind,
                            size_t bytes, std::chrono::duration<double> took);

// The main window's status line after a download from the editor: the summary, with the port
// as the COM list names it and the brick kind of the settings, when the whole program went to
// the brick ("Downloaded to COM1 (RCX): 312 bytes in 2.1 s"). Nothing when the download
// stopped earlier: its boxes and the results window have said why.
std::optional<std::string> DownloadStatus(const DownloadOutcome& outcome,
                                          const StationSettings& settings, size_t bytes,
                                          std::chrono::duration<double> took);

}  // namespace tolle::station
