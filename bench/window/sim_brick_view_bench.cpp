// The "Simulated Brick" window's cost to the brick: one refresh (bring the clock to now, take
// the snapshot, update and repaint every widget) with a busy program running, offscreen.
// The window refreshes every 40 ms in the same thread as the brick, so the brick loses the
// refresh's share of those 40 ms (target: at most 5 %), reported as the counter share_pct.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>

#include "station/built_in_brick.h"
#include "window/dialog_service.h"
#include "window/simbrick/frm_sim_brick.h"

namespace tolle {
namespace {

class SilentDialogs : public DialogService {
 public:
  MessageAnswer Message(QWidget*, std::string_view, std::string_view, MessageIcon,
                        MessageButtons) override {
    return MessageAnswer::Yes;
  }
  QString OpenFile(QWidget*, const FileDialogRequest&) override { return {}; }
  QString SaveFile(QWidget*, const FileDialogRequest&) override { return {}; }
  std::optional<QColor> Color(QWidget*, const QColor&) override { return std::nullopt; }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

void BM_SimBrickViewRefresh(benchmark::State& state) {
  station::BuiltInBrick builtIn;
  sim::SimBrick& brick = builtIn.Brick(protocol::BrickKind::kRcx);
  // Counts in variables 0-2 forever with motor A on and a touch sensor configured: every
  // refresh sees changed variables, a turning motor and a touch control.
  brick.LoadBody(0, sim::BodyKind::kTask, 0, Bytes({0x32, 0x00, 0x01, 0x21, 0x81,  //
                                                    0x24, 0x00, 0x02, 0x01, 0x00,  //
                                                    0x24, 0x01, 0x02, 0x03, 0x00,  //
                                                    0x24, 0x02, 0x02, 0x07, 0x00,  //
                                                    0x27, 0x91}));
  brick.StartTask(0);
  builtIn.SetSpeed({10, false});
  SilentDialogs dialogs;
  FrmSimBrick view(
      builtIn, [] { return protocol::BrickKind::kRcx; }, dialogs);
  view.show();
  QApplication::processEvents();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    view.Refresh();
    QApplication::processEvents();  // the repaint
  }
  const double totalMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double perRefreshMs =
      totalMs / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["share_pct"] = 100.0 * perRefreshMs / FrmSimBrick::kRefreshMs;
}
BENCHMARK(BM_SimBrickViewRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolle
