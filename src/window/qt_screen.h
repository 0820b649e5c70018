// The station's screen port: the results window, the progress window, message boxes through
// the dialog service, and waits that keep the window responsive.
#pragma once

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>

#include "shared/screen_port.h"
#include "shared/settings.h"

class QTimer;
class QWidget;

namespace tolle {

class DialogService;
class FrmCompile;
class FrmDataResults;
class FrmMemMap;
class FrmSendProgress;
class FrmTransStatistics;

class QtScreen : public ScreenPort {
 public:
  // mainWindow: parent of the boxes and the anchor of the results window; pauseTimer: the main
  // window's tmrPause.
  QtScreen(QWidget& mainWindow, const StationSettings& settings, DialogService& dialogs,
           QTimer& pauseTimer);
  ~QtScreen() override;

  void ClearResults() override;
  void AppendResults(std::string_view text, bool isError) override;
  bool ResultsEmpty() const override;
  MessageAnswer MessageBox(std::string_view title, std::string_view text, MessageIcon icon,
                           MessageButtons buttons) override;
  void DoEvents() override;
  uint32_t TickCount() override;
  void Pause(uint32_t ms) override;
  void ShowProgress(std::string_view phase) override;
  void SetProgress(int64_t done, int64_t total) override;
  void CloseProgress() override;
  void ShowPollResult(int16_t value) override;
  void ShowDatalog(const std::vector<DatalogEntry>& entries) override;
  void ShowMemMap(const std::vector<int16_t>& map) override;
  void ShowStatistics(const RetransmitStats& stats, bool shortTerm) override;
  bool StartProgram(const std::string& path) override;

  // The results window, created on first use.
  FrmCompile& Results();
  // The progress window while a check or download runs, else null.
  FrmSendProgress* Progress() const { return progress_.get(); }
  // Closes the windows this port opened.
  void CloseAll();

  // Where the statistics window reads a table anew ("Refresh every second"): the link's own
  // counters. Unset, the window only shows what the commands fetched.
  using StatisticsSource = std::function<std::optional<RetransmitStats>(bool shortTerm)>;
  void SetStatisticsSource(StatisticsSource source) { statisticsSource_ = std::move(source); }

  // The data windows, null until a command first shows them.
  FrmDataResults* DataResults() const { return dataResults_.get(); }
  FrmMemMap* MemMap() const { return memMap_.get(); }
  FrmTransStatistics* Statistics() const { return statistics_.get(); }

 private:
  QWidget& main_;
  const StationSettings& settings_;
  DialogService& dialogs_;
  QTimer& pauseTimer_;
  std::unique_ptr<FrmCompile> results_;
  std::unique_ptr<FrmSendProgress> progress_;
  std::unique_ptr<FrmDataResults> dataResults_;
  std::unique_ptr<FrmMemMap> memMap_;
  std::unique_ptr<FrmTransStatistics> statistics_;
  StatisticsSource statisticsSource_;
  QElapsedTimer clock_;
};

}  // namespace tolle
