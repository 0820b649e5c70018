/*
 * Builds the poll window, which reads a set of slots from the brick once or at a chosen interval,
 * shows each value and plots them. Each slot gets a checkbox and a read-only value box, grouped
 * into frames by station::kPollGroups; beside them sit the buttons, the interval list, a status
 * line and a PollPlot. state_ holds the ticks, which boxes are enabled, regular mode and the
 * interval, and the widgets are refreshed from it by ShowTicks and ShowButtons. pass_ runs one
 * pass over the ticked slots and writes each text back through a callback. history_ keeps the
 * time-stamped values for the plot and the CSV export. RunPass is triggered by Poll Now or by
 * tmrPoll_ in regular mode. closeEvent stops the timer, and any running pass delays the window's
 * deletion until it returns.
 */
#include "window/data/frm_poll_all.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/poller_texts.h"
#include "window/data/poll_plot.h"
#include "window/dialog_service.h"

namespace tolle {

namespace t = text::poller;

namespace {

// In the variables frame, offset "at" goes to row at % 8 and column pair 2 * (at / 8): for example
// offset 19 sits at row 3, columns 4 and 5.
constexpr int kVarRows = 8;  // the 32 variables stand in four columns of eight

QPushButton* MakeButton(QWidget* parent, const char* name, std::string_view caption) {
  auto* button = new QPushButton(ToQString(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// state_ is told whether the link setup's kind is 0. tmrPoll_ is parented to the window and runs
// on the main thread.
FrmPollAll::FrmPollAll(BrickControl& brick, const LinkSetup& setup, DialogService& dialogs,
                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialogs_(dialogs),
      state_(setup.kind == 0),
      pass_(brick),
      tmrPoll_(this) {
  setObjectName(QStringLiteral("frmPollAll"));
  setWindowTitle(ToQString(t::kCaption));
  // RunPass stamps each pass through clock_, which here counts milliseconds from this point, so
  // history times are relative to the window's creation.
  elapsed_.start();
  clock_ = [this] { return elapsed_.elapsed(); };
  tmrPoll_.setObjectName(QStringLiteral("tmrPoll"));
  // Until an interval is chosen the timer runs at the one the list shows.
  tmrPoll_.setInterval(state_.IntervalMs());
  // The controls must exist before ShowTicks and ShowButtons, which write to them. The link setup
  // is applied before the link is opened.
  BuildControls();
  ApplyLinkSetup(brick, setup);
  brick.OpenLink();
  ShowTicks();
  ShowButtons();
}

FrmPollAll::~FrmPollAll() {
  // Stopping the timer first means no timeout can reach RunPass while the window is being torn
  // down.
  tmrPoll_.stop();
}

void FrmPollAll::BuildControls() {
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;

  // The five untitled frames of values: variables, sensors, motors, timers, the message.
  std::array<QGridLayout*, station::kPollGroups.size()> grids{};
  std::array<QFrame*, station::kPollGroups.size()> frames{};
  // All frames are created first and filled in the next loop.
  for (size_t g = 0; g < frames.size(); ++g) {
    frames.at(g) = new QFrame(this);
    frames.at(g)->setFrameShape(QFrame::StyledPanel);
    frames.at(g)->setObjectName(QStringLiteral("fraPoll_%1").arg(g));
    grids.at(g) = new QGridLayout(frames.at(g));
  }
  for (size_t g = 0; g < frames.size(); ++g) {
    const station::PollGroup group = station::kPollGroups.at(g);
    for (int i = group.first; i <= group.last; ++i) {
      // The slot number i is the index into PollSlots, chkEnable_ and txtPoll_ alike, and it is
      // the slot number passed to state_ and to the pass callback.
      const station::PollSlot& slot = station::PollSlots().at(static_cast<size_t>(i));
      auto* box = new QCheckBox(QString::fromStdString(slot.caption), frames.at(g));
      box->setObjectName(QStringLiteral("chkEnable_%1").arg(i));
      auto* value = new QLineEdit(frames.at(g));
      value->setObjectName(QStringLiteral("txtPoll_%1").arg(i));
      value->setReadOnly(true);
      // Motor slots get a wider value box than the others.
      value->setMinimumWidth(slot.motor ? 150 : 64);
      const int at = i - group.first;
      // The other groups are a single column, with one row per slot.
      const int row = g == 0 ? at % kVarRows : at;
      const int column = g == 0 ? 2 * (at / kVarRows) : 0;
      grids.at(g)->addWidget(box, row, column);
      grids.at(g)->addWidget(value, row, column + 1);
      chkEnable_.at(static_cast<size_t>(i)) = box;
      txtPoll_.at(static_cast<size_t>(i)) = value;
      // Each toggle is written straight into state_. When ShowTicks changes a box, this fires too,
      // with the value state_ already holds.
      connect(box, &QCheckBox::toggled, this, [this, i](bool on) { state_.SetTicked(i, on); });
    }
  }
  left->addWidget(frames.at(0));
  auto* others = new QHBoxLayout;
  // The four remaining frames sit side by side under the variables frame, aligned to the top.
  for (size_t g = 1; g < frames.size(); ++g) others->addWidget(frames.at(g), 0, Qt::AlignTop);
  left->addLayout(others);

  auto* buttons = new QHBoxLayout;
  cmdCheckAll_ = MakeButton(this, "cmdCheckAll", t::kCheckAll);
  cmdCheckNone_ = MakeButton(this, "cmdCheckNone", t::kCheckNone);
  cmdPollNow_ = MakeButton(this, "cmdPollNow", t::kPollNow);
  cmdPollRegular_ = MakeButton(this, "cmdPollRegular", t::kPollRegular);
  cmbPollTime_ = new QComboBox(this);
  cmbPollTime_->setObjectName(QStringLiteral("cmbPollTime"));
  for (const std::string& interval : station::PollIntervals()) {
    cmbPollTime_->addItem(QString::fromStdString(interval));
  }
  // The list starts at the default entry; the constructor took the timer interval from state_, not
  // from this list.
  cmbPollTime_->setCurrentIndex(station::kDefaultIntervalIndex);
  cmdExportCsv_ = MakeButton(this, "cmdExportCsv", t::kExportCsv);
  cmdExportCsv_->setToolTip(ToQString(t::kExportCsvTip));
  for (QWidget* widget : std::initializer_list<QWidget*>{cmdCheckAll_, cmdCheckNone_, cmdPollNow_,
                                                         cmdPollRegular_, cmbPollTime_}) {
    buttons->addWidget(widget);
  }
  buttons->addStretch();
  buttons->addWidget(cmdExportCsv_);
  left->addLayout(buttons);
  lblPollStatus_ = new QLabel(this);
  lblPollStatus_->setObjectName(QStringLiteral("lblPollStatus"));
  lblPollStatus_->setToolTip(ToQString(t::kStatusTip));
  left->addWidget(lblPollStatus_);
  left->addStretch();
  outer->addLayout(left);

  plot_ = new PollPlot(this);
  plot_->setMinimumSize(420, 360);
  outer->addWidget(plot_, 1);
  resize(1280, 620);

  connect(cmdCheckAll_, &QPushButton::clicked, this, [this] {
    state_.CheckAll();
    ShowTicks();
  });
  connect(cmdCheckNone_, &QPushButton::clicked, this, [this] {
    state_.CheckNone();
    ShowTicks();
  });
  connect(cmdPollNow_, &QPushButton::clicked, this, &FrmPollAll::RunPass);
  connect(cmdPollRegular_, &QPushButton::clicked, this, &FrmPollAll::OnPollRegular);
  // activated fires only on a choice by the user, not on the setCurrentIndex above.
  connect(cmbPollTime_, &QComboBox::activated, this, &FrmPollAll::OnInterval);
  connect(&tmrPoll_, &QTimer::timeout, this, &FrmPollAll::RunPass);
  connect(cmdExportCsv_, &QPushButton::clicked, this, &FrmPollAll::OnExport);
}

void FrmPollAll::ShowTicks() {
  for (int i = 0; i < station::kPollCount; ++i) {
    QCheckBox* box = chkEnable_.at(static_cast<size_t>(i));
    // Both the enabled state and the tick come from state_, so a box that state_ disables also
    // shows its stored tick.
    box->setEnabled(state_.BoxEnabled(i));
    box->setChecked(state_.Ticked(i));
  }
}

void FrmPollAll::ShowButtons() {
  cmdPollRegular_->setText(ToQString(state_.RegularCaption()));
  for (QPushButton* button : {cmdPollNow_, cmdCheckAll_, cmdCheckNone_}) {
    button->setEnabled(state_.ButtonsEnabled());
  }
  // Export is enabled only once history_ holds at least one pass.
  cmdExportCsv_->setEnabled(!history_.Passes().empty());
}

void FrmPollAll::OnPollRegular() {
  state_.ToggleRegular();
  if (state_.Regular()) {
    // The timer starts with state_'s current interval; ShowButtons then updates the caption and
    // the buttons' enabled state.
    tmrPoll_.start(state_.IntervalMs());
  } else {
    tmrPoll_.stop();
  }
  ShowButtons();
}

void FrmPollAll::OnInterval(int index) {
  // A negative index is ignored and leaves the interval as it was.
  if (index < 0) return;
  state_.ChooseInterval(cmbPollTime_->itemText(index).toStdString());
  // The timer takes the chosen interval whether it is running or not.
  tmrPoll_.setInterval(state_.IntervalMs());
}

void FrmPollAll::RunPass() {
  if (closing_) return;
  // The stamp is taken before the pass, so it marks when the pass began.
  const int64_t at = clock_();
  const auto result = pass_.Run(state_.Ticks(), [this](int i, const std::string& text) {
    txtPoll_.at(static_cast<size_t>(i))->setText(QString::fromStdString(text));
  });
  if (!result) return;  // a pass is running already
  // A close that arrived during the pass left the deletion to this point. Nothing else is touched
  // after deleteLater, since the widgets are about to go.
  if (closing_) {
    deleteLater();
    return;
  }
  // A pass is plotted only when history_ accepted it, and the plot uses the stored time rather
  // than "at".
  if (history_.Add(at, result->values)) {
    plot_->AddPass(history_.Passes().back().millis, result->values);
  }
  lblPollStatus_->setText(QString::fromStdString(station::PassStatus(*result)));
  ShowButtons();
}

void FrmPollAll::OnExport() {
  FileDialogRequest request;
  request.title = t::kExportTitle;
  request.filter = t::kExportFilter;
  request.defaultName = ToQString(t::kExportDefaultName);
  request.defaultExtension = t::kExportExtension;
  const QString path = dialogs_.SaveFile(this, request);
  // An empty path means the save dialog was cancelled.
  if (path.isEmpty()) return;
  std::string why;
  // The CSV comes from history_, so it covers the stored passes, not what the value boxes show.
  if (!station::WriteCsv(path.toStdString(), history_.Csv(), &why)) {
    dialogs_.Message(this, t::kExportErrorTitle, std::string(t::kExportErrorPrefix) + why,
                     MessageIcon::Exclamation, MessageButtons::Ok);
  }
}

void FrmPollAll::closeEvent(QCloseEvent* event) {
  // Stopping the timer and setting closing_ keeps any later RunPass from starting a pass.
  tmrPoll_.stop();
  closing_ = true;
  if (pass_.Running()) {
    pass_.Stop();  // RunPass lets the window go once the pass has returned
  } else {
    deleteLater();
  }
  // The close is always accepted; deletion follows through deleteLater, either now or once the
  // running pass returns.
  event->accept();
}

}  // namespace tolle
