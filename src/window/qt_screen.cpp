/*
 * Puts the station's screen port on Qt widgets. The results, progress and data windows are made
 * the first time they are needed and kept as children of the main window, except the datalog
 * window, which is looked up by name. Message boxes go through the dialog service. Pause runs a
 * local event loop on the main window's shared pause timer, so the window stays live during the
 * wait. CloseAll destroys the progress window and only closes the others, so later commands can
 * reuse them.
 */
#include "window/qt_screen.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "shared/brick_kind.h"
#include "window/data/frm_data_results.h"
#include "window/data/frm_datalog.h"
#include "window/data/frm_mem_map.h"
#include "window/data/frm_trans_statistics.h"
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
  // LoadOnce is called with the main window on every access, not only when the window is first
  // created.
  if (!results_) results_ = std::make_unique<FrmCompile>(settings_);
  results_->LoadOnce(main_);
  return *results_;
}

void QtScreen::ClearResults() {
  Results().Clear();
}

void QtScreen::AppendResults(std::string_view text, bool isError) {
  FrmCompile& results = Results();
  // The window is shown before the text is added, so appending also brings back a results window
  // that was closed.
  results.show();
  results.Append(text, isError);
}

bool QtScreen::ResultsEmpty() const {
  // Being const, this never creates the window: a window that was never made counts as empty.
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
  // Milliseconds since construction, cut to 32 bits, so the count wraps after 2^32 ms, about 49.7
  // days.
  return static_cast<uint32_t>(clock_.elapsed());
}

void QtScreen::Pause(uint32_t ms) {
  QEventLoop loop;
  pauseTimer_.setSingleShot(true);
  // setInterval takes an int, so the wait is clamped to INT32_MAX. For example, 3000000000 ms
  // becomes 2147483647.
  pauseTimer_.setInterval(static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)));
  const auto connection =
      QObject::connect(&pauseTimer_, &QTimer::timeout, &loop, &QEventLoop::quit);
  pauseTimer_.start();
  loop.exec();
  // The connection is dropped and the timer stopped, so the shared timer is left idle with no link
  // to this loop.
  QObject::disconnect(connection);
  pauseTimer_.stop();
}

void QtScreen::ShowProgress(std::string_view phase) {
  if (!progress_) {
    progress_ = std::make_unique<FrmSendProgress>(&main_);
  }
  // A second call reuses the open window and only changes its phase.
  progress_->SetPhase(phase);
  progress_->show();
}

void QtScreen::SetProgress(int64_t done, int64_t total) {
  if (progress_) progress_->SetProgress(done, total);
}

void QtScreen::CloseProgress() {
  // Destroying the window makes Progress() null and turns later SetProgress calls into no-ops.
  progress_.reset();
}

// The data windows are made on first use and kept: each later command fills them anew. They
// are shown beside the main window without holding it.
namespace {

void ShowBeside(QWidget& window) {
  window.show();
  window.raise();
}

}  // namespace

void QtScreen::ShowPollResult(int16_t value) {
  if (!dataResults_) dataResults_ = std::make_unique<FrmDataResults>(&main_);
  dataResults_->ShowPoll(value);
  ShowBeside(*dataResults_);
}

void QtScreen::ShowDatalog(const std::vector<DatalogEntry>& entries) {
  FrmDatalog& window = FrmDatalog::Of(main_, dialogs_);
  window.LoadData(entries);
  ShowBeside(window);
}

void QtScreen::ShowMemMap(const std::vector<int16_t>& map) {
  if (!memMap_) memMap_ = std::make_unique<FrmMemMap>(&main_);
  memMap_->LoadMemMap(map, BrickKindOf(settings_.giBrickType));
  ShowBeside(*memMap_);
}

void QtScreen::ShowStatistics(const RetransmitStats& stats, bool shortTerm) {
  if (!statistics_) {
    statistics_ = std::make_unique<FrmTransStatistics>(
        [this](bool shortTable) -> std::optional<RetransmitStats> {
          // statisticsSource_ is read at each call rather than captured, so a source set after the
          // window exists still takes effect.
          if (!statisticsSource_) return std::nullopt;
          return statisticsSource_(shortTable);
        },
        &main_);
  }
  statistics_->LoadStatistics(stats, shortTerm);
  ShowBeside(*statistics_);
}

bool QtScreen::StartProgram(const std::string& path) {
  // The program is started with no arguments and runs on by itself. The result is false if it
  // could not be started.
  return QProcess::startDetached(QString::fromStdString(path), {});
}

void QtScreen::CloseAll() {
  progress_.reset();
  if (results_) results_->close();
  for (QWidget* window :
       std::initializer_list<QWidget*>{dataResults_.get(), memMap_.get(), statistics_.get()}) {
    if (window != nullptr) window->close();
  }
  // The datalog window is not held by this port, so it is found among the main window's direct
  // children by its object name.
  auto* datalog =
      main_.findChild<FrmDatalog*>(QStringLiteral("frmDatalog"), Qt::FindDirectChildrenOnly);
  if (datalog != nullptr) datalog->close();
}

}  // namespace tolle
