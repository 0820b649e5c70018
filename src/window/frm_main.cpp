/*
 * Builds the main window: file and editing commands on the left, the program editor in the centre,
 * and on the right the link settings, the brick panel, the tool-window buttons and Exit. The
 * constructor creates the screen, loads the settings while collecting problems, and picks a brick:
 * either the one passed in or one made by the station with a serial tower and ticked every 100 ms.
 * It then creates the Language, builds the controls and applies the settings. While its box is
 * ticked, a timer checks the live connection every four seconds and paints the lamp. Exit asks the
 * document first, saves the settings, port map and simulated brick, stops the timers, closes the
 * other windows and emits Exited.
 */
#include "window/frm_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

#include "brick/link/pbbrick.h"
#include "brick/serial/serial_tower.h"
#include "station/live_check.h"
#include "window/data/frm_rcx_debug.h"
#include "window/dialog_service.h"
#include "window/events/frm_event_control.h"
#include "window/frm_read_me.h"
#include "window/ports_view.h"
#include "window/program_editor.h"
#include "window/qt_colors.h"
#include "window/qt_screen.h"
#include "window/syntax_colorer.h"

namespace tolle {
namespace {

// These are lamp colour values, handed to ToQColor by PaintLamp.
constexpr uint32_t kLampRed = 255;
constexpr uint32_t kLampGreen = 65280;
// The live-connection check runs every 4000 ms, but only while its box is ticked.
constexpr int kConnectionCheckMs = 4000;
// The link tick drives the owned brick's Spirit1 every 100 ms.
constexpr int kLinkTickMs = 100;

}  // namespace

// station_ is built before the screen, because QtScreen takes its settings. The timers are
// parented to this window.
FrmMain::FrmMain(Paths paths, DialogService& dialogs, BrickControl* brick, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      station_(std::move(paths)),
      tmrActiveConnection_(this),
      tmrPause_(this),
      linkTick_(this) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(ToQString(text::kMainCaption));
  tmrActiveConnection_.setObjectName(QStringLiteral("tmrActiveConnection"));
  tmrActiveConnection_.setInterval(kConnectionCheckMs);
  tmrPause_.setObjectName(QStringLiteral("tmrPause"));
  connect(&tmrActiveConnection_, &QTimer::timeout, this, &FrmMain::OnConnectionTick);
  screen_ = std::make_unique<QtScreen>(*this, station_.Settings(), dialogs_, tmrPause_);
  // Load returns the problems as text. They are shown only at the end of the constructor, once the
  // window exists.
  std::vector<std::string> problems = station_.Load();
  if (std::string simProblem = station_.RestoreSimulatedBrick(); !simProblem.empty()) {
    problems.push_back(std::move(simProblem));
  }
  // A brick passed in is used as it is and gets no link tick. Otherwise pbBrick_ owns the brick,
  // and the timer calls Tick on its Spirit1.
  if (brick != nullptr) {
    brick_ = brick;
  } else {
    pbBrick_ = station_.MakeBrick(*screen_, serial::MakeSerialTower);
    brick_ = &pbBrick_->Spirit1();
    connect(&linkTick_, &QTimer::timeout, this, [this] { pbBrick_->Spirit1().Tick(); });
    linkTick_.start(kLinkTickMs);
  }
  // The Language needs the brick chosen above, so it must come after that step.
  lang_ = std::make_unique<Language>(station_.State(), *screen_, *brick_);
  documentDialogs_ = MakeDocumentDialogs();
  // BuildControls must run first, because LoadSettings fills and connects the combo boxes and
  // check boxes it creates.
  BuildControls();
  LoadSettings();
  // A damaged settings file has been read as far as it could be; the person hears which.
  for (const std::string& problem : problems) {
    dialogs_.Message(this, text::kSettingsErrorTitle, problem, MessageIcon::Exclamation,
                     MessageButtons::Ok);
  }
}

FrmMain::~FrmMain() {
  // The timers stop first, so no tick can reach the window while it is being torn down.
  tmrActiveConnection_.stop();
  linkTick_.stop();
  // The child widgets outlive this part of the object; they must not call back into it.
  txtProgram_->document()->disconnect(this);
  txtProgram_->onKeyReleased = nullptr;
  txtProgram_->onEnterPressed = nullptr;
  // The screen's windows are closed here on destruction, as OnExit does on a normal exit.
  screen_->CloseAll();
}

QPushButton* FrmMain::Button(const text::ControlText& control) {
  auto* button = new QPushButton(ToQString(control.caption), this);
  button->setObjectName(ToQString(control.name));
  if (!control.tooltip.empty()) button->setToolTip(ToQString(control.tooltip));
  return button;
}

void FrmMain::BuildControls() {
  auto* central = new QWidget(this);
  auto* outer = new QHBoxLayout(central);

  // Left: file commands, check and download, colouring, editor lock.
  auto* left = new QVBoxLayout;
  QPushButton* cmdNew = Button(text::kNew);
  QPushButton* cmdLoad = Button(text::kLoad);
  QPushButton* cmdSave = Button(text::kSave);
  QPushButton* cmdSaveAs = Button(text::kSaveAs);
  QPushButton* cmdSyntax = Button(text::kSyntax);
  QPushButton* cmdDownload = Button(text::kDownloadProgram);
  QPushButton* cmdComment = Button(text::kComment);
  QPushButton* cmdColorSettings = Button(text::kColorSettings);
  QPushButton* cmdClear = Button(text::kClear);
  cmdUnlock_ = Button(text::kUnlock);
  lblLocked_ = new QLabel(ToQString(text::kLocked.caption), this);
  lblLocked_->setObjectName(ToQString(text::kLocked.name));
  lblLocked_->setToolTip(ToQString(text::kLocked.tooltip));
  lblLocked_->setAlignment(Qt::AlignCenter);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           cmdNew, cmdLoad, cmdSave, cmdSaveAs, cmdSyntax, cmdDownload, cmdComment,
           cmdColorSettings, cmdClear, cmdUnlock_, lblLocked_}) {
    left->addWidget(widget);
  }
  left->addStretch();
  outer->addLayout(left);

  // Centre: the editor.
  txtProgram_ = new ProgramEditor(this);
  // The colorer works on the editor's document, so any text in the editor can be coloured.
  colorer_ = std::make_unique<SyntaxColorer>(*txtProgram_->document());
  auto* centre = new QVBoxLayout;
  centre->addWidget(txtProgram_, 1);
  stepBar_ = new QWidget(this);
  centre->addWidget(stepBar_);
  outer->addLayout(centre, 1);

  // Right: link settings, brick panel, other windows.
  auto* right = new QVBoxLayout;
  auto* link = new QGroupBox(this);
  auto* linkGrid = new QGridLayout(link);
  cmbComPort_ = new QComboBox(this);
  cmbComPort_->setObjectName(ToQString(text::kComPort.name));
  cmbComPort_->setToolTip(ToQString(text::kComPort.tooltip));
  portsView_ = new PortsView(station_.Ports(), this);
  cmbBrickType_ = new QComboBox(this);
  cmbBrickType_->setObjectName(ToQString(text::kBrickType.name));
  cmbBrickType_->setToolTip(ToQString(text::kBrickType.tooltip));
  auto check = [this](const text::ControlText& control) {
    auto* box = new QCheckBox(ToQString(control.caption), this);
    box->setObjectName(ToQString(control.name));
    box->setToolTip(ToQString(control.tooltip));
    return box;
  };
  chkAutoSave_ = check(text::kAutoSave);
  chkActiveConnection_ = check(text::kActiveConnection);
  chkColorComment_ = check(text::kColorComment);
  cmdConnectionDisplay_ = Button(text::kConnectionDisplay);
  cmdConnectionDisplay_->setFixedSize(18, 18);
  cmdConnectionDisplay_->setFocusPolicy(Qt::NoFocus);
  lblConnectionStatus_ = new QLabel(ToQString(text::kConnectionStatus.caption), this);
  lblConnectionStatus_->setObjectName(ToQString(text::kConnectionStatus.name));
  lblConnectionStatus_->setToolTip(ToQString(text::kConnectionStatus.tooltip));
  linkGrid->addWidget(cmbComPort_, 0, 0);
  linkGrid->addWidget(portsView_, 0, 1);
  linkGrid->addWidget(cmbBrickType_, 1, 0);
  linkGrid->addWidget(chkAutoSave_, 2, 0, 1, 2);
  linkGrid->addWidget(chkColorComment_, 3, 0, 1, 2);
  linkGrid->addWidget(chkActiveConnection_, 4, 0, 1, 2);
  auto* lamp = new QHBoxLayout;
  lamp->addWidget(cmdConnectionDisplay_);
  lamp->addWidget(lblConnectionStatus_, 1);
  linkGrid->addLayout(lamp, 5, 0, 1, 2);
  // The ports view provides its diagnosis label, which spans both columns under the lamp.
  linkGrid->addWidget(portsView_->DiagnosisLabel(), 6, 0, 1, 2);
  right->addWidget(link);

  // The brick panel; its actions come with the brick-status window.
  auto* brickBox = new QGroupBox(this);
  auto* brickGrid = new QGridLayout(brickBox);
  auto* battery = new QProgressBar(this);
  battery->setObjectName(QStringLiteral("pbrBatteryLevel"));
  // The bar starts empty, on a scale from 0 to 10000.
  battery->setRange(0, 10000);
  battery->setValue(0);
  battery->setTextVisible(false);
  QPushButton* cmdBattery = Button(text::kCheckBatteryStatus);
  cmdBattery->setFixedWidth(24);
  auto* firmware = new QLabel(this);
  firmware->setObjectName(QStringLiteral("lblFirmVers"));
  brickGrid->addWidget(new QLabel(ToQString(text::kBatteryLevelLabel), this), 0, 0, 1, 2);
  brickGrid->addWidget(battery, 1, 0);
  brickGrid->addWidget(cmdBattery, 1, 1);
  // The version text is wider than the battery button's column: it gets the whole row.
  auto* firmwareRow = new QHBoxLayout;
  firmwareRow->addWidget(new QLabel(ToQString(text::kFirmwareLabel), this));
  firmwareRow->addWidget(firmware, 1, Qt::AlignRight);
  brickGrid->addLayout(firmwareRow, 2, 0, 1, 2);
  brickPanel_.pbrBatteryLevel = battery;
  brickPanel_.lblFirmVers = firmware;
  brickPanel_.cmdCheckBatteryStatus = cmdBattery;
  // The four brick action buttons fill the rows from 3 downward, below the firmware row.
  int row = 3;
  for (auto [control, button] :
       {std::pair{&text::kCurVer, &brickPanel_.cmdCurVer},
        std::pair{&text::kDownloadFirmware, &brickPanel_.cmdDownloadFirmware},
        std::pair{&text::kFirmwareUnlock, &brickPanel_.cmdFirmwareUnlock},
        std::pair{&text::kBrickSettings, &brickPanel_.cmdBrickSettings}}) {
    *button = Button(*control);
    brickGrid->addWidget(*button, row++, 0, 1, 2);
  }
  right->addWidget(brickBox);

  auto* tools = new QGridLayout;
  int index = 0;
  for (auto [control, button] : {std::pair{&text::kDebug, &toolButtons_.cmdDebug},
                                 std::pair{&text::kDirect, &toolButtons_.cmdDirect},
                                 std::pair{&text::kEvent, &toolButtons_.cmdEvent},
                                 std::pair{&text::kMusic, &toolButtons_.cmdMusic},
                                 std::pair{&text::kPoller, &toolButtons_.cmdPoller},
                                 std::pair{&text::kTestPanel, &toolButtons_.cmdTestPanel},
                                 std::pair{&text::kDatalog, &toolButtons_.cmdDatalog},
                                 std::pair{&text::kMemMap, &toolButtons_.cmdMemMap}}) {
    *button = Button(*control);
    // Each window's handlers enable its button once they are connected.
    (*button)->setEnabled(false);
    // The tool buttons fill a two-column grid in order: index 0 goes to row 0, column 0; index 1
    // to row 0, column 1; and so on.
    tools->addWidget(*button, index / 2, index % 2);
    ++index;
  }
  // The brick panel buttons also start disabled, like the tool buttons.
  for (QPushButton* button :
       {brickPanel_.cmdCheckBatteryStatus, brickPanel_.cmdCurVer, brickPanel_.cmdDownloadFirmware,
        brickPanel_.cmdFirmwareUnlock, brickPanel_.cmdBrickSettings}) {
    button->setEnabled(false);
  }
  QPushButton* cmdReadMe = Button(text::kReadMe);
  // Read-me takes the next free grid cell and is enabled from the start.
  tools->addWidget(cmdReadMe, index / 2, index % 2);
  right->addLayout(tools);
  right->addStretch();
  QPushButton* cmdExit = Button(text::kExit);
  right->addWidget(cmdExit);
  outer->addLayout(right);
  setCentralWidget(central);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("stbRCX"));
  for (size_t i = 0; i < panels_.size(); ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QStringLiteral("stbRCX_Panel%1").arg(i + 1));
    // The first panel stretches four times as much as each of the others. Panel names are numbered
    // from 1, which matches the 1-based index used by StatusPanel.
    status->addWidget(panels_[i], i == 0 ? 4 : 1);
  }
  setStatusBar(status);
  resize(900, 600);

  connect(cmdNew, &QPushButton::clicked, this, &FrmMain::OnNew);
  connect(cmdLoad, &QPushButton::clicked, this, &FrmMain::OnLoad);
  connect(cmdSave, &QPushButton::clicked, this, &FrmMain::OnSave);
  connect(cmdSaveAs, &QPushButton::clicked, this, &FrmMain::OnSaveAs);
  connect(cmdSyntax, &QPushButton::clicked, this, &FrmMain::OnSyntax);
  connect(cmdDownload, &QPushButton::clicked, this, &FrmMain::OnDownload);
  connect(cmdComment, &QPushButton::clicked, this, &FrmMain::OnColorNow);
  connect(cmdColorSettings, &QPushButton::clicked, this, &FrmMain::OnColorSettings);
  connect(cmdClear, &QPushButton::clicked, this, &FrmMain::OnClear);
  connect(cmdUnlock_, &QPushButton::clicked, this, &FrmMain::OnUnlock);
  connect(cmdReadMe, &QPushButton::clicked, this, &FrmMain::OnReadMe);
  connect(cmdExit, &QPushButton::clicked, this, &FrmMain::OnExit);
  // Every document change goes through OnTextChanged, which SetEditorText can silence.
  connect(txtProgram_->document(), &QTextDocument::contentsChanged, this, &FrmMain::OnTextChanged);
  txtProgram_->onKeyReleased = [this](EditorKey key) { OnKeyReleased(key); };
  txtProgram_->onEnterPressed = [this] { OnEnterPressed(); };
  // These Connect steps run last, so every widget and brick-panel pointer they use already exists.
  ConnectBrickPanel();
  ConnectDataTools();
  ConnectDatalog();
  ConnectPoller();
  ConnectEventControl();
  ConnectPanels();
  ConnectSimBrick();
}

