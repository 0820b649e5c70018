// What the panels' window tests share: widgets found by name (loudly), a screen that lets the
// window's events run while the link waits (as the station's does), and the simulated brick's
// outputs in one short text.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <string>

#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "support/recording_screen.h"

namespace tolle::testing {

template <typename T>
T* Find(QWidget& window, const QString& name) {
  T* child = window.findChild<T*>(name);
  if (child == nullptr) qFatal("no widget named %s", qPrintable(name));
  return child;
}

class PumpingScreen : public RecordingScreen {
 public:
  void DoEvents() override {
    RecordingScreen::DoEvents();
    QCoreApplication::processEvents();
  }
};

// A simulated RCX behind a link, as the station's built-in brick.
struct SimulatedRcx {
  // timed: exchanges take the time of a 2400-baud tower, so the link waits (and lets the
  // window's events run) in every exchange.
  explicit SimulatedRcx(link::SimTransport::Mode mode = link::SimTransport::Mode::kInstant,
                        bool timed = false)
      : sim({.kind = BrickKind::kRcx, .timingRealism = timed}, mode), link(&screen, sim) {
    link.BrickKind(1);
    link.BrickLinkType(0);
  }
  QString Out() { return QString::fromStdString(Outputs()); }
  // Each output as "on>" (on, forward), "on<" (on, reverse), "off" or "flt", space-separated.
  std::string Outputs() {
    std::string out;
    for (const sim::Motor& m : sim.Brick().State().motors) {
      if (!out.empty()) out += ' ';
      switch (m.mode) {
        case sim::MotorMode::kOn:
          out += m.forward ? "on>" : "on<";
          break;
        case sim::MotorMode::kOff:
          out += "off";
          break;
        case sim::MotorMode::kFloat:
          out += "flt";
          break;
      }
    }
    return out;
  }

  PumpingScreen screen;
  link::SimTransport sim;
  link::RcxLink link;
};

}  // namespace tolle::testing
