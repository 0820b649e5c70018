#include "cli/brick_session.h"

#include <cctype>

#include "language/driver.h"
#include "shared/config_file.h"
#include "shared/paths.h"

#ifdef TOLLE_HAVE_SERIAL
#include "brick/serial/serial_transport.h"
#endif

namespace tolle::cli {
namespace {

// How long a transfer runs before its progress bar appears.
constexpr auto kBarDelay = std::chrono::seconds(1);
constexpr int kBarWidth = 30;

link::TransportFactory Transports() {
#ifdef TOLLE_HAVE_SERIAL
  return serial::SerialAndStandardTransports();
#else
  return link::StandardTransports();
#endif
}

// "COM1".."COM4" (any case) -> 0..3; -1 otherwise.
int ComIndex(const std::string& port) {
  if (port.size() != 4) return -1;
  for (size_t i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(port[i])) != "COM"[i]) return -1;
  }
  return port[3] >= '1' && port[3] <= '4' ? port[3] - '1' : -1;
}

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
    : context_(context), globals_(std::make_unique<Globals>()), screen_(context.out, context.err) {
  const Paths paths = context.configFolder.empty()
                          ? Paths::Choose(context.executableFolder, Paths::UserConfigFolder())
                          : Paths(context.configFolder);
  ConfigRecord record;
  ReadConfigFile(paths.ConfigFile(), record);
  Globals& g = *globals_;
  g.giComPort = record.comPort >= 0 && record.comPort <= 3 ? record.comPort : 0;
  g.giBrickType = record.brickType == kRcx ? kRcx : kCyberMaster;
  if (!args.brick.empty()) g.giBrickType = args.brick == "rcx" ? kRcx : kCyberMaster;

  link::PortMap ports;
  ports.Load(link::PortMapFile(paths));
  if (!args.port.empty()) {
    const int com = ComIndex(args.port);
    if (com >= 0) {
      g.giComPort = static_cast<int16_t>(com);
    } else {
      ports.SetDevice(g.giComPort + 1, args.port);
    }
  }
  device_ = ports.Device(g.giComPort + 1);
  brick_ = std::make_unique<link::PBBRICK>(screen_, std::move(ports), Transports());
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
