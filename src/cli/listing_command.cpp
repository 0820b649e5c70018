#include "cli/listing_command.h"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "brick/protocol/disassembler.h"
#include "brick/protocol/frame.h"
#include "cli/read_program.h"
#include "cli/station_args.h"
#include "cli/stdout_screen.h"
#include "language/driver.h"

namespace tolle::cli {
namespace {

using RequestSink = std::function<void(std::span<const uint8_t> request)>;

// The simulated brick that stands in for the real one. While the language sends (the
// download's second pass), each request it receives goes to the listing first.
class ListingTransport : public link::SimTransport {
 public:
  ListingTransport(const sim::SimOptions& options, const Globals& g, RequestSink sink)
      : SimTransport(options), g_(g), kind_(options.kind), sink_(std::move(sink)) {}

  bool Write(std::span<const uint8_t> bytes) override {
    if (g_.gbSendToBrick) {
      const protocol::DecodedFrame frame = protocol::DecodeRequest(bytes, kind_);
      if (frame.ok() && !frame.payload.empty()) sink_(frame.payload);
    }
    return SimTransport::Write(bytes);
  }

 private:
  const Globals& g_;
  protocol::BrickKind kind_;
  RequestSink sink_;
};

// Errors and message boxes as every subcommand shows them; no results of polls, datalogs or
// memory maps (they would be the simulated brick's); a clock that runs ahead on every event
// round and pause, so the waits of a download take no real time.
class ListingScreen : public StdoutScreen {
 public:
  using StdoutScreen::StdoutScreen;
  void DoEvents() override { ticks_ += 100; }
  uint32_t TickCount() override { return ticks_; }
  void Pause(uint32_t ms) override { ticks_ += ms; }
  void ShowPollResult(int16_t) override {}
  void ShowDatalog(const std::vector<DatalogEntry>&) override {}
  void ShowMemMap(const std::vector<int16_t>&) override {}
  void ShowStatistics(const RetransmitStats&, bool) override {}

 private:
  uint32_t ticks_ = 0;
};

// The lines of the listing, in the order the download sends them.
class Listing {
 public:
  explicit Listing(protocol::BrickKind kind) : kind_(kind) {}
  void SetLink(link::RcxLink& link) { link_ = &link; }

  void Request(std::span<const uint8_t> payload) {
    std::vector<uint8_t> request(payload.begin(), payload.end());
    // The alternating bit depends on the request before; the listing shows the base form.
    request[0] = protocol::BaseOpcode(request[0]);
    switch (request[0]) {
      case protocol::op::kBeginTask:
      case protocol::op::kBeginSub:
        Bodies();  // the body being downloaded, after any assembled without a download
        return;
      case protocol::op::kTransfer:
        return;  // the blocks of that body
      default:
        text_ << "direct " << protocol::DumpInstruction(request, 0, kind_) << ": "
              << protocol::HexBytes(request) << '\n';
    }
  }

  // The bodies assembled since the last call.
  void Bodies() {
    for (const auto& body : link_->TakeAssembledBodies()) {
      text_ << (body.kind == protocol::Assembler::BodyKind::kTask ? "task " : "sub ") << body.number
            << ": " << protocol::HexBytes(body.code) << '\n';
    }
  }

  std::string Text() const { return text_.str(); }

 private:
  protocol::BrickKind kind_;
  link::RcxLink* link_ = nullptr;
  std::ostringstream text_;
};

}  // namespace

int RunListingCommand(const Request& request, CliContext& context) {
  const std::string& file = request.file;
  std::string reason;
  std::optional<std::string> text = ReadProgram(file, reason);
  if (!text) {
    context.err << "tollemarcher-cli: " << reason << '\n';
    return kExitUsage;
  }
  // Only the brick kind of the settings matters: the listing talks to no port.
  auto station = std::make_unique<station::Station>(context.StationPaths());
  if (!ApplyLinkArgs(*station, request.link, /*needsPort=*/false, context)) return kExitLineFailed;
  Globals& g = station->State();
  sim::SimOptions options;
  options.kind = BrickKindOf(g.giBrickType);
  Listing listing(options.kind);
  ListingTransport brick(options, g, [&listing](auto request) { listing.Request(request); });
  ListingScreen screen(context.out, context.err);
  link::RcxLink link(&screen, brick);
  listing.SetLink(link);
  Language lang(g, screen, link);
  lang.dryRun = true;
  const DownloadOutcome outcome = RunDownload(lang, std::move(*text), ProgramFolder(file));
  screen.Flush();
  if (!outcome.allLinesValid) {
    context.err << "tollemarcher-cli: the program has errors: no listing\n";
    return kExitLineFailed;
  }
  listing.Bodies();
  context.out << listing.Text();
  return kExitOk;
}

}  // namespace tolle::cli