// Start-up, with the settings read from RCX.CFG: the lists, the check boxes (a box set to 1
// acts as if clicked), the editor, the link set-up, the editor unlocked.
void FrmMain::LoadSettings() {
  StationSettings& settings = station_.Settings();
  // Items and indexes are set before the change signals are connected, so filling the lists
  // neither calls OnComPort or OnBrickType nor writes back into the settings.
  for (std::string_view port : text::kComPorts) cmbComPort_->addItem(ToQString(port));
  cmbComPort_->setCurrentIndex(settings.giComPort);
  // ShowPort counts from 1, so port index 0 is shown as port 1.
  portsView_->ShowPort(settings.giComPort + 1);
  for (std::string_view kind : text::kBrickTypes) cmbBrickType_->addItem(ToQString(kind));
  cmbBrickType_->setCurrentIndex(settings.giBrickType);
  connect(cmbComPort_, &QComboBox::currentIndexChanged, this, &FrmMain::OnComPort);
  connect(cmbBrickType_, &QComboBox::currentIndexChanged, this, &FrmMain::OnBrickType);
  connect(chkActiveConnection_, &QCheckBox::toggled, this, &FrmMain::OnActiveConnection);
  connect(chkAutoSave_, &QCheckBox::toggled, this,
          [&settings](bool on) { settings.gbAutoSave = on ? 1 : 0; });
  connect(chkColorComment_, &QCheckBox::toggled, this,
          [&settings](bool on) { settings.gbColorComment = on ? 1 : 0; });
  // The boxes are set from a copy taken after their handlers are connected. A box read as 1 runs
  // its handler, such as the warning and timer start for the live connection, and the copy keeps
  // that handler's writes from affecting the values read afterwards.
  const StationSettings read = settings;
  chkActiveConnection_->setChecked(read.gbActiveConnection == 1);
  chkAutoSave_->setChecked(read.gbAutoSave == 1);
  chkColorComment_->setChecked(read.gbColorComment == 1);
  ApplyEditorColors();
  ApplyLinkSetup(*brick_, station_.CurrentLinkSetup());
  // OnUnlock flips editorLocked_ and then updates the editor, label and button to match.
  OnUnlock();
  station_.State().gbProgramMode = false;
  // The lamp starts red until a check finds the brick.
  PaintLamp(kLampRed);
}

