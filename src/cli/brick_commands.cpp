/*
 * Runs the brick subcommands of the command-line tool, each on a BrickSession that reads the
 * station settings and link arguments and opens the link. Every command follows the same order:
 * build the session, return if it is not Ready, Connect or start the work, then print the result
 * to standard output and return an exit status. Failures go through session.Fail, which flushes
 * the screen, writes one line to standard error and returns kExitLineFailed; problems with the
 * file or the typed line return kExitUsage before any session is built. Datalog and memory map
 * reads are assembled from several link answers.
 */
#include "cli/brick_commands.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "cli/brick_session.h"
#include "cli/read_program.h"
#include "language/driver.h"
#include "shared/mem_map_layout.h"
#include "shared/numbers.h"
#include "station/download_summary.h"

namespace tolle::cli {
namespace {

// Texts the brick subcommands print.
constexpr std::string_view kSuccess = "Success";
constexpr std::string_view kFailure = "Failure";
constexpr std::string_view kNoCyberMasterDatalog =
    "This command is not available for the Cybermaster system!";
constexpr std::string_view kNoCyberMasterFirmware =
    "This command is not valid for the Cybermaster system!";

}  // namespace

// ---- download, send ---------------------------------------------------------------------------

int RunDownloadCommand(const Request& request, CliContext& context) {
  // The file is read and checked before any session exists, so a bad path costs no link setup.
  const std::string& file = request.file;
  std::string reason;
  auto text = ReadProgram(file, reason);
  if (!text) {
    context.err << "tollemarcher-cli: " << reason << '\n';
    return kExitUsage;
  }
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  session.SayWhereItRuns();
  const auto started = std::chrono::steady_clock::now();
  const DownloadOutcome outcome =
      RunDownload(session.language(), std::move(*text), ProgramFolder(file));
  session.screen().Flush();
  // A brick that never answered is reported as not located, together with the link's last error.
  if (!outcome.brickAnswered) return session.Fail(session.CannotLocate());
  if (!outcome.allLinesValid) {
    // If validation failed before sending started, nothing reached the brick; otherwise the
    // download broke off mid-way and the link's last error is added.
    if (!outcome.sendingStarted) return session.Fail("the program has errors; nothing was sent");
    const std::string cause = session.link().LastError();
    return session.Fail("the download stopped at a line that failed" +
                        (cause.empty() ? "" : ": " + cause));
  }
  // The byte count in the summary comes from the bodies the link assembled during this download.
  const size_t bytes = station::ProgramBytes(session.link().TakeAssembledBodies());
  context.out << station::DownloadSummary(std::filesystem::path(file).filename().string(),
                                          session.Place().Describe(), session.Kind(), bytes,
                                          std::chrono::steady_clock::now() - started)
              << '\n';
  return kExitOk;
}

namespace {

// The debug console's treatment of a typed line: leading blanks off, and a "<" found from the
// second character on cuts the line when it stands at position 5 or later.
std::string ConsoleLine(std::string line) {
  // Example: "  poll 9 0<x" becomes "poll 9 0<x"; its '<' is at index 8, so the line is cut to
  // "poll 9 0". In "a<b" the '<' is at index 1 and the line is kept.
  StripLeadingBlanks(line);
  const size_t cut = line.size() > 1 ? line.find('<', 1) : std::string::npos;
  if (cut != std::string::npos && cut >= 4) line.erase(cut);
  return line;
}

}  // namespace

int RunSendCommand(const Request& request, CliContext& context) {
  const std::string line = ConsoleLine(request.line);
  if (line.empty()) {
    context.err << "tollemarcher-cli: No command entered!\n";
    return kExitUsage;
  }
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  Globals& g = session.g();
  // The debug and send flags go on before Connect. The console flag is set only around DoCommand,
  // and all three are cleared afterwards.
  g.gbDebugMode = true;
  g.gbSendToBrick = true;
  if (!session.Connect()) return kExitLineFailed;
  g.gbDebugConsole = true;
  const bool ok = session.language().DoCommand(line);
  g.gbDebugConsole = g.gbDebugMode = g.gbSendToBrick = false;
  session.screen().Flush();
  context.out << (ok ? kSuccess : kFailure) << '\n';
  return ok ? kExitOk : kExitLineFailed;
}

// ---- queries ---------------------------------------------------------------------------------

int RunPollCommand(const Request& request, CliContext& context) {
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  if (!session.Connect()) return kExitLineFailed;
  // The source and number are narrowed to 16 bits for the poll request.
  const auto value = session.link().Poll(static_cast<int16_t>(request.source),
                                         static_cast<int16_t>(request.number));
  if (!value) return session.Fail("poll failed: " + session.link().LastError());
  context.out << *value << '\n';
  return kExitOk;
}

int RunDatalogCommand(const Request& request, CliContext& context) {
  const bool csv = request.csv;
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  if (!session.IsRcx()) return session.Fail(std::string(kNoCyberMasterDatalog));
  if (!session.Connect()) return kExitLineFailed;
  link::RcxLink& link = session.link();
  // A first request for one entry gets the total, which is read from that entry's value.
  const auto head = link.UploadDatalog(0, 1);
  if (!head || head->empty()) return session.Fail("Error retrieving datalog.");
  std::vector<DatalogEntry> entries;
  int from = 0;
  int remaining = (*head)[0].value;
  while (remaining > 0) {
    // The rest is fetched in pieces of at most 50: a total of 120 gives requests at 0, 50 and 100
    // of sizes 50, 50 and 20.
    const int size = std::min(remaining, 50);
    const auto piece = link.UploadDatalog(static_cast<int16_t>(from), static_cast<int16_t>(size));
    if (!piece) return session.Fail("Error retrieving datalog.");
    entries.insert(entries.end(), piece->begin(), piece->end());
    remaining -= size;
    from += size;
  }
  if (csv) context.out << "item,type,number,value\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const DatalogEntry& e = entries[i];
    if (csv) {
      // The item number is the entry's position in the assembled list, counting from 0.
      context.out << i << ',' << e.type << ',' << e.number << ',' << e.value << '\n';
    } else {
      context.out << "Item: " << i << "  Type: " << e.type << "  No. " << e.number
                  << "  Value: " << e.value << '\n';
    }
  }
  return kExitOk;
}

