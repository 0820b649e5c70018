// frmMain: the event control panel, and the link's watch reports that drive it.
#include <QPushButton>
#include <algorithm>

#include "brick/link/pbbrick.h"
#include "window/events/frm_event_control.h"
#include "window/frm_main.h"

namespace tolle {
namespace {

constexpr int kIdleTickMs = 100;
// While a watch runs the link is ticked several times per interval, so a poll is made close to
// when it is due.
constexpr int kTicksPerInterval = 5;
constexpr int kFastestTickMs = 10;

}  // namespace

void FrmMain::ConnectEventControl() {
  eventControl_ = std::make_unique<station::EventControl>(*lang_);
  if (pbBrick_) {
    // A change that arrives while a download holds the station is not fired into it.
    pbBrick_->SetVariableChangeHook([this] {
      if (downloading_) {
        eventControl_->Skip();
      } else {
        eventControl_->Fire();
      }
    });
    pbBrick_->SetWatchPolledHook([this](bool answered) { eventControl_->WatchPolled(answered); });
  }
  eventControl_->onChange = [this] {
    if (frmEventControl_) frmEventControl_->ShowStatus();
    const std::optional<int32_t> interval = eventControl_->WatchInterval();
    const int tick = interval
                         ? std::clamp(*interval / kTicksPerInterval, kFastestTickMs, kIdleTickMs)
                         : kIdleTickMs;
    if (linkTick_.interval() != tick) linkTick_.setInterval(tick);
  };
  QPushButton* cmdEvent = toolButtons_.cmdEvent;
  cmdEvent->setEnabled(true);
  connect(cmdEvent, &QPushButton::clicked, this, [this] {
    if (!frmEventControl_) {
      frmEventControl_ =
          new FrmEventControl(*eventControl_, dialogs_, Settings().giBrickType, this);
      frmEventControl_->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmEventControl_->show();
    frmEventControl_->raise();
    frmEventControl_->activateWindow();
  });
}

}  // namespace tolle