// Panels are numbered from 1. Passing 0, or a number past the last panel, makes at() throw
// std::out_of_range.
QString FrmMain::StatusPanel(int panel) const {
  return panels_.at(static_cast<size_t>(panel - 1))->text();
}

// ---- Settings and the live connection ---------------------------------------------------------

void FrmMain::OnComPort(int index) {
  // An index of −1, from a combo with no selection, is ignored.
  if (index < 0) return;
  station_.Settings().giComPort = static_cast<int16_t>(index);
  // CurrentLinkSetup reads the setting written just above, so the brick gets the new port.
  brick_->BrickComPort(station_.CurrentLinkSetup().comPort);
  portsView_->ShowPort(index + 1);
}

void FrmMain::OnBrickType(int index) {
  if (index < 0) return;
  station_.Settings().giBrickType = static_cast<int16_t>(index);
}

// The warning appears every time the box becomes checked, including at start-up when it was saved
// as 1.
void FrmMain::OnActiveConnection(bool checked) {
  station_.Settings().gbActiveConnection = checked ? 1 : 0;
  if (checked) {
    dialogs_.Message(this, text::kWarningTitle, text::kWarning, MessageIcon::Exclamation,
                     MessageButtons::Ok);
    tmrActiveConnection_.start();
  } else {
    tmrActiveConnection_.stop();
    PaintLamp(kLampRed);
    lblConnectionStatus_->setText(ToQString(text::kNotConnected));
  }
}

