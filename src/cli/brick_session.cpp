#include "cli/brick_session.h"

#include "brick/serial/serial_tower.h"
#include "language/driver.h"

namespace tolle::cli {
namespace {

// How long a transfer runs before its progress bar appears.
constexpr auto kBarDelay = std::chrono::seconds(1);
constexpr int kBarWidth = 30;

}  // namespace

void CliScreen::ShowProgress(std::string_view phase) {
  StdoutScreen::ShowProgress(phase);
  lastDone_ = -1;
  lastTotal_ = -1;
}

void CliScreen::SetProgress(int64_t done, int64_t total) {
  if (total <= 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (done <= lastDone_ || total != lastTotal_) {
    // A new transfer: its time starts now, and a bar of the last one is finished.
    if (barShown_) err_ << '\n';
    barShown_ = false;
    started_ = now;
  }
  lastDone_ = done;
  lastTotal_ = total;
  if (!barShown_ && now - started_ < kBarDelay) return;
  barShown_ = true;
  const int64_t filled = kBarWidth * std::min(done, total) / total;
  err_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
       << std::string(static_cast<size_t>(kBarWidth - filled), ' ') << "] " << done << '/' << total
       << " bytes" << std::flush;
  if (done >= total) {
    err_ << '\n';
    barShown_ = false;
  }
}

void CliScreen::CloseProgress() {
  StdoutScreen::CloseProgress();
  if (barShown_) err_ << '\n';
  barShown_ = false;
}

BrickSession::BrickSession(const LinkArgs& args, CliContext& context)
    : context_(context),
      station_(std::make_unique<station::Station>(context.StationPaths())),
      screen_(context.out, context.err) {
  station_->Load();
  Globals& g = station_->State();
  if (const auto kind = BrickKindNamed(args.brick)) g.giBrickType = BrickNumber(*kind);
  station::PortMap& ports = station_->Ports();
  if (!args.port.empty()) {
    const int port = station::PortMap::PortNumber(args.port);
    if (port != 0) {
      g.giComPort = static_cast<int16_t>(port - 1);
    } else {
      ports.SetDevice(g.giComPort + 1, args.port);
    }
  }
  device_ = ports.Device(g.giComPort + 1);
  brick_ = station_->MakeBrick(screen_, serial::MakeSerialTower);
  language_ = std::make_unique<Language>(g, screen_, brick_->Spirit1());
}

int BrickSession::Fail(const std::string& message) {
  screen_.Flush();
  context_.err << "tollemarcher-cli: " << message << '\n';
  return kExitLineFailed;
}

bool BrickSession::Connect() {
  OpenBrickLink(*language_);
  if (link().IsBrickAlive()) return true;
  std::string why = link().LastError();
  Fail("brick cannot be located on " + device_ + (why.empty() ? "" : " (" + why + ")"));
  return false;
}

}  // namespace tolle::cli
