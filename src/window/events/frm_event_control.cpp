/*
 * Builds the event control window: an event-time box with a Start/Stop button, then four framed
 * groups (poll, memory map, datalog and program execution), each usable only while its check box
 * is ticked. Start reads every control into an EventPanelInput through Input() and passes it to
 * the EventControl. If Start accepts, Lock disables every named widget except Start/Stop and the
 * status line. A second click stops the watch, and Unlock restores the idle state. Chosen file
 * names are written straight into the control's settings strings and shown by their last 25
 * characters. Closing the window always calls Close on the control.
 */
#include "window/events/frm_event_control.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "shared/brick_kind.h"
#include "station/event_texts.h"
#include "window/dialog_service.h"

namespace tolle {
namespace {

namespace et = text::events;

// Labels show at most this many characters from the end of a path, so the file name itself stays
// visible. For example, a 40-character path shows only its last 25 characters.
constexpr int kShownNameLength = 25;
const QString kGreen = QStringLiteral("#00ff00");
const QString kRed = QStringLiteral("#ff0000");

// right() returns the whole string when it is shorter than kShownNameLength, so short names appear
// unchanged and an empty setting gives an empty label.
QString LastChars(const std::string& name) {
  return QString::fromStdString(name).right(kShownNameLength);
}

// The colour is also kept in the "backColor" property, so it can be read back from the button
// without parsing the style sheet.
void Paint(QPushButton* button, const QString& colour) {
  button->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour));
  button->setProperty("backColor", colour);
}

// Returns the index of the first checked option, or 0 when none is checked. For example, four file
// options with the third checked give 2. It works for any array of radio-button pointers.
int CheckedIndex(const auto& options) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i]->isChecked()) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

// Order matters here: BuildControls must create chkDatalog_ before it can be disabled, and
// lblEventStatus_ before ShowStatus writes to it.
FrmEventControl::FrmEventControl(station::EventControl& control, DialogService& dialogs,
                                 int16_t brickType, QWidget* parent)
    : QWidget(parent, Qt::Window), control_(control), dialogs_(dialogs), brickType_(brickType) {
  setObjectName(QStringLiteral("frmEventControl"));
  setWindowTitle(ToQString(station::event_text::kCaption));
  BuildControls();
  // A CyberMaster gets no datalog. The enabling rules already disabled the datalog group, so with
  // its box disabled the group can never be switched on.
  if (brickType_ == kCyberMaster) chkDatalog_->setEnabled(false);
  ShowStatus();
}

FrmEventControl::~FrmEventControl() = default;

// Frame names begin with "Frame", which Unlock matches by the "Fram" prefix to re-enable the
// frames.
QGroupBox* FrmEventControl::Frame(const char* name, std::string_view title) {
  auto* frame = new QGroupBox(ToQString(title), this);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

// Every widget made by these helpers gets an object name. Lock disables only named children, so a
// widget without a name would stay usable while the watch runs.
QPushButton* FrmEventControl::Button(const text::ControlText& control) {
  auto* button = new QPushButton(ToQString(control.caption), this);
  button->setObjectName(ToQString(control.name));
  if (!control.tooltip.empty()) button->setToolTip(ToQString(control.tooltip));
  // Help buttons whose caption is "?" are kept narrow.
  if (control.caption == "?") button->setFixedWidth(28);
  return button;
}

// maxLength caps the number of digits: 5 allows at most 99999, and 2 allows at most 99. No numeric
// range is checked in this window.
QLineEdit* FrmEventControl::DigitBox(const text::ControlText& control, int maxLength) {
  auto* box = new QLineEdit(ToQString(control.caption), this);
  box->setObjectName(ToQString(control.name));
  if (!control.tooltip.empty()) box->setToolTip(ToQString(control.tooltip));
  box->setMaxLength(maxLength);
  // The pattern accepts only digits, so Input() passes on digit strings or empty text. Because the
  // validator is parented to the box, it is deleted with it.
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  box->setMaximumWidth(60);
  return box;
}

// Unlike Button and DigitBox, this sets the tooltip even when it is empty.
QCheckBox* FrmEventControl::Check(const text::ControlText& control) {
  auto* box = new QCheckBox(ToQString(control.caption), this);
  box->setObjectName(ToQString(control.name));
  box->setToolTip(ToQString(control.tooltip));
  return box;
}

QLabel* FrmEventControl::Label(const char* name, std::string_view caption) {
  auto* label = new QLabel(ToQString(caption), this);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A radio button is exclusive only among members of the same QButtonGroup. Separate groups inside
// one frame switch independently.
QRadioButton* FrmEventControl::Option(QButtonGroup* group, const QString& name,
                                      std::string_view caption, std::string_view tooltip) {
  auto* option = new QRadioButton(ToQString(caption), this);
  option->setObjectName(name);
  if (!tooltip.empty()) option->setToolTip(ToQString(tooltip));
  group->addButton(option);
  return option;
}

// View/File and the four file options of one event; View and Append are set.
FrmEventControl::OutputGroup FrmEventControl::Outputs(QWidget* frame, const char* viewName,
                                                      const char* fileName, const char* labelName) {
  // Two button groups are used, so the View/File pair and the four file options each keep their
  // own single choice while sharing one frame.
  OutputGroup group;
  auto* views = new QButtonGroup(frame);
  auto* files = new QButtonGroup(frame);
  group.view[0] =
      Option(views, QStringLiteral("%1_0").arg(QLatin1String(viewName)), et::kView, et::kViewTip);
  group.view[1] =
      Option(views, QStringLiteral("%1_1").arg(QLatin1String(viewName)), et::kFile, et::kFileTip);
  group.view[0]->setChecked(true);
  // Names run from "<fileName>_0" to "<fileName>_3", and the caption for each index comes from
  // kFileOptions.
  for (size_t i = 0; i < group.file.size(); ++i) {
    group.file[i] = Option(files, QStringLiteral("%1_%2").arg(QLatin1String(fileName)).arg(i),
                           et::kFileOptions[i]);
  }
  group.file[2]->setChecked(true);
  // The label starts empty; BuildControls later fills it with the file name already held in the
  // settings.
  group.chosen = Label(labelName, "");
  return group;
}

void FrmEventControl::BuildControls() {
  auto* outer = new QVBoxLayout(this);

  // Event timing, and Start beside it (outside the frame, so locking the frames never
  // disables it).
  auto* top = new QHBoxLayout;
  QGroupBox* timing = Frame("Frame5", et::kTimingFrame);
  auto* timingRow = new QHBoxLayout(timing);
  txtEventTime_ = DigitBox(et::kEventTime, 5);
  timingRow->addWidget(txtEventTime_);
  timingRow->addWidget(Label("Label1", et::kMs));
  timingRow->addStretch();
  top->addWidget(timing, 1);
  cmdStart_ = Button(et::kStart);
  cmdStart_->setMinimumSize(90, 40);
  // Start begins green. Lock repaints it red with the Stop caption, and Unlock turns it back.
  Paint(cmdStart_, kGreen);
  top->addWidget(cmdStart_);
  outer->addLayout(top);

  auto* grid = new QGridLayout;
  // Lays out one output group from a given start row. The View/File pair goes on that row, the
  // four file options go two per row on the next two rows (row + 1 + i/2, column i%2), and the
  // chosen-file label goes on row + 3 across three columns. With the poll group starting at row 3,
  // the file options land on rows 4–5 and the label on row 6.
  const auto placeOutputs = [](QGridLayout* g, const OutputGroup& out, int row) {
    g->addWidget(out.view[0], row, 0);
    g->addWidget(out.view[1], row, 1);
    for (size_t i = 0; i < out.file.size(); ++i) {
      g->addWidget(out.file[i], row + 1 + static_cast<int>(i) / 2, static_cast<int>(i) % 2);
    }
    g->addWidget(out.chosen, row + 3, 0, 1, 3);
  };

  // Poll.
  QGroupBox* pollFrame = Frame("Frame1", et::kPollFrame);
  auto* pg = new QGridLayout(pollFrame);
  chkPoll_ = Check(et::kPoll);
  QPushButton* cmdPollHelp = Button(et::kPollHelp);
  txtSource_ = DigitBox(et::kSource, 2);
  txtNumber_ = DigitBox(et::kNumber, 2);
  pg->addWidget(chkPoll_, 0, 0, 1, 2);
  pg->addWidget(cmdPollHelp, 0, 2);
  pg->addWidget(Label("Label2", et::kSourceLabel), 1, 0);
  pg->addWidget(txtSource_, 1, 1);
  pg->addWidget(Label("Label3", et::kNumberLabel), 2, 0);
  pg->addWidget(txtNumber_, 2, 1);
  // The poll outputs start at row 3, below the source and number rows.
  poll_ = Outputs(pollFrame, "optPollView", "optPollFile", "lblPollFile");
  placeOutputs(pg, poll_, 3);
  grid->addWidget(pollFrame, 0, 0);

  // MemMap.
  QGroupBox* memMapFrame = Frame("Frame2", et::kMemMapFrame);
  auto* mg = new QGridLayout(memMapFrame);
  chkMemMap_ = Check(et::kMemMap);
  QPushButton* cmdMemMapHelp = Button(et::kMemMapHelp);
  mg->addWidget(chkMemMap_, 0, 0, 1, 2);
  mg->addWidget(cmdMemMapHelp, 0, 2);
  memMap_ = Outputs(memMapFrame, "optView", "optFile", "lblFile");
  // Starting at row 1 puts the memory-map file label on row 4.
  placeOutputs(mg, memMap_, 1);
  // Row 5 is the first empty row below that label, and stretching it keeps the group packed at the
  // top.
  mg->setRowStretch(5, 1);
  grid->addWidget(memMapFrame, 0, 1);

  // Datalog.
  QGroupBox* datalogFrame = Frame("Frame3", et::kDatalogFrame);
  auto* dg = new QGridLayout(datalogFrame);
  chkDatalog_ = Check(et::kDatalog);
  QPushButton* cmdDatalogHelp = Button(et::kDatalogHelp);
  txtSize_ = DigitBox(et::kSize, 5);
  QPushButton* cmdMax = Button(et::kMax);
  lblMax_ = Label("lblMax", "");
  dg->addWidget(chkDatalog_, 0, 0, 1, 2);
  dg->addWidget(cmdDatalogHelp, 0, 2);
  dg->addWidget(Label("Label4", et::kSizeLabel), 1, 0);
  dg->addWidget(txtSize_, 1, 1);
  dg->addWidget(cmdMax, 2, 0);
  dg->addWidget(lblMax_, 2, 1);
  datalog_ = Outputs(datalogFrame, "optDatalogView", "optDatalogFile", "lblDatalogFile");
  // The datalog outputs fill rows 3 to 6, so the log-option frame takes row 7.
  placeOutputs(dg, datalog_, 3);
  QGroupBox* fileOpt = Frame("Frame8", et::kFileOptFrame);
  auto* fo = new QHBoxLayout(fileOpt);
  auto* logGroup = new QButtonGroup(fileOpt);
  // There are two log options. The first one starts checked, and Input() reports it as datalogAll.
  for (size_t i = 0; i < logOption_.size(); ++i) {
    logOption_[i] =
        Option(logGroup, QStringLiteral("optDatalogFileOpt_%1").arg(i), et::kLogOptions[i]);
    fo->addWidget(logOption_[i]);
  }
  logOption_[0]->setChecked(true);
  dg->addWidget(fileOpt, 7, 0, 1, 3);
  grid->addWidget(datalogFrame, 1, 0);

  // Execute program.
  QGroupBox* exeFrame = Frame("Frame4", et::kExecuteFrame);
  auto* eg = new QGridLayout(exeFrame);
  chkExecute_ = Check(et::kExecute);
  QPushButton* cmdExeHelp = Button(et::kExeHelp);
  auto* whenGroup = new QButtonGroup(exeFrame);
  // The three "when" options are named optWhen_0 to optWhen_2. Input() reports the checked one as
  // an index from 0 to 2.
  for (size_t i = 0; i < when_.size(); ++i) {
    when_[i] = Option(whenGroup, QStringLiteral("optWhen_%1").arg(i), et::kWhenOptions[i]);
  }
  when_[0]->setChecked(true);
  // Three digits allow at most 999 in the repeat count.
  txtWhen_ = DigitBox(et::kWhen, 3);
  txtWhen_->setMaximumWidth(36);
  QPushButton* cmdExe = Button(et::kExe);
  lblExe_ = Label("lblExe", "");
  eg->addWidget(chkExecute_, 0, 0, 1, 2);
  eg->addWidget(cmdExeHelp, 0, 2);
  eg->addWidget(when_[0], 1, 0, 1, 3);
  // The box sits in the gap of "Every          times".
  auto* every = new QHBoxLayout;
  every->addWidget(when_[1]);
  eg->addLayout(every, 2, 0, 1, 3);
  // Reparenting the box to the radio button takes it out of layout management. It is then placed
  // by fixed geometry inside the button, over the blanks of the caption, and moves with the
  // button.
  txtWhen_->setParent(when_[1]);
  {
    // Over the run of blanks between "Every" and "times".
    const QFontMetrics metrics(when_[1]->font());
    // The indicator width plus the label spacing gives the x position where the caption text
    // starts.
    const int indicator = when_[1]->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                          when_[1]->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    // left is where the text after "Every " begins, and that is where the box sits.
    const int left = indicator + metrics.horizontalAdvance(QStringLiteral("Every "));
    // gap is the width of the remaining blanks, since the indicator term cancels the one in left.
    // With indicator 20, "Every " 40 and "Every" plus ten blanks 80, left is 60 and gap is 80 − 60
    // + 20 = 40.
    const int gap = metrics.horizontalAdvance(QStringLiteral("Every          ")) - left + indicator;
    // The width is gap − 2 but never less than 24 pixels; in the example above it is 38. The
    // height follows the button's preferred height.
    txtWhen_->setGeometry(left, 0, std::max(gap - 2, 24), when_[1]->sizeHint().height());
  }
  eg->addWidget(when_[2], 3, 0, 1, 3);
  eg->addWidget(cmdExe, 4, 0);
  eg->addWidget(lblExe_, 4, 1, 1, 2);
  // Row 5 lies below the program label, and stretching it packs the execute group upward.
  eg->setRowStretch(5, 1);
  grid->addWidget(exeFrame, 1, 1);
  outer->addLayout(grid);

  // The "lbl" prefix lets Unlock re-enable this label, and Lock enables it explicitly.
  lblEventStatus_ = Label("lblEventStatus", "");
  outer->addWidget(lblEventStatus_);

  // Enabling rules: a group is usable while its Event Fire box is checked.
  const auto rule = [this](QCheckBox* box, const std::vector<QWidget*>& members) {
    for (QWidget* w : members) w->setEnabled(false);
    connect(box, &QCheckBox::toggled, this, [members](bool on) {
      for (QWidget* w : members) w->setEnabled(on);
    });
  };
  // Collects the View/File pair followed by the four file options. The chosen-file label is left
  // out, so it stays enabled whatever the box says.
  const auto outputs = [](const OutputGroup& out) {
    std::vector<QWidget*> list{out.view[0], out.view[1]};
    list.insert(list.end(), out.file.begin(), out.file.end());
    return list;
  };
  std::vector<QWidget*> pollMembers{txtSource_, txtNumber_};
  for (QWidget* w : outputs(poll_)) pollMembers.push_back(w);
  rule(chkPoll_, pollMembers);
  rule(chkMemMap_, outputs(memMap_));
  // The log-option frame is a member too, so its two options grey out together with it.
  std::vector<QWidget*> datalogMembers{cmdMax, txtSize_, fileOpt, logOption_[0], logOption_[1]};
  for (QWidget* w : outputs(datalog_)) datalogMembers.push_back(w);
  rule(chkDatalog_, datalogMembers);
  // lblExe_ is not a member and keeps showing the chosen program while the group is off.
  rule(chkExecute_, {cmdExe, when_[0], when_[1], when_[2], txtWhen_});

  // Result files and the program.
  const auto chooser = [this](QRadioButton* option, const et::FileChoice& choice,
                              std::string station::EventSettings::*setting, QLabel* label) {
    // clicked is emitted only for user clicks, and also when File is already checked, so clicking
    // File again reopens the dialog. The setChecked calls in Outputs emit no clicked.
    connect(option, &QRadioButton::clicked, this, [this, &choice, setting, label] {
      ChooseFile(choice, control_.Settings().*setting, label);
    });
  };
  chooser(poll_.view[1], et::kPollFile, &station::EventSettings::gsPollFile, poll_.chosen);
  chooser(memMap_.view[1], et::kMemMapFile, &station::EventSettings::gsMemMapFile, memMap_.chosen);
  chooser(datalog_.view[1], et::kDatalogFile, &station::EventSettings::gsDatalogFile,
          datalog_.chosen);
  // The program choice has its own handler, because it uses an open dialog and no default
  // extension.
  connect(cmdExe, &QPushButton::clicked, this, &FrmEventControl::ChooseProgram);
  // Names chosen earlier in this run are still the events' files.
  const station::EventSettings& settings = control_.Settings();
  // Each label shows the last 25 characters of the stored path, or nothing if the setting is
  // empty.
  poll_.chosen->setText(LastChars(settings.gsPollFile));
  memMap_.chosen->setText(LastChars(settings.gsMemMapFile));
  datalog_.chosen->setText(LastChars(settings.gsDatalogFile));
  lblExe_->setText(LastChars(settings.gsExeFile));

  connect(cmdStart_, &QPushButton::clicked, this, &FrmEventControl::OnStart);
  connect(cmdMax, &QPushButton::clicked, this, &FrmEventControl::OnMax);
  connect(cmdPollHelp, &QPushButton::clicked, this,
          [this] { Help(et::kPollHelpTitle, et::kPollHelpText); });
  connect(cmdMemMapHelp, &QPushButton::clicked, this,
          [this] { Help(et::kMemMapHelpTitle, et::kMemMapHelpText); });
  connect(cmdDatalogHelp, &QPushButton::clicked, this,
          [this] { Help(et::kDatalogHelpTitle, et::kDatalogHelpText); });
  connect(cmdExeHelp, &QPushButton::clicked, this,
          [this] { Help(et::kExeHelpTitle, et::kExeHelpText); });
}

// Text boxes are passed as raw digit strings, possibly empty. The view flags are true for View and
// false for File. File indexes run from 0 to 3 and "when" from 0 to 2, all taken from
// CheckedIndex.
station::EventPanelInput FrmEventControl::Input() const {
  station::EventPanelInput in;
  in.eventTime = txtEventTime_->text().toStdString();
  in.poll = chkPoll_->isChecked();
  in.source = txtSource_->text().toStdString();
  in.number = txtNumber_->text().toStdString();
  in.pollView = poll_.view[0]->isChecked();
  in.pollFile = CheckedIndex(poll_.file);
  in.memMap = chkMemMap_->isChecked();
  in.memMapView = memMap_.view[0]->isChecked();
  in.memMapFile = CheckedIndex(memMap_.file);
  in.datalog = chkDatalog_->isChecked();
  in.size = txtSize_->text().toStdString();
  in.datalogView = datalog_.view[0]->isChecked();
  in.datalogFile = CheckedIndex(datalog_.file);
  in.datalogAll = logOption_[0]->isChecked();
  in.execute = chkExecute_->isChecked();
  in.when = CheckedIndex(when_);
  in.every = txtWhen_->text().toStdString();
  return in;
}

// Start and Stop share one button. While the control reports Running, a click stops the watch and
// unlocks the panel. Otherwise the panel locks only if Start accepts the input, so a refused Start
// leaves everything editable.
void FrmEventControl::OnStart() {
  if (control_.Running()) {
    control_.Stop();
    Unlock();
    return;
  }
  if (control_.Start(Input())) Lock();
}

void FrmEventControl::OnMax() {
  // An empty result leaves the previous maximum shown in the label.
  const std::optional<int32_t> max = control_.Max();
  if (max) lblMax_->setText(QString::number(*max));
}

// A cancelled dialog keeps the earlier choice.
void FrmEventControl::ChooseFile(const et::FileChoice& choice, std::string& setting,
                                 QLabel* label) {
  // The dialog is pre-filled with the previous choice and uses the data-file extension by default.
  FileDialogRequest request;
  request.title = choice.title;
  request.filter = choice.filter;
  request.defaultName = QString::fromStdString(setting);
  request.defaultExtension = et::kDatExtension;
  const QString chosen = dialogs_.SaveFile(this, request);
  if (chosen.isEmpty()) return;
  // This writes through the reference into the field of control_.Settings() that the chooser
  // bound.
  setting = chosen.toStdString();
  label->setText(LastChars(setting));
}

void FrmEventControl::ChooseProgram() {
  FileDialogRequest request;
  request.title = et::kExeFile.title;
  request.filter = et::kExeFile.filter;
  request.defaultName = QString::fromStdString(control_.Settings().gsExeFile);
  // An empty result means the dialog was cancelled, and the earlier program stays in place.
  const QString chosen = dialogs_.OpenFile(this, request);
  if (chosen.isEmpty()) return;
  control_.Settings().gsExeFile = chosen.toStdString();
  lblExe_->setText(LastChars(control_.Settings().gsExeFile));
}

// Help texts appear in a plain message box with only an OK button.
void FrmEventControl::Help(std::string_view title, std::string_view text) {
  dialogs_.Message(this, title, text, MessageIcon::None, MessageButtons::Ok);
}

// Running: every control is locked but Stop (and the line that tells how the watch goes).
void FrmEventControl::Lock() {
  // findChildren searches recursively, so it reaches widgets inside the frames too. Button groups
  // and layouts are not widgets and are not affected.
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (!widget->objectName().isEmpty()) widget->setEnabled(false);
  }
  // cmdStart_ has a name, so the loop above disabled it, and it has to be re-enabled here.
  cmdStart_->setEnabled(true);
  // The watch's line stays readable while the panel is locked.
  lblEventStatus_->setEnabled(true);
  cmdStart_->setText(ToQString(et::kStopCaption));
  Paint(cmdStart_, kRed);
}

// Idle again: frames, labels, help buttons and the Event Fire boxes (unchecked, so their
// groups stay disabled) and the event time are usable.
void FrmEventControl::Unlock() {
  // Unlock re-enables widgets only by name. The text boxes, radio options and group buttons stay
  // disabled until their check box is ticked again.
  cmdStart_->setText(ToQString(et::kStartCaption));
  Paint(cmdStart_, kGreen);
  for (QWidget* widget : findChildren<QWidget*>()) {
    const QString name = widget->objectName();
    // The names matched are: "Fram" for Frame1 to Frame8; "lbl" for the output labels, lblMax,
    // lblExe and lblEventStatus; "Lab" for Label1 to Label4; "chk" for the four Event Fire boxes;
    // and the four help buttons.
    if (name.startsWith(QLatin1String("Fram")) || name.startsWith(QLatin1String("lbl")) ||
        name.startsWith(QLatin1String("Lab")) || name == QLatin1String("cmdPollHelp") ||
        name == QLatin1String("cmdMemMapHelp") || name == QLatin1String("cmdExeHelp") ||
        name == QLatin1String("cmdDatalogHelp") || name.startsWith(QLatin1String("chk"))) {
      widget->setEnabled(true);
    }
  }
  // Unchecking emits toggled(false) for any box that was ticked during the run, and the enabling
  // rules then keep its group disabled. Each event must be ticked again before the next Start.
  for (QCheckBox* box : {chkPoll_, chkMemMap_, chkDatalog_, chkExecute_}) box->setChecked(false);
  // The "chk" prefix re-enabled the datalog box, so a CyberMaster has it disabled again here.
  if (brickType_ == kCyberMaster) chkDatalog_->setEnabled(false);
  // The event-time box matches none of the prefixes above, so it is enabled by hand.
  txtEventTime_->setEnabled(true);
}

void FrmEventControl::ShowStatus() {
  lblEventStatus_->setText(QString::fromStdString(control_.StatusText()));
}

// Closing ends the watch and disarms every event, whether running or not.
void FrmEventControl::closeEvent(QCloseEvent* event) {
  // The control is told in every case, and the close itself is never refused.
  control_.Close();
  event->accept();
}

}  // namespace tolle