// A port that cannot be opened is an interruption: the check stops with its box. A brick that
// does not answer only turns the lamp red.
void FrmMain::OnConnectionTick() {
  // A download or any other exchange under way (a window's request, a watch poll) holds the
  // link; the check comes again at the next tick instead of taking the busy link for a broken
  // line.
  if (downloading_ || brick_->Busy()) return;
  // Interrupted stops the check altogether. Any result other than Connected only paints the lamp
  // red.
  const station::Connection connection = station::CheckConnection(*lang_);
  if (connection == station::Connection::kInterrupted) {
    PaintLamp(kLampRed);
    lblConnectionStatus_->setText(ToQString(text::kNotConnected));
    tmrActiveConnection_.stop();
    chkActiveConnection_->setChecked(false);
    dialogs_.Message(this, text::kActiveConnectionErrorTitle, text::kActiveConnectionError,
                     MessageIcon::Critical, MessageButtons::Ok);
    return;
  }
  const bool alive = connection == station::Connection::kConnected;
  PaintLamp(alive ? kLampGreen : kLampRed);
  lblConnectionStatus_->setText(ToQString(alive ? text::kConnected : text::kNotConnected));
}

void FrmMain::PaintLamp(uint32_t colour) {
  // The style sheet uses the colour's name, and the lampColor property keeps the raw value.
  cmdConnectionDisplay_->setStyleSheet(
      QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ToQColor(colour).name()));
  cmdConnectionDisplay_->setProperty("lampColor", static_cast<uint>(colour));
}

// ---- Editor -----------------------------------------------------------------------------------

void FrmMain::OnUnlock() {
  // Each click switches between locked and unlocked. The editor is read-only while locked.
  editorLocked_ = !editorLocked_;
  ShowLock();
}

void FrmMain::ShowLock() {
  txtProgram_->setReadOnly(editorLocked_);
  lblLocked_->setText(ToQString(editorLocked_ ? text::kLockedLabel : text::kUnlockedLabel));
  cmdUnlock_->setText(ToQString(editorLocked_ ? text::kUnlockCaption : text::kLockCaption));
  cmdUnlock_->setToolTip(ToQString(editorLocked_ ? text::kUnlockTooltip : text::kLockTooltip));
}

void FrmMain::OnClear() {
  // The text is cleared only after a Yes answer.
  if (dialogs_.Message(this, text::kClearTitle, text::kClearQuestion, MessageIcon::Exclamation,
                       MessageButtons::YesNo) == MessageAnswer::Yes) {
    txtProgram_->clear();
  }
}

void FrmMain::OnExit() {
  // When MayExit refuses, nothing is saved or closed. Each save that fails is reported, but the
  // exit still goes ahead.
  if (!document_.MayExit(*documentDialogs_)) return;
  std::string why;
  if (!station_.SaveSettings(&why)) TellNotSaved(station_.Files().ConfigFile(), why);
  if (!station_.SavePorts(&why)) TellNotSaved(station::PortMapFile(station_.Files()), why);
  if (!station_.SaveSimulatedBrick(&why)) TellNotSaved(station_.SimStateFile(), why);
  // exited_ is set before close(), so closeEvent accepts this close instead of routing it through
  // OnExit again.
  exited_ = true;
  tmrActiveConnection_.stop();
  linkTick_.stop();
  screen_->CloseAll();
  if (frmReadMe_) frmReadMe_->close();
  if (frmEventControl_) frmEventControl_->close();
  close();
  Q_EMIT Exited();
}

