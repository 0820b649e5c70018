// Speed of the syntax check over generated programs, and of its parts. Targets: at least
// 2,000,000 lines a second for 100,000 lines, and 1,000,000 lines at most 11 times as long.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "language/driver.h"
#include "language/program_lines.h"
#include "program_generator.h"
#include "shared/null_brick.h"
#include "shared/screen_port.h"

namespace tolle::bench {
namespace {

// Keeps only the size of the results text.
class CountingScreen : public ScreenPort {
 public:
  // Resetting to zero means result_bytes reports only the text appended since the last clear, not
  // a total over all iterations.
  void ClearResults() override { resultBytes = 0; }
  void AppendResults(std::string_view text, bool) override { resultBytes += text.size(); }
  bool ResultsEmpty() const override { return resultBytes == 0; }
  MessageAnswer MessageBox(std::string_view, std::string_view, MessageIcon,
                           MessageButtons) override {
    // Always answers Ok, so a message never stops the check waiting for a person.
    return MessageAnswer::Ok;
  }
  void DoEvents() override {}
  // A clock that advances by one on each call, so successive reads always differ without touching
  // wall time.
  uint32_t TickCount() override { return ++ticks; }
  void Pause(uint32_t) override {}
  void ShowProgress(std::string_view) override {}
  void SetProgress(int64_t, int64_t) override {}
  void CloseProgress() override {}
  void ShowPollResult(int16_t) override {}
  void ShowDatalog(const std::vector<DatalogEntry>&) override {}
  void ShowMemMap(const std::vector<int16_t>&) override {}
  void ShowStatistics(const RetransmitStats&, bool) override {}
  bool StartProgram(const std::string&) override { return true; }

  size_t resultBytes = 0;
  uint32_t ticks = 0;
};

void BM_SyntaxCheck(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  // Generated once before the loop, so only the check itself is timed.
  const std::string program = GenerateProgram(lines);
  Globals g;
  g.giBrickType = kRcx;
  CountingScreen screen;
  NullBrick brick;
  Language lang(g, screen, brick);
  for (auto _ : state) {
    std::string working = RunSyntaxCheck(lang, program, {});
    benchmark::DoNotOptimize(working.data());
  }
  // Items are lines, so the reported rate is lines per second, the figure the 2,000,000 target is
  // about.
  state.SetItemsProcessed(state.iterations() * lines);
  // Taken after the last iteration, so it holds what that run produced.
  state.counters["result_bytes"] = static_cast<double>(screen.resultBytes);
}
BENCHMARK(BM_SyntaxCheck)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The check of a text that includes a file many times: linear in the expanded size.
void BM_SyntaxCheckWithIncludes(benchmark::State& state) {
  const int includes = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / "tolle_bench_includes";
  std::filesystem::create_directories(dir);
  // The same fixed temp folder is reused, and part.rcp is rewritten with 100 generated lines each
  // run.
  std::ofstream(dir / "part.rcp") << GenerateProgram(100).substr(0);
  std::string program;
  for (int i = 0; i < includes; ++i) program += "On(0)\n#INCLUDE(part.rcp)\n";
  Globals g;
  CountingScreen screen;
  NullBrick brick;
  Language lang(g, screen, brick);
  for (auto _ : state) {
    // Unlike the first benchmark, which passes an empty folder, this one passes the folder that
    // holds part.rcp.
    std::string working = RunSyntaxCheck(lang, program, dir);
    benchmark::DoNotOptimize(working.data());
  }
  // 101 lines per include: the 100 of part.rcp plus the On(0) before it; with Arg 1000 that is
  // 101,000 lines an iteration.
  state.SetItemsProcessed(state.iterations() * includes * 101);
}
BENCHMARK(BM_SyntaxCheckWithIncludes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LineReader(benchmark::State& state) {
  const std::string program = GenerateProgram(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    LineReader reader(program);
    std::string_view line;
    size_t count = 0;
    while (reader.Next(line)) count += PrepareLine(line).size();
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineReader)->Arg(100'000);

}  // namespace
}  // namespace tolle::bench
