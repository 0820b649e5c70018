/*
 * Supplies the screen and session used by the brick subcommands. CliScreen draws a text progress
 * bar on standard error that appears only after a transfer has run for kBarDelay and finishes its
 * line when the transfer ends or progress closes. BrickSession applies the link arguments to a
 * station, and only when they resolve a place does it build the brick and the Language that drives
 * it; Connect opens the link and checks the brick is alive.
 */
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
  // Resetting both marks makes the next SetProgress treat its numbers as a new transfer.
  lastDone_ = -1;
  lastTotal_ = -1;
}

void CliScreen::SetProgress(int64_t done, int64_t total) {
  if (total <= 0) return;
  const auto now = std::chrono::steady_clock::now();
  // A count that does not grow, or a total that changes, marks a new transfer.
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
  // Example: 450 of 1000 bytes gives 30 × 450 / 1000 = 13 '#' and 17 blanks; done is capped at
  // total so the bar never overflows.
  const int64_t filled = kBarWidth * std::min(done, total) / total;
  err_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
       << std::string(static_cast<size_t>(kBarWidth - filled), ' ') << "] " << done << '/' << total
       << " bytes" << std::flush;
  // A complete transfer ends the bar's line, so the next output starts on a fresh line.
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
  const auto place = ApplyLinkArgs(*station_, args, /*needsPort=*/true, context);
  // When the arguments resolve no place, construction stops here and no brick or language is
  // built.
  if (!place) return;
  place_ = *place;
  brick_ = station_->MakeBrick(screen_, serial::MakeSerialTower);
  language_ = std::make_unique<Language>(station_->State(), screen_, brick_->Spirit1());
}

void BrickSession::SayWhereItRuns() {
  // The hint is printed at most once, and only for a numbered COM port that is mapped to the
  // simulated device.
  if (said_ || place_.comPort == 0 ||
      station::KindOfDevice(place_.device) != station::DeviceKind::kSimulated) {
    return;
  }
  said_ = true;
  context_.err << "tollemarcher-cli: COM" << place_.comPort
               << " is the built-in simulated brick; name its device in "
               << station::PortMapFile(station_->Files()).string() << " or use --port\n";
}

std::string BrickSession::CannotLocate() {
  const std::string why = link().LastError();
  return "brick cannot be located on " + Device() + (why.empty() ? "" : " (" + why + ")");
}

int BrickSession::Fail(const std::string& message) {
  screen_.Flush();
  context_.err << "tollemarcher-cli: " << message << '\n';
  return kExitLineFailed;
}

bool BrickSession::Connect() {
  SayWhereItRuns();
  OpenBrickLink(*language_);
  if (link().IsBrickAlive()) return true;
  // The failure line is written here; callers only see false and return kExitLineFailed
  // themselves.
  Fail(CannotLocate());
  return false;
}

}  // namespace tolle::cli