void FrmMain::TellNotSaved(const std::filesystem::path& file, const std::string& why) {
  std::string message(text::kSettingsSaveError);
  message += file.string();
  if (!why.empty()) message.append(": ").append(why);
  dialogs_.Message(this, text::kSettingsErrorTitle, message, MessageIcon::Exclamation,
                   MessageButtons::Ok);
}

void FrmMain::CloseLink() {
  // There is only something to close for the brick this window made. A brick passed in is left
  // alone.
  if (!pbBrick_) return;
  if (link::Transport* transport = pbBrick_->Spirit1().CurrentTransport()) transport->Close();
}

// A close from the window manager goes through OnExit, so the document can refuse it and the
// settings are saved.
void FrmMain::closeEvent(QCloseEvent* event) {
  if (exited_) {
    event->accept();
    return;
  }
  event->ignore();
  OnExit();
}

void FrmMain::OnReadMe() {
  // One read-me window is created on first use and reused while it exists; it deletes itself when
  // closed.
  if (!frmReadMe_) {
    frmReadMe_ = new FrmReadMe(dialogs_, this);
    frmReadMe_->setAttribute(Qt::WA_DeleteOnClose);
  }
  frmReadMe_->ShowFile(station_.Files().ReadmeFile());
}

void FrmMain::OnTextChanged() {
  // When quiet_ is set, the change is not passed on to the document.
  if (!quiet_) document_.TextChanged();
}

// Text loaded this way does not count as an edit, because quiet_ is set only around setPlainText.
void FrmMain::SetEditorText(const QString& text) {
  quiet_ = true;
  txtProgram_->setPlainText(text);
  quiet_ = false;
}

}  // namespace tolle
