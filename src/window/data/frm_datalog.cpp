/*
 * Builds the datalog window: a list with one line per entry, a chart with one line series per
 * logged source, and CSV export. Of finds or creates the owner's single window of this kind. Each
 * LoadData copies the entries, rebuilds the list, enables export only when there are entries, and
 * redraws the plot through ShowPlot. The entries kept in entries_ are the only source for both the
 * plot and the export.
 */
#include "window/data/frm_datalog.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "station/csv_table.h"
#include "station/datalog_view.h"
#include "window/dialog_service.h"

namespace tolle {

namespace {

constexpr std::string_view kCaption = "RCX Datalog";
constexpr std::string_view kExportCaption = "Export CSV\u2026";
constexpr std::string_view kExportTip = "Save the datalog as a CSV file (item,type,number,value)";
constexpr std::string_view kExportTitle = "Export CSV";
constexpr std::string_view kExportFilter = "CSV Files (*.csv)|*.csv";
constexpr std::string_view kExportDefaultName = "datalog.csv";
constexpr std::string_view kExportErrorTitle = "Export Error";
constexpr std::string_view kExportError = "The datalog could not be written to ";
constexpr std::string_view kItemAxis = "Item";
constexpr std::string_view kValueAxis = "Value";
// Point markers are drawn while a line has few enough points to tell them apart.
constexpr size_t kMarkedPoints = 60;

}  // namespace

// The chart is created without a parent; the chart view takes ownership of it. Export starts
// disabled and is enabled only by a LoadData that brings entries.
FrmDatalog::FrmDatalog(QWidget& owner, DialogService& dialogs)
    : QWidget(&owner, Qt::Window),
      dialogs_(dialogs),
      lstDatalog_(new QListWidget(this)),
      chart_(new QChart()),
      chtDatalog_(new QChartView(chart_, this)),
      cmdExportCsv_(new QPushButton(ToQString(kExportCaption), this)) {
  setObjectName(QStringLiteral("frmDatalog"));
  setWindowTitle(ToQString(kCaption));
  lstDatalog_->setObjectName(QStringLiteral("lstDatalog"));
  lstDatalog_->setUniformItemSizes(true);
  chtDatalog_->setObjectName(QStringLiteral("chtDatalog"));
  chtDatalog_->setRenderHint(QPainter::Antialiasing);
  chtDatalog_->setMinimumSize(360, 260);
  chart_->legend()->setAlignment(Qt::AlignBottom);
  cmdExportCsv_->setObjectName(QStringLiteral("cmdExportCsv"));
  cmdExportCsv_->setToolTip(ToQString(kExportTip));
  cmdExportCsv_->setEnabled(false);
  connect(cmdExportCsv_, &QPushButton::clicked, this, &FrmDatalog::OnExportCsv);

  auto* views = new QHBoxLayout();
  views->addWidget(lstDatalog_, 2);
  views->addWidget(chtDatalog_, 3);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(cmdExportCsv_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(views, 1);
  layout->addLayout(buttons);
  resize(820, 420);
}

FrmDatalog& FrmDatalog::Of(QWidget& owner, DialogService& dialogs) {
  // The search covers only direct children with the object name the constructor sets, so later
  // calls return the first window. That window keeps the DialogService it was built with, even if
  // a later call passes another.
  auto* window =
      owner.findChild<FrmDatalog*>(QStringLiteral("frmDatalog"), Qt::FindDirectChildrenOnly);
  if (window == nullptr) window = new FrmDatalog(owner, dialogs);
  return *window;
}

void FrmDatalog::LoadData(const std::vector<DatalogEntry>& vData) {
  // The window keeps its own copy, so export and replot do not depend on the caller's vector
  // staying alive.
  entries_ = vData;
  // Clearing first makes each load replace the list instead of adding to it.
  lstDatalog_->clear();
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(entries_.size()));
  for (size_t i = 0; i < entries_.size(); ++i) {
    lines.append(QString::fromStdString(station::DatalogLine(i, entries_[i])));
  }
  lstDatalog_->addItems(lines);
  cmdExportCsv_->setEnabled(!entries_.empty());
  ShowPlot();
}

void FrmDatalog::ShowPlot() {
  // removeAllSeries deletes the old series. Axes are only detached by removeAxis, which hands them
  // back to the caller, so they are deleted here explicitly. The series go first so that no series
  // is still attached to an axis being deleted.
  chart_->removeAllSeries();
  for (QAbstractAxis* axis : chart_->axes()) {
    chart_->removeAxis(axis);
    delete axis;
  }
  const std::vector<station::DatalogSeries> all = station::DatalogSeriesOf(entries_);
  auto* items = new QValueAxis();
  items->setTitleText(ToQString(kItemAxis));
  items->setLabelFormat(QStringLiteral("%d"));
  auto* values = new QValueAxis();
  values->setTitleText(ToQString(kValueAxis));
  values->setLabelFormat(QStringLiteral("%d"));
  chart_->addAxis(items, Qt::AlignBottom);
  chart_->addAxis(values, Qt::AlignLeft);
  // The extremes start reversed, so the first point sets both low and high.
  int low = std::numeric_limits<int>::max();
  int high = std::numeric_limits<int>::min();
  for (const station::DatalogSeries& source : all) {
    auto* series = new QLineSeries();
    series->setName(QString::fromStdString(source.name));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(source.points.size()));
    for (const auto& [item, value] : source.points) {
      points.append(QPointF(item, value));
      low = std::min<int>(low, value);
      high = std::max<int>(high, value);
    }
    series->replace(points);
    // Point markers are shown only for series of at most kMarkedPoints points.
    series->setPointsVisible(source.points.size() <= kMarkedPoints);
    chart_->addSeries(series);
    series->attachAxis(items);
    series->attachAxis(values);
  }
  // With no series the value axis gets 0 to 1. A flat line is widened by one each way, so all
  // values of 5 give 4 to 6 and the axis never has a zero span.
  if (all.empty()) {
    low = 0;
    high = 1;
  } else if (low == high) {
    --low;
    ++high;
  }
  // The item axis runs from 0 to the last entry index, but never ends below 1: ten entries give 0
  // to 9, while one entry or none give 0 to 1.
  const int lastItem = std::max(1, static_cast<int>(entries_.size()) - 1);
  items->setRange(0, lastItem);
  // applyNiceNumbers may widen the range to round tick values, so the ends can lie past the data.
  items->applyNiceNumbers();
  values->setRange(low, high);
  values->applyNiceNumbers();
  // The legend is hidden when there are no series to name.
  chart_->legend()->setVisible(!all.empty());
}

void FrmDatalog::OnExportCsv() {
  const QString file = dialogs_.SaveFile(this, {.title = kExportTitle,
                                                .filter = kExportFilter,
                                                .defaultName = ToQString(kExportDefaultName),
                                                .folder = {},
                                                .defaultExtension = ".csv"});
  // An empty path means the save dialog was cancelled; nothing is written.
  if (file.isEmpty()) return;
  std::string why;
  if (!station::WriteCsv(file.toStdString(), station::DatalogCsv(entries_), &why)) {
    // The message is the prefix, the path, a CR LF and the reason WriteCsv reported.
    const std::string text = std::string(kExportError) + file.toStdString() + ":\r\n" + why;
    dialogs_.Message(this, kExportErrorTitle, text, MessageIcon::Exclamation, MessageButtons::Ok);
  }
}

}  // namespace tolle
