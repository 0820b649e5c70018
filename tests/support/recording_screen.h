// A ScreenPort for tests: records what the core shows instead of showing it.
//
// The tick count is a fake clock that advances by tickStep on every DoEvents, so waits that
// loop on the tick count (Delay, Pause) end after a known number of event rounds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/screen_port.h"

namespace tolle::testing {

class RecordingScreen : public ScreenPort {
 public:
  struct Box {
    std::string title;
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
  };

  // Results window.
  void ClearResults() override {
    results.clear();
    errorResults.clear();
  }
  void AppendResults(std::string_view text, bool isError) override {
    results.append(text);
    if (isError) errorResults.append(text);
    shown.push_back("frmCompile");
  }
  bool ResultsEmpty() const override { return results.empty(); }

  MessageAnswer MessageBox(std::string_view title, std::string_view text, MessageIcon icon,
                           MessageButtons buttons) override {
    boxes.push_back({std::string(title), std::string(text), icon, buttons});
    return nextAnswer;
  }

  void DoEvents() override {
    ++eventRounds;
    ticks += tickStep;
    if (onEvents) onEvents();
  }
  uint32_t TickCount() override { return ticks; }
  void Pause(uint32_t ms) override {
    pauses.push_back(ms);
    ticks += ms;
  }

  void ShowProgress(std::string_view phase) override {
    progressOpen = true;
    phases.emplace_back(phase);
  }
  void SetProgress(int64_t done, int64_t total) override {
    progressDone = done;
    progressTotal = total;
  }
  void CloseProgress() override {
    progressOpen = false;
    ++progressCloses;
  }

  void ShowPollResult(int16_t value) override {
    pollResults.push_back(value);
    shown.push_back("frmDataResults");
  }
  void ShowDatalog(const std::vector<DatalogEntry>& entries) override {
    datalog = entries;
    shown.push_back("frmDatalog");
  }
  void ShowMemMap(const std::vector<int16_t>& map) override {
    memMap = map;
    shown.push_back("frmMemMap");
  }
  void ShowStatistics(const RetransmitStats& stats, bool shortTerm) override {
    statistics = stats;
    statisticsShortTerm = shortTerm;
    shown.push_back("frmTransStatistics");
  }
  bool StartProgram(const std::string& path) override {
    startedPrograms.push_back(path);
    return startProgramResult;
  }

  // What was recorded.
  std::string results;       // the whole results text
  std::string errorResults;  // the part of it added in the error colour
  std::vector<Box> boxes;
  std::vector<std::string> phases;
  bool progressOpen = false;
  int progressCloses = 0;
  int64_t progressDone = 0;
  int64_t progressTotal = 0;
  std::vector<int16_t> pollResults;
  std::vector<DatalogEntry> datalog;
  std::vector<int16_t> memMap;
  RetransmitStats statistics{};
  bool statisticsShortTerm = false;
  std::vector<std::string> startedPrograms;
  std::vector<uint32_t> pauses;
  std::vector<std::string> shown;  // names of the windows shown, in order
  int eventRounds = 0;

  // Behaviour.
  MessageAnswer nextAnswer = MessageAnswer::Ok;
  bool startProgramResult = true;
  uint32_t ticks = 0;
  // What the pending events do, if anything (a click that starts an exchange, ...).
  std::function<void()> onEvents;
  uint32_t tickStep = 10;
};

}  // namespace tolle::testing
