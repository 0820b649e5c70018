// How fast a step answers (target: within 16 ms): from the Step click's call into the stepping
// core to the view of the new stopped line, on the built-in simulated brick, with the program's
// one task alone and with nine more tasks busy beside it.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "brick/protocol/assembler.h"
#include "station/program_stepping.h"

namespace tolle {
namespace {

using protocol::Assembler;
constexpr int16_t kVar = 0, kConst = 2;

// Task 0: while (1) { v1 += 1; gosub 0; if (v1 > 100) v1 = 0 } on lines 1..7; subroutine 0
// adds to v2 (line 20); tasks 1..busy loop for ever on one line each.
struct Program {
  explicit Program(sim::SimBrick& brick, int busy) {
    Body(brick, Assembler::BodyKind::kTask, 0, [](Assembler& a) {
      a.SetLine(1);
      a.While(kConst, 1, 2, kConst, 1);
      a.SetLine(2);
      a.Add(a.encoder().SumVar(1, kConst, 1));
      a.SetLine(3);
      a.Add(a.encoder().GoSub(0));
      a.SetLine(4);
      a.If(kVar, 1, 0, kConst, 100);
      a.SetLine(5);
      a.Add(a.encoder().SetVar(1, kConst, 0));
      a.SetLine(6);
      a.EndIf();
      a.SetLine(7);
      a.EndWhile();
    });
    Body(brick, Assembler::BodyKind::kSub, 0, [](Assembler& a) {
      a.SetLine(20);
      a.Add(a.encoder().SumVar(2, kConst, 1));
    });
    for (int t = 1; t <= busy; ++t) {
      Body(brick, Assembler::BodyKind::kTask, static_cast<int16_t>(t), [t](Assembler& a) {
        a.SetLine(30 + t);
        a.While(kConst, 1, 2, kConst, 1);
        a.Add(a.encoder().SumVar(static_cast<int16_t>(10 + t), kConst, 1));
        a.EndWhile();
      });
    }
  }
  template <typename Make>
  void Body(sim::SimBrick& brick, Assembler::BodyKind kind, int16_t number, Make make) {
    Assembler a(BrickKind::kRcx);
    a.Begin(kind, number);
    make(a);
    const Assembler::Result r = a.Finish();
    const sim::BodyRef ref{
        kind == Assembler::BodyKind::kTask ? sim::BodyKind::kTask : sim::BodyKind::kSub, number};
    brick.LoadBody(0, ref.kind, number, r.code);
    maps[ref] = r.lines;
  }
  std::map<sim::BodyRef, protocol::LineMap> maps;
};

void BM_Step(benchmark::State& state) {
  const int busy = static_cast<int>(state.range(0));
  sim::SimBrick brick;
  Program program(brick, busy);
  station::ProgramStepping stepping;
  stepping.Use(&brick);
  stepping.SetLineMaps(program.maps);
  stepping.Step();  // starts task 0 and stops at its first line
  for (int t = 1; t <= busy; ++t) brick.StartTask(t);
  int64_t lines = 0;
  for (auto _ : state) {
    stepping.Step();
    const station::ProgramStepping::View view = stepping.Look();
    if (view.stoppedLine < 0) {
      state.SkipWithError("the step did not reach a line");
      break;
    }
    lines += view.stoppedLine;
    benchmark::DoNotOptimize(view);
  }
  // The mean line stopped at (lines 1..7 and 20 take turns), to show the steps move.
  state.counters["mean_line"] =
      static_cast<double>(lines) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_Step)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolle
