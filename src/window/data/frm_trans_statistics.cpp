/*
 * Shows one retransmission table as twelve numbered rows with two values each. The constructor
 * lays out two groups of six rows and a one-second timer that the check box starts and stops.
 * LoadStatistics fills the caption and rows from station::ViewRetransmitStats and remembers which
 * table it showed. Each timer tick calls OnRefresh, which asks source_ for that same table again.
 * Closing the window unchecks the box, which stops the timer.
 */
#include "window/data/frm_trans_statistics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/data_tool_texts.h"
#include "station/retransmit_view.h"
#include "window/dialog_service.h"

namespace tolle {
namespace {

// The timer interval while "Refresh every second" is checked.
constexpr int kRefreshMs = 1000;
// Two groups of six give the twelve rows that lblDim1_ and lblDim2_ hold.
constexpr int kRowsPerGroup = 6;

// A sunken panel with right-aligned text, used for each shown number.
QLabel* Value(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(60);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

FrmTransStatistics::FrmTransStatistics(Source source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)), tmrRefresh_(this) {
  setObjectName(QStringLiteral("frmTransStatistics"));
  using station::text::kFirstDim;
  using station::text::kSecondDim;
  auto* grid = new QGridLayout;
  // Two groups of six rows side by side, each with its row captions and two columns.
  for (int group = 0; group < 2; ++group) {
    // Each group takes three grid columns: its row captions and then its two values. Group 0 uses
    // columns 0 to 2 and group 1 uses columns 3 to 5.
    const int column = group * 3;
    grid->addWidget(new QLabel(ToQString(kFirstDim), this), 0, column + 1);
    grid->addWidget(new QLabel(ToQString(kSecondDim), this), 0, column + 2);
    for (int r = 0; r < kRowsPerGroup; ++r) {
      // For example, group 1 and r = 2 give i = 8. That row is captioned "9" and its labels are
      // named lblDim1_8 and lblDim2_8.
      const int i = group * kRowsPerGroup + r;
      grid->addWidget(new QLabel(QString::number(i + 1), this), r + 1, column);
      lblDim1_[static_cast<size_t>(i)] = Value(this, QStringLiteral("lblDim1_%1").arg(i));
      lblDim2_[static_cast<size_t>(i)] = Value(this, QStringLiteral("lblDim2_%1").arg(i));
      grid->addWidget(lblDim1_[static_cast<size_t>(i)], r + 1, column + 1);
      grid->addWidget(lblDim2_[static_cast<size_t>(i)], r + 1, column + 2);
    }
  }
  // Column 3 holds the second group's row captions and is kept at least 24 pixels wide.
  grid->setColumnMinimumWidth(3, 24);
  chkRefresh_ = new QCheckBox(ToQString(station::text::kRefreshEverySecond), this);
  chkRefresh_->setObjectName(QStringLiteral("chkRefresh"));
  chkRefresh_->setToolTip(ToQString(station::text::kRefreshTip));
  auto* cmdClose = new QPushButton(ToQString(station::text::kClose), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setToolTip(ToQString(station::text::kCloseTip));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  auto* note = new QLabel(ToQString(station::text::kStatisticsNote), this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkRefresh_);
  bottom->addStretch();
  bottom->addWidget(cmdClose);
  layout->addLayout(bottom);

  tmrRefresh_.setObjectName(QStringLiteral("tmrRefresh"));
  tmrRefresh_.setInterval(kRefreshMs);
  connect(&tmrRefresh_, &QTimer::timeout, this, &FrmTransStatistics::OnRefresh);
  // The box alone drives the timer. Unchecking it, which closeEvent also does, stops the reads.
  connect(chkRefresh_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      tmrRefresh_.start();
    } else {
      tmrRefresh_.stop();
    }
  });
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void FrmTransStatistics::LoadStatistics(const RetransmitStats& stats, bool shortTerm) {
  // The kind of table is remembered so refresh ticks read the same table again.
  shortTerm_ = shortTerm;
  const station::RetransmitView view = station::ViewRetransmitStats(stats, shortTerm);
  setWindowTitle(ToQString(view.caption));
  // Rows are filled up to the length of view.dim1, and dim2 is read at the same index.
  for (size_t i = 0; i < view.dim1.size(); ++i) {
    lblDim1_[i]->setText(ToQString(view.dim1[i]));
    lblDim2_[i]->setText(ToQString(view.dim2[i]));
  }
}

void FrmTransStatistics::OnRefresh() {
  // With no source set, refreshing does nothing.
  if (!source_) return;
  // A table that cannot be read leaves the rows as they were.
  if (const std::optional<RetransmitStats> stats = source_(shortTerm_)) {
    LoadStatistics(*stats, shortTerm_);
  }
}

// A closed window reads nothing more; its box is cleared so it opens still.
void FrmTransStatistics::closeEvent(QCloseEvent* event) {
  // Unchecking fires toggled, which stops tmrRefresh_.
  chkRefresh_->setChecked(false);
  QWidget::closeEvent(event);
}

}  // namespace tolle
