// The value watch of the event control at an event time of 100 ms, on the simulated brick in
// real time with the line timing of a 2400-baud tower. Targets: one poll exchange per interval;
// a change fired within one interval plus one exchange; the person's input handled within
// 100 ms while the watch runs.
//
// The station window runs over a link that the benchmark wires as the station wires its own
// (ticked five times per interval), so that the brick's timing can be made that of the line.
// A key's latency is taken when the editor receives it, which may be inside the events a watch
// poll runs, not when the benchmark's own loop gets control back. Counters (milliseconds unless named otherwise):
//   polls_per_interval  watch requests the brick handled per 100 ms while nothing changed
//   exchange_ms         one immediate exchange (the SetVar that makes the change)
//   detect_mean/max     from the change on the brick to the start of its fire
//   input_mean/max      from a key press posted to the editor to its arrival there
//   input_gone_max      the same while the brick does not answer
//   click_mean/max      a person's own poll of the brick started at a random moment (often
//                       inside a watch poll's events): from its start to its reply
//   click_failures      such polls that failed (a busy link would be one)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

#include "brick/link/pbbrick.h"
#include "brick/link/sim_transport.h"
#include "support/recording_screen.h"
#include "window/dialog_service.h"
#include "window/frm_main.h"
#include "window/program_editor.h"

namespace tolle {
namespace {

constexpr int kIntervalMs = 100;

class SilentDialogs : public DialogService {
 public:
  MessageAnswer Message(QWidget*, std::string_view, std::string_view, MessageIcon,
                        MessageButtons) override {
    return MessageAnswer::Ok;
  }
  QString OpenFile(QWidget*, const FileDialogRequest&) override { return {}; }
  QString SaveFile(QWidget*, const FileDialogRequest&) override { return {}; }
  std::optional<QColor> Color(QWidget*, const QColor&) override { return std::nullopt; }
};

// What the link needs of a screen: the clock and the event loop.
class LinkScreen : public testing::RecordingScreen {
 public:
  LinkScreen() { clock_.start(); }
  void DoEvents() override { QCoreApplication::processEvents(); }
  uint32_t TickCount() override { return static_cast<uint32_t>(clock_.elapsed()); }

 private:
  QElapsedTimer clock_;
};

// Counts key presses reaching a widget, and when the last one came.
class KeyCounter : public QObject {
 public:
  explicit KeyCounter(const QElapsedTimer& clock) : clock_(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      ++presses;
      lastAt = clock_.nsecsElapsed();
    }
    return QObject::eventFilter(watched, event);
  }
  int presses = 0;
  qint64 lastAt = 0;

 private:
  const QElapsedTimer& clock_;
};

void RunFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A key press posted by a timer after `afterMs` (so it may arrive while a watch poll waits),
// and the milliseconds until the editor has it.
double KeyLatency(QWidget* editor, const KeyCounter& keys, const QElapsedTimer& clock,
                  int afterMs) {
  const int seen = keys.presses;
  qint64 posted = -1;
  QTimer::singleShot(afterMs, [&] {
    posted = clock.nsecsElapsed();
    QCoreApplication::postEvent(editor,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
  });
  while (keys.presses == seen) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return static_cast<double>(keys.lastAt - posted) / 1e6;
}

void BM_EventWatch100ms(benchmark::State& state) {
  QTemporaryDir folder;
  std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
      << "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  sim::SimOptions options;
  options.timingRealism = true;
  link::SimTransport sim(options, link::SimTransport::Mode::kRealTime);
  LinkScreen linkScreen;
  link::PBBRICK brick(linkScreen, sim);
  SilentDialogs dialogs;
  FrmMain window(Paths(folder.path().toStdString()), dialogs, &brick.Spirit1());
  window.show();
  station::EventControl& events = window.Events();

  QElapsedTimer clock;
  clock.start();
  qint64 detectedAt = -1;
  brick.SetVariableChangeHook([&] {
    detectedAt = clock.nsecsElapsed();
    events.Fire();
  });
  brick.SetWatchPolledHook([&](bool answered) { events.WatchPolled(answered); });
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { brick.Spirit1().Tick(); });
  tick.start(kIntervalMs / 5);

  station::EventPanelInput in;
  in.eventTime = std::to_string(kIntervalMs);
  in.poll = true;
  in.source = "0";
  in.number = "0";
  in.pollView = false;
  in.pollFile = 2;  // Append: one file, no window per fire
  events.Settings().gsPollFile = folder.filePath(QStringLiteral("P.DAT")).toStdString();
  if (!events.Start(in)) {
    state.SkipWithError("Start failed");
    return;
  }

  // Cost while nothing changes.
  const uint64_t before = sim.Brick().RequestsHandled();
  const int quietMs = 3000;
  RunFor(quietMs);
  const double polls = static_cast<double>(sim.Brick().RequestsHandled() - before);

  auto* editor = window.findChild<ProgramEditor*>(QStringLiteral("txtProgram"));
  KeyCounter keys(clock);
  editor->installEventFilter(&keys);
  std::mt19937 random(12);
  std::vector<double> detect;
  std::vector<double> input;
  std::vector<double> exchange;
  int16_t value = 1;
  for (auto _ : state) {
    // A change at a random moment of the interval.
    RunFor(static_cast<int>(random() % kIntervalMs));
    const int32_t fired = events.Settings().glEventCount;
    const qint64 t0 = clock.nsecsElapsed();
    brick.Spirit1().SetVar(0, 2, value++);
    const qint64 changed = clock.nsecsElapsed();
    exchange.push_back(static_cast<double>(changed - t0) / 1e6);
    detectedAt = -1;
    while (events.Settings().glEventCount == fired) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    detect.push_back(static_cast<double>(detectedAt - changed) / 1e6);
    // A key press at a random moment while the watch runs.
    input.push_back(KeyLatency(editor, keys, clock, static_cast<int>(random() % kIntervalMs)));
  }
  // The person's own exchanges while the watch runs: started at a random moment, often from
  // inside the events of a watch poll.
  std::vector<double> click;
  int clickFailures = 0;
  for (int i = 0; i < 20; ++i) {
    bool done = false;
    QTimer::singleShot(static_cast<int>(random() % kIntervalMs), [&] {
      const qint64 start = clock.nsecsElapsed();
      if (!brick.Spirit1().Poll(0, 0)) ++clickFailures;
      click.push_back(static_cast<double>(clock.nsecsElapsed() - start) / 1e6);
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // The brick gone: the watch keeps trying once per interval.
  brick.Spirit1().PBTurnOff();
  std::vector<double> inputGone;
  for (int i = 0; i < 20; ++i) {
    inputGone.push_back(KeyLatency(editor, keys, clock, static_cast<int>(random() % kIntervalMs)));
  }
  sim.Brick().PowerOn();
  events.Stop();
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
  };
  const auto max = [](const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
  };
  state.counters["polls_per_interval"] = polls / (quietMs / static_cast<double>(kIntervalMs));
  state.counters["exchange_ms"] = mean(exchange);
  state.counters["detect_mean"] = mean(detect);
  state.counters["detect_max"] = max(detect);
  state.counters["input_mean"] = mean(input);
  state.counters["input_max"] = max(input);
  state.counters["input_gone_max"] = max(inputGone);
  state.counters["click_mean"] = mean(click);
  state.counters["click_max"] = max(click);
  state.counters["click_failures"] = clickFailures;
}
BENCHMARK(BM_EventWatch100ms)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace tolle
