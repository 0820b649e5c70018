#include "window/qt_screen.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "window/data/frm_datalog.h"
#include "window/dialog_service.h"
#include "window/frm_compile.h"
#include "window/frm_send_progress.h"

namespace tolle {

QtScreen::QtScreen(QWidget& mainWindow, const StationSettings& settings, DialogService& dialogs,
                   QTimer& pauseTimer)
    : main_(mainWindow), settings_(settings), dialogs_(dialogs), pauseTimer_(pauseTimer) {
  clock_.start();
}

QtScreen::~QtScreen() = default;

FrmCompile& QtScreen::Results() {
  if (!results_) results_ = std::make_unique<FrmCompile>(settings_);
  results_->LoadOnce(main_);
  return *results_;
}

void QtScreen::ClearResults() {
  Results().Clear();
}

void QtScreen::AppendResults(std::string_view text, bool isError) {
  FrmCompile& results = Results();
  results.show();
  results.Append(text, isError);
}

bool QtScreen::ResultsEmpty() const {
  return !results_ || results_->IsEmpty();
}

MessageAnswer QtScreen::MessageBox(std::string_view title, std::string_view text, MessageIcon icon,
                                   MessageButtons buttons) {
  return dialogs_.Message(&main_, title, text, icon, buttons);
}

void QtScreen::DoEvents() {
  QCoreApplication::processEvents();
}

uint32_t QtScreen::TickCount() {
  return static_cast<uint32_t>(clock_.elapsed());
}

void QtScreen::Pause(uint32_t ms) {
  QEventLoop loop;
  pauseTimer_.setSingleShot(true);
  pauseTimer_.setInterval(static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)));
  const auto connection =
      QObject::connect(&pauseTimer_, &QTimer::timeout, &loop, &QEventLoop::quit);
  pauseTimer_.start();
  loop.exec();
  QObject::disconnect(connection);
  pauseTimer_.stop();
}

void QtScreen::ShowProgress(std::string_view phase) {
  if (!progress_) {
    progress_ = std::make_unique<FrmSendProgress>(&main_);
  }
  progress_->SetPhase(phase);
  progress_->show();
}

void QtScreen::SetProgress(int64_t done, int64_t total) {
  if (progress_) progress_->SetProgress(done, total);
}

void QtScreen::CloseProgress() {
  progress_.reset();
}

// The data windows (poll result, datalog, memory map, statistics) belong to their own panels;
// until those exist the values are not shown.
void QtScreen::ShowPollResult(int16_t) {}
// The datalog window frmDatalog, shown without holding the caller, with the entries read.
void QtScreen::ShowDatalog(const std::vector<DatalogEntry>& entries) {
  FrmDatalog& window = FrmDatalog::Of(main_, dialogs_);
  window.LoadData(entries);
  window.show();
  window.raise();
}
void QtScreen::ShowMemMap(const std::vector<int16_t>&) {}
void QtScreen::ShowStatistics(const RetransmitStats&, bool) {}

bool QtScreen::StartProgram(const std::string& path) {
  return QProcess::startDetached(QString::fromStdString(path), {});
}

void QtScreen::CloseAll() {
  progress_.reset();
  if (results_) results_->close();
}

}  // namespace tolle
