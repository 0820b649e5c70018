// PBBRICK: the station's one brick link (its Spirit1) and the receiver of the two events the
// link raises on its own.
//
//   DownloadDone(0)  -> system sound 2 on the brick, nothing shown
//   DownloadDone(n)  -> a box titled with the program's name: "Error: " and the digit of n
//   VariableChange   -> the hook the event control installs (nothing until then)
//   WatchPolled      -> the hook that shows whether the watched brick answers
#pragma once

#include <functional>

#include "brick/link/rcx_link.h"
#include "shared/screen_port.h"

namespace tolle::link {

class PBBRICK : public LinkEvents {
 public:
  // The link opens the device of its port through the factory.
  PBBRICK(ScreenPort& screen, PortDevices devices, TransportFactory factory,
          LinkOptions options = {});
  // The link runs over the given transport (tests, tools).
  PBBRICK(ScreenPort& screen, Transport& transport, LinkOptions options = {});
  PBBRICK(const PBBRICK&) = delete;
  PBBRICK& operator=(const PBBRICK&) = delete;

  RcxLink& Spirit1() { return link_; }

  void SetVariableChangeHook(std::function<void()> hook) { variableChange_ = std::move(hook); }
  void SetWatchPolledHook(std::function<void(bool answered)> hook) {
    watchPolled_ = std::move(hook);
  }

  void DownloadDone(int16_t errorCode, int16_t unused) override;
  void VariableChange(int16_t source, int16_t number) override;
  void WatchPolled(int16_t source, int16_t number, bool answered) override;

 private:
  ScreenPort& screen_;
  RcxLink link_;
  std::function<void()> variableChange_;
  std::function<void(bool)> watchPolled_;
};

}  // namespace tolle::link
