#include "cli/brick_commands.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "brick/link/sim_transport.h"
#include "brick/protocol/disassembler.h"
#include "cli/brick_session.h"
#include "cli/read_program.h"
#include "language/driver.h"
#include "shared/numbers.h"

namespace tolle::cli {
namespace {

// Texts the brick subcommands print.
constexpr std::string_view kSuccess = "Success";
constexpr std::string_view kFailure = "Failure";
constexpr std::string_view kNoCyberMasterDatalog =
    "This command is not available for the Cybermaster system!";
constexpr std::string_view kNoCyberMasterFirmware =
    "This command is not valid for the Cybermaster system!";

std::filesystem::path FolderOf(const std::string& file) {
  std::error_code error;
  return std::filesystem::absolute(file, error).parent_path();
}

// ---- download, send, listing -----------------------------------------------------------------

int RunDownloadCommand(const LinkArgs& args, const std::string& file, CliContext& context) {
  std::string reason;
  auto text = ReadProgram(file, reason);
  if (!text) {
    context.err << "tollemarcher-cli: " << reason << '\n';
    return kExitUsage;
  }
  BrickSession session(args, context);
  const DownloadOutcome outcome = RunDownload(session.language(), std::move(*text), FolderOf(file));
  session.screen().Flush();
  if (!outcome.brickAnswered) {
    const std::string why = session.link().LastError();
    return session.Fail("brick cannot be located on " + session.Device() +
                        (why.empty() ? "" : " (" + why + ")"));
  }
  if (!outcome.allLinesValid) {
    if (!outcome.sendingStarted) return session.Fail("the program has errors; nothing was sent");
    const std::string cause = session.link().LastError();
    return session.Fail("the download stopped at a line that failed" +
                        (cause.empty() ? "" : ": " + cause));
  }
  return kExitOk;
}

// The debug console's treatment of a typed line: leading blanks off, and a "<" found from the
// second character on cuts the line when it stands at position 5 or later.
std::string ConsoleLine(std::string line) {
  StripLeadingBlanks(line);
  const size_t cut = line.size() > 1 ? line.find('<', 1) : std::string::npos;
  if (cut != std::string::npos && cut >= 4) line.erase(cut);
  return line;
}

int RunSendCommand(const LinkArgs& args, const std::string& rawLine, CliContext& context) {
  const std::string line = ConsoleLine(rawLine);
  if (line.empty()) {
    context.err << "tollemarcher-cli: No command entered!\n";
    return kExitUsage;
  }
  BrickSession session(args, context);
  Globals& g = session.g();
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

// A screen whose clock runs ahead on every event round, so the waits after each body end at
// once: a listing needs no real time.
class FastScreen : public CliScreen {
 public:
  using CliScreen::CliScreen;
  void DoEvents() override { ticks_ += 100; }
  uint32_t TickCount() override { return ticks_; }
  void Pause(uint32_t ms) override { ticks_ += ms; }

 private:
  uint32_t ticks_ = 0;
};

int RunListingCommand(const LinkArgs& args, const std::string& file, CliContext& context) {
  std::string reason;
  auto text = ReadProgram(file, reason);
  if (!text) {
    context.err << "tollemarcher-cli: " << reason << '\n';
    return kExitUsage;
  }
  // The download runs against a simulated brick of the chosen kind, in this process.
  BrickSession settings(args, context);
  sim::SimOptions options;
  options.kind = settings.IsRcx() ? protocol::BrickKind::kRcx : protocol::BrickKind::kCyberMaster;
  link::SimTransport brick(options);
  FastScreen screen(context.out, context.err);
  link::RcxLink link(&screen, brick);
  Globals& g = settings.g();
  Language lang(g, screen, link);
  std::ostringstream errors;
  const DownloadOutcome outcome = RunDownload(lang, std::move(*text), FolderOf(file));
  screen.Flush();
  if (!outcome.allLinesValid) return settings.Fail("the program has errors: no listing");
  if (const auto slot = link.TakeSelectedProgram()) {
    context.out << "program slot " << *slot << '\n';
  }
  for (const auto& body : link.TakeAssembledBodies()) {
    context.out << (body.kind == protocol::Assembler::BodyKind::kTask ? "task " : "sub ")
                << body.number << ": " << protocol::HexBytes(body.code) << '\n';
  }
  return kExitOk;
}

// ---- queries ---------------------------------------------------------------------------------

int RunPollCommand(const LinkArgs& args, int source, int number, CliContext& context) {
  BrickSession session(args, context);
  if (!session.Connect()) return kExitLineFailed;
  const auto value =
      session.link().Poll(static_cast<int16_t>(source), static_cast<int16_t>(number));
  if (!value) return session.Fail("poll failed: " + session.link().LastError());
  context.out << *value << '\n';
  return kExitOk;
}

int RunDatalogCommand(const LinkArgs& args, bool csv, CliContext& context) {
  BrickSession session(args, context);
  if (!session.IsRcx()) return session.Fail(std::string(kNoCyberMasterDatalog));
  if (!session.Connect()) return kExitLineFailed;
  link::RcxLink& link = session.link();
  const auto head = link.UploadDatalog(0, 1);
  if (!head || head->empty()) return session.Fail("Error retrieving datalog.");
  std::vector<DatalogEntry> entries;
  int from = 0;
  int remaining = (*head)[0].value;
  while (remaining > 0) {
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
      context.out << i << ',' << e.type << ',' << e.number << ',' << e.value << '\n';
    } else {
      context.out << "Item: " << i << "  Type: " << e.type << "  No. " << e.number
                  << "  Value: " << e.value << '\n';
    }
  }
  return kExitOk;
}

void PrintRange(std::ostream& out, std::string_view label, const std::vector<int16_t>& map,
                size_t first, size_t count) {
  out << label;
  for (size_t k = first; k < first + count && k + 1 < map.size(); ++k) out << ' ' << map[k + 1];
  out << '\n';
}

void PrintOne(std::ostream& out, std::string_view label, const std::vector<int16_t>& map,
              size_t k) {
  if (k + 1 < map.size()) out << label << ' ' << map[k + 1] << '\n';
}

int RunMemMapCommand(const LinkArgs& args, CliContext& context) {
  BrickSession session(args, context);
  if (!session.Connect()) return kExitLineFailed;
  const auto map = session.link().MemMap();
  if (!map || map->empty() || map->front() == 0) {
    const std::string cause = session.link().LastError();
    return session.Fail("the memory map could not be read" + (cause.empty() ? "" : ": " + cause));
  }
  std::ostream& out = context.out;
  out << "ErrorCode: " << map->front() << '\n';
  if (session.IsRcx()) {
    for (size_t slot = 0; slot < 5; ++slot) {
      PrintRange(out, "Sub program " + std::to_string(slot) + ":", *map, 8 * slot, 8);
    }
    for (size_t slot = 0; slot < 5; ++slot) {
      PrintRange(out, "Job program " + std::to_string(slot) + ":", *map, 40 + 10 * slot, 10);
    }
    PrintOne(out, "Log:", *map, 90);
    PrintOne(out, "CurrentLog:", *map, 91);
    PrintOne(out, "MemUsed:", *map, 92);
    PrintOne(out, "MemTop:", *map, 93);
  } else {
    PrintRange(out, "Sub:", *map, 0, 4);
    PrintRange(out, "Job:", *map, 4, 5);
    PrintOne(out, "MemUsed:", *map, 10);
    PrintOne(out, "MemTop:", *map, 11);
  }
  return kExitOk;
}

int RunBatteryCommand(const LinkArgs& args, CliContext& context) {
  BrickSession session(args, context);
  if (!session.Connect()) return kExitLineFailed;
  const auto level = session.link().PBBattery();
  if (!level || *level == 0) {
    return session.Fail("Brick could not be communicated with to check battery status.");
  }
  // The brick sends an unsigned 16-bit number of millivolts.
  context.out << static_cast<uint16_t>(*level) << " mV\n";
  return kExitOk;
}

int RunVersionCommand(const LinkArgs& args, CliContext& context) {
  BrickSession session(args, context);
  if (!session.Connect()) return kExitLineFailed;
  const auto version = session.link().FirmwareVersion();
  if (!version || version->empty()) return session.Fail("Current version could not be determined.");
  context.out << *version << '\n';
  return kExitOk;
}

int RunStatsCommand(const LinkArgs& args, CliContext& context) {
  BrickSession session(args, context);
  const bool alive = session.Connect();
  const auto print = [&](std::string_view title, const RetransmitStats& stats) {
    context.out << title << '\n';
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

int RunFirmwareCommand(const LinkArgs& args, const std::string& file, CliContext& context) {
  if (!std::filesystem::is_regular_file(file)) {
    context.err << "tollemarcher-cli: cannot read " << file << '\n';
    return kExitUsage;
  }
  BrickSession session(args, context);
  if (!session.IsRcx()) return session.Fail(std::string(kNoCyberMasterFirmware));
  if (!session.Connect()) return kExitLineFailed;
  session.screen().ShowProgress("Download firmware...");
  const bool ok = session.link().DownloadFirmware(file);
  session.screen().CloseProgress();
  if (!ok) return session.Fail("Firmware could not be downloaded: " + session.link().LastError());
  const std::string answer = session.link().UnlockFirmware("Yue dwj wwa, pduh J wbeqr?");
  if (answer.empty()) return session.Fail("Firmware could not be unlocked.");
  context.out << answer << '\n';
  return kExitOk;
}

// ---- registration ----------------------------------------------------------------------------

CLI::App* AddLinkOptions(CLI::App* sub, LinkArgs& args) {
  sub->add_option("--port", args.port, "COM1..COM4, a device path, or sim");
  sub->add_option("--brick", args.brick, "Brick kind (default: RCX.CFG's, else cm)")
      ->check(CLI::IsMember({"rcx", "cm"}));
  return sub;
}

}  // namespace

void AddBrickCommands(CLI::App& app, CliContext& context) {
  struct Options {
    LinkArgs link;
    std::string file;
    std::string line;
    int source = 0;
    int number = 0;
    bool csv = false;
  };
  const auto make = [&app](const char* name, const char* help, std::shared_ptr<Options>& o) {
    o = std::make_shared<Options>();
    return AddLinkOptions(app.add_subcommand(name, help), o->link);
  };
  std::shared_ptr<Options> o;

  make("download", "Check a program, then download it to the brick", o)
      ->add_option("FILE", o->file, "Program file")
      ->required();
  app.get_subcommand("download")->callback([o, &context] {
    context.exitCode = RunDownloadCommand(o->link, o->file, context);
  });

  make("send", "Send one command line at once, as the debug console does", o)
      ->add_option("LINE", o->line, "Command line")
      ->required();
  app.get_subcommand("send")->callback(
      [o, &context] { context.exitCode = RunSendCommand(o->link, o->line, context); });

  CLI::App* poll = make("poll", "Read one value of the brick", o);
  poll->add_option("SOURCE", o->source, "Source kind (0 variable, 1 timer, 9 sensor, ...)")
      ->required()
      ->check(CLI::Range(0, 32767));
  poll->add_option("NUMBER", o->number, "Number (default 0)")->check(CLI::Range(-32768, 32767));
  poll->callback(
      [o, &context] { context.exitCode = RunPollCommand(o->link, o->source, o->number, context); });

  CLI::App* datalog = make("datalog", "Read the whole datalog", o);
  datalog->add_flag("--csv", o->csv, "Comma-separated values with a header line");
  datalog->callback(
      [o, &context] { context.exitCode = RunDatalogCommand(o->link, o->csv, context); });

  make("memmap", "Show the memory map", o)->callback([o, &context] {
    context.exitCode = RunMemMapCommand(o->link, context);
  });
  make("battery", "Show the battery level in millivolts", o)->callback([o, &context] {
    context.exitCode = RunBatteryCommand(o->link, context);
  });
  make("version", "Show the ROM and firmware versions", o)->callback([o, &context] {
    context.exitCode = RunVersionCommand(o->link, context);
  });
  make("stats", "Show the link's retransmission statistics", o)->callback([o, &context] {
    context.exitCode = RunStatsCommand(o->link, context);
  });

  make("firmware", "Download a firmware file (S-records) to an RCX and unlock it", o)
      ->add_option("FILE", o->file, "Firmware file")
      ->required();
  app.get_subcommand("firmware")->callback([o, &context] {
    context.exitCode = RunFirmwareCommand(o->link, o->file, context);
  });

  make("listing", "Show the bytecode a download of a program would send", o)
      ->add_option("FILE", o->file, "Program file")
      ->required();
  app.get_subcommand("listing")->callback(
      [o, &context] { context.exitCode = RunListingCommand(o->link, o->file, context); });
}

}  // namespace tolle::cli
