// The screen port of tollemarcher-cli: the results window is standard output (each CR LF
// written as a plain line feed), message boxes and progress go to standard error. Text of
// either is shown with its non-printing bytes escaped (terminal_text.h).
#pragma once

#include <chrono>
#include <ostream>

#include "shared/screen_port.h"

namespace tolle::cli {

class StdoutScreen : public ScreenPort {
 public:
  StdoutScreen(std::ostream& out, std::ostream& err);
  ~StdoutScreen() override;

  void ClearResults() override;
  void AppendResults(std::string_view text, bool isError) override;
  bool ResultsEmpty() const override { return resultsEmpty_; }

  MessageAnswer MessageBox(std::string_view title, std::string_view text, MessageIcon icon,
                           MessageButtons buttons) override;

  void DoEvents() override {}
  uint32_t TickCount() override;
  void Pause(uint32_t ms) override;

  void ShowProgress(std::string_view) override {}
  void SetProgress(int64_t, int64_t) override {}
  void CloseProgress() override {}

  void ShowPollResult(int16_t value) override;
  void ShowDatalog(const std::vector<DatalogEntry>& entries) override;
  void ShowMemMap(const std::vector<int16_t>& map) override;
  void ShowStatistics(const RetransmitStats& stats, bool shortTerm) override;
  bool StartProgram(const std::string& path) override;

  // True once any error text was added to the results.
  bool HadErrors() const { return hadErrors_; }
  // Writes a carriage return still held back and flushes.
  void Flush();

 private:
  // Writes text with each CR LF as LF; a CR at the end is held until the next text shows
  // whether an LF follows it.
  void WriteResults(std::string_view text);

  std::ostream& out_;
  std::ostream& err_;
  bool resultsEmpty_ = true;
  bool hadErrors_ = false;
  bool pendingCr_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tolle::cli