namespace {

void PrintRange(std::ostream& out, std::string_view label, const std::vector<int16_t>& map,
                size_t first, size_t count) {
  out << label;
  for (size_t k = first; k < first + count; ++k) {
    // Indices for which MemMapFigure returns nothing are skipped, so a line may end up with only
    // its label.
    if (const auto figure = MemMapFigure(map, k)) out << ' ' << *figure;
  }
  out << '\n';
}

void PrintOne(std::ostream& out, std::string_view label, const std::vector<int16_t>& map,
              std::optional<size_t> k) {
  if (!k) return;
  // Nothing is printed when the layout has no index for this entry or its figure is missing.
  if (const auto figure = MemMapFigure(map, *k)) out << label << ' ' << *figure << '\n';
}

}  // namespace

int RunMemMapCommand(const Request& request, CliContext& context) {
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  if (!session.Connect()) return kExitLineFailed;
  const auto map = session.link().MemMap();
  // A missing or empty map, or one whose first value is 0, counts as a failed read; otherwise that
  // first value is printed as the error code.
  if (!map || map->empty() || map->front() == 0) {
    const std::string cause = session.link().LastError();
    return session.Fail("the memory map could not be read" + (cause.empty() ? "" : ": " + cause));
  }
  std::ostream& out = context.out;
  out << "ErrorCode: " << map->front() << '\n';
  const MemMapLayout& layout =
      MemMapLayoutFor(session.IsRcx() ? BrickKind::kRcx : BrickKind::kCyberMaster);
  if (session.IsRcx()) {
    // When IsRcx() is true, the sub and job areas are split into slots of perSlot entries each;
    // for instance, a count of 40 with 8 per slot prints five lines, the second covering first + 8
    // through first + 15.
    const size_t slots = layout.subs.count / layout.subs.perSlot;
    for (size_t slot = 0; slot < slots; ++slot) {
      PrintRange(out, "Sub program " + std::to_string(slot) + ":", *map,
                 layout.subs.first + layout.subs.perSlot * slot, layout.subs.perSlot);
    }
    for (size_t slot = 0; slot < slots; ++slot) {
      PrintRange(out, "Job program " + std::to_string(slot) + ":", *map,
                 layout.jobs.first + layout.jobs.perSlot * slot, layout.jobs.perSlot);
    }
  } else {
    // For the other brick kind, each area is printed as a single line.
    PrintRange(out, "Sub:", *map, layout.subs.first, layout.subs.count);
    PrintRange(out, "Job:", *map, layout.jobs.first, layout.jobs.count);
  }
  PrintOne(out, "Log:", *map, layout.log);
  PrintOne(out, "CurrentLog:", *map, layout.currentLog);
  PrintOne(out, "MemUsed:", *map, layout.memUsed);
  PrintOne(out, "MemTop:", *map, layout.memTop);
  return kExitOk;
}

