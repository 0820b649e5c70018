// What every brick subcommand of tollemarcher-cli shares: the station's settings (RCX.CFG
// and the port map beside it) overridden by --port and --brick, the screen (standard output,
// messages and a progress bar on standard error) and the brick link itself.
#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "brick/link/pbbrick.h"
#include "cli/cli_context.h"
#include "cli/request.h"
#include "cli/station_args.h"
#include "cli/stdout_screen.h"
#include "language/language.h"
#include "shared/globals.h"
#include "station/station.h"

namespace tolle::cli {

// The CLI's screen: the plain screen plus a progress bar on standard error once a transfer
// has run for more than a second. A transfer starts with its first progress report (or when
// the bytes done go back, or the total changes).
class CliScreen : public StdoutScreen {
 public:
  CliScreen(std::ostream& out, std::ostream& err) : StdoutScreen(out, err), err_(err) {}
  void ShowProgress(std::string_view phase) override;
  void SetProgress(int64_t done, int64_t total) override;
  void CloseProgress() override;

 private:
  std::ostream& err_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  int64_t lastDone_ = -1;
  int64_t lastTotal_ = -1;
  bool barShown_ = false;
};

class BrickSession {
 public:
  // Reads the station's settings as the options leave them (station_args.h).
  BrickSession(const LinkArgs& args, CliContext& context);
  // False when the settings could not be used; the reason has been printed.
  bool Ready() const { return brick_ != nullptr; }

  Globals& g() { return station_->State(); }
  CliScreen& screen() { return screen_; }
  link::RcxLink& link() { return brick_->Spirit1(); }
  Language& language() { return *language_; }
  BrickKind Kind() const { return BrickKindOf(station_->Settings().giBrickType); }
  bool IsRcx() const { return Kind() == BrickKind::kRcx; }
  // The device the link talks to ("sim", a tty, a USB tower), and where that is.
  const std::string& Device() const { return place_.device; }
  const LinkPlace& Place() const { return place_; }

  // Says, once, when a COM port stands for the built-in simulated brick: the person did not
  // name it and may believe a real brick is answering.
  void SayWhereItRuns();
  // The link set-up and the presence check; false after printing the error line.
  bool Connect();
  // "brick cannot be located on DEVICE (the link's reason)".
  std::string CannotLocate();
  // Prints "tollemarcher-cli: " + message on standard error; answers kExitLineFailed.
  int Fail(const std::string& message);

 private:
  CliContext& context_;
  std::unique_ptr<station::Station> station_;
  CliScreen screen_;
  std::unique_ptr<link::PBBRICK> brick_;
  std::unique_ptr<Language> language_;
  LinkPlace place_;
  bool said_ = false;
};

}  // namespace tolle::cli
