/*
 * Builds the status line after a download. ProgramBytes totals the sizes of the last-sent body for
 * each kind and number. DownloadStatus checks the outcome flags and formats the line through
 * DownloadSummary, with the port and brick kind taken from the settings.
 */
#include "station/download_summary.h"

#include <cstdio>
#include <map>
#include <utility>

namespace tolle::station {

size_t ProgramBytes(const std::vector<link::RcxLink::SentBody>& bodies) {
  std::map<std::pair<protocol::Assembler::BodyKind, int16_t>, size_t> kept;
  // A later body overwrites an earlier one with the same key. For example, task 0 sent with 40
  // bytes and then 60, plus sub 1 with 20 bytes, totals 80.
  for (const auto& body : bodies) kept[{body.kind, body.number}] = body.code.size();
  size_t bytes = 0;
  for (const auto& [body, size] : kept) bytes += size;
  return bytes;
}

std::string DownloadSummary(std::string_view program, std::string_view where, BrickKind kind,
                            size_t bytes, std::chrono::duration<double> took) {
  char seconds[32];
  // Seconds are rounded to one decimal, so 2.06 s prints as "2.1".
  std::snprintf(seconds, sizeof seconds, "%.1f", took.count());
  std::string line = "Downloaded";
  if (!program.empty()) line.append(" ").append(program);
  line.append(" to ").append(where).append(" (").append(BrickKindTitle(kind)).append("): ");
  line.append(std::to_string(bytes)).append(" bytes in ").append(seconds).append(" s");
  return line;
}

std::optional<std::string> DownloadStatus(const DownloadOutcome& outcome,
                                          const StationSettings& settings, size_t bytes,
                                          std::chrono::duration<double> took) {
  // All three outcome flags must hold. Any stop before the whole program was sent yields no line.
  if (!outcome.brickAnswered || !outcome.sendingStarted || !outcome.allLinesValid) {
    return std::nullopt;
  }
  // giComPort counts from 0, so 0 is named "COM1".
  const std::string port = "COM" + std::to_string(settings.giComPort + 1);
  return DownloadSummary("", port, BrickKindOf(settings.giBrickType), bytes, took);
}

}  // namespace tolle::station