int RunBatteryCommand(const Request& request, CliContext& context) {
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  if (!session.Connect()) return kExitLineFailed;
  const auto level = session.link().PBBattery();
  // A missing answer and a reading of 0 are both treated as failure to reach the brick.
  if (!level || *level == 0) {
    return session.Fail("Brick could not be communicated with to check battery status.");
  }
  // The brick sends an unsigned 16-bit number of millivolts.
  context.out << static_cast<uint16_t>(*level) << " mV\n";
  return kExitOk;
}

int RunVersionCommand(const Request& request, CliContext& context) {
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  if (!session.Connect()) return kExitLineFailed;
  const auto version = session.link().FirmwareVersion();
  if (!version || version->empty()) return session.Fail("Current version could not be determined.");
  context.out << *version << '\n';
  return kExitOk;
}

int RunStatsCommand(const Request& request, CliContext& context) {
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  // The statistics are printed even when Connect fails; only the exit status reflects it.
  const bool alive = session.Connect();
  const auto print = [&](std::string_view title, const RetransmitStats& stats) {
    context.out << title << '\n';
    // Row labels follow the order of the statistics rows: immediate messages first, downloads
    // second.
    const char* rows[] = {"immediate", "download "};
    for (size_t r = 0; r < stats.size(); ++r) {
      context.out << rows[r];
      for (int32_t n : stats[r]) context.out << ' ' << n;
      context.out << '\n';
    }
  };
  // Columns: messages answered after 0..10 retries, then messages that failed.
  print("short term (retries 0..10, failed):", *session.link().GetShortTermRetransStatistics());
  print("long term (retries 0..10, failed):", *session.link().GetLongTermRetransmitStatistics());
  return alive ? kExitOk : kExitLineFailed;
}

int RunFirmwareCommand(const Request& request, CliContext& context) {
  const std::string& file = request.file;
  // The file check comes before the session, so a missing file gives a usage error.
  if (!std::filesystem::is_regular_file(file)) {
    context.err << "tollemarcher-cli: cannot read " << file << '\n';
    return kExitUsage;
  }
  BrickSession session(request.link, context);
  if (!session.Ready()) return kExitLineFailed;
  // When IsRcx() is false, the command fails without connecting.
  if (!session.IsRcx()) return session.Fail(std::string(kNoCyberMasterFirmware));
  if (!session.Connect()) return kExitLineFailed;
  session.screen().ShowProgress("Download firmware...");
  const bool ok = session.link().DownloadFirmware(file);
  // The progress display is closed before any failure is reported, so the error line does not mix
  // with the bar.
  session.screen().CloseProgress();
  if (!ok) return session.Fail("Firmware could not be downloaded: " + session.link().LastError());
  const std::string answer = session.link().UnlockFirmware("Yue dwj wwa, pduh J wbeqr?");
  // An empty answer from the unlock is reported as a failure; otherwise the answer is printed.
  if (answer.empty()) return session.Fail("Firmware could not be unlocked.");
  context.out << answer << '\n';
  return kExitOk;
}

}  // namespace tolle::cli
