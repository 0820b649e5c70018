// The main window frmMain "Tollemarcher Version 2.0 Module": the program editor, the file
// commands, Syntax and Download, the colouring, the link settings with the ports view, the
// live connection lamp and the buttons of the other windows.
//
// The window reads its controls, calls the core (the station model with its settings, ports
// and program document, the colouring, the check/download driver) and shows the answer. It can be
// left only through Exit; a window-manager close is answered as Exit is, so unsaved text is never
// lost.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>

#include "language/language.h"
#include "shared/globals.h"
#include "shared/paths.h"
#include "station/event_control.h"
#include "station/program_document.h"
#include "station/program_stepping.h"
#include "station/station.h"
#include "window/key_hints.h"
#include "window/texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tolle::link {
class PBBRICK;
}

namespace tolle {

class DialogService;
class FrmColorSyntax;
class FrmRCXDebug;
class FrmDirectControl;
class FrmMusicMaker;
class FrmRCXTest;
class FrmEventControl;
class FrmReadMe;
class FrmSimBrick;
class PortsView;
class ProgramEditor;
class QtScreen;
class SyntaxColorer;

class FrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // brick: the brick the station talks to; null makes the station's own link (PBBRICK) over
  // the port map kept beside RCX.CFG.
  FrmMain(Paths paths, DialogService& dialogs, BrickControl* brick = nullptr,
          QWidget* parent = nullptr);
  ~FrmMain() override;

  // State, for the app and for tests.
  const StationSettings& Settings() const { return station_.Settings(); }
  Globals& State() { return station_.State(); }
  bool Saved() const { return document_.Saved(); }
  // gbLiveColor: lines are coloured as they are typed.
  bool LiveColor() const { return Settings().gbColorComment == 1; }
  const std::string& ProgramPath() const { return document_.Path(); }
  station::TextEncoding ProgramEncoding() const { return document_.Encoding(); }
  QtScreen& Screen() { return *screen_; }
  // The station's own link; null when a brick was passed in.
  link::PBBRICK* StationBrick() { return pbBrick_.get(); }
  station::PortMap& Ports() { return station_.Ports(); }
  // The text of a status-bar panel, 1..5.
  QString StatusPanel(int panel) const;
  bool HasExited() const { return exited_; }
  // A download is talking to the brick (the window's events run inside it meanwhile).
  bool Downloading() const { return downloading_; }
  // Closes the device of the station's own link, leaving the port as the link found it.
  void CloseLink();
  // The event control: its settings, the watch and the fire.
  station::EventControl& Events() { return *eventControl_; }

 Q_SIGNALS:
  // Exit has written the settings; the program ends.
  void Exited();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Construction.
  void BuildControls();
  void LoadSettings();
  QPushButton* Button(const text::ControlText& control);

  // Settings and the live connection.
  void OnComPort(int index);
  void OnBrickType(int index);
  void OnActiveConnection(bool checked);
  void OnConnectionTick();
  void PaintLamp(uint32_t colour);

  // Editor.
  void OnUnlock();
  void ShowLock();
  void OnClear();
  void OnExit();
  // The "Settings Error" box for a settings file that could not be written, with the reason.
  void TellNotSaved(const std::filesystem::path& file, const std::string& why);
  void OnReadMe();
  void OnTextChanged();
  void OnKeyReleased(EditorKey key);
  void OnEnterPressed();
  // Replaces the editor's text; not a change by the person.
  void SetEditorText(const QString& text);

  // Program files.
  void OnNew();
  void OnLoad();
  void OnSave();
  void OnSaveAs();
  void ShowFileCaption();
  std::unique_ptr<station::DocumentDialogs> MakeDocumentDialogs();

  // The brick panel: battery, firmware version, firmware download and unlock, brick settings
  // (frm_main_brick.cpp).
  void ConnectBrickPanel();
  // Debug console and memory map (frm_main_data.cpp).
  void ConnectDataTools();
  // The DataLog button and the datalog window (frm_main_datalog.cpp).
  void ConnectDatalog();
  // The poller (frm_main_poller.cpp).
  void ConnectPoller();
  // The event control panel (frm_main_events.cpp).
  void ConnectEventControl();
  // Test panel, direct control and music maker (frm_main_panels.cpp).
  void ConnectPanels();
  // The simulated brick's window and its button (frm_main_simbrick.cpp).
  void ConnectSimBrick();
  void UpdateSimBrickButton();
  // Stepping through the program on the simulated brick (frm_main_stepping.cpp).
  void ConnectStepping();
  void UpdateSteppingUse();
  void ShowStepping();
  void KeepLineMaps(const std::vector<link::RcxLink::SentBody>& bodies,
                    const std::string& editorText, const std::string& sentText);

  // Check, download, colouring.
  void OnSyntax();
  void OnDownload();
  void OnColorNow();
  void OnColorSettings();
  void AcceptColors(const std::array<std::string, kColorCount>& colors);
  // Recolours what changed, then new text is typed in typedColour (none: the editor's own).
  void Recolour(bool textColourAfter);
  void ApplyEditorColors();

  DialogService& dialogs_;
  station::Station station_;
  station::ProgramDocument document_;
  std::unique_ptr<station::DocumentDialogs> documentDialogs_;
  bool editorLocked_ = true;  // as designed: the start-up unlocks it
  bool exited_ = false;
  bool quiet_ = false;        // editor changes made by the window itself (colouring)
  bool downloading_ = false;  // a download is talking to the brick

  QTimer tmrActiveConnection_;
  QTimer tmrPause_;
  QTimer linkTick_;
  std::unique_ptr<QtScreen> screen_;
  std::unique_ptr<link::PBBRICK> pbBrick_;
  BrickControl* brick_ = nullptr;
  std::unique_ptr<Language> lang_;
  KeyHints hints_;
  int currentLine_ = 1;

  ProgramEditor* txtProgram_ = nullptr;
  std::unique_ptr<SyntaxColorer> colorer_;
  QComboBox* cmbComPort_ = nullptr;
  QComboBox* cmbBrickType_ = nullptr;
  QCheckBox* chkAutoSave_ = nullptr;
  QCheckBox* chkActiveConnection_ = nullptr;
  QCheckBox* chkColorComment_ = nullptr;
  QPushButton* cmdConnectionDisplay_ = nullptr;
  QLabel* lblConnectionStatus_ = nullptr;
  QPushButton* cmdUnlock_ = nullptr;
  QLabel* lblLocked_ = nullptr;
  PortsView* portsView_ = nullptr;
  struct BrickPanel {
    QProgressBar* pbrBatteryLevel = nullptr;
    QLabel* lblFirmVers = nullptr;
    QPushButton* cmdCheckBatteryStatus = nullptr;
    QPushButton* cmdCurVer = nullptr;
    QPushButton* cmdDownloadFirmware = nullptr;
    QPushButton* cmdFirmwareUnlock = nullptr;
    QPushButton* cmdBrickSettings = nullptr;
  } brickPanel_;
  struct ToolButtons {
    QPushButton* cmdDebug = nullptr;
    QPushButton* cmdDirect = nullptr;
    QPushButton* cmdEvent = nullptr;
    QPushButton* cmdMusic = nullptr;
    QPushButton* cmdPoller = nullptr;
    QPushButton* cmdTestPanel = nullptr;
    QPushButton* cmdDatalog = nullptr;
    QPushButton* cmdMemMap = nullptr;
  } toolButtons_;
  std::array<QLabel*, 5> panels_{};
  QPointer<FrmReadMe> frmReadMe_;  // null again once the viewer is closed
  // The debug console, made on first use; it dispatches through lang_, so it goes first.
  std::unique_ptr<FrmRCXDebug> frmRCXDebug_;
  QPushButton* cmdSimBrick_ = nullptr;
  QPointer<FrmSimBrick> frmSimBrick_;
  station::ProgramStepping stepping_;
  QWidget* stepBar_ = nullptr;
  struct {
    QPushButton* cmdRun = nullptr;
    QPushButton* cmdStep = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* lblStepStatus = nullptr;
  } stepControls_;
  QTimer stepTick_;
  // The panels, made on their first opening (frm_main_panels.cpp).
  QPointer<FrmRCXTest> frmRCXTest_;
  QPointer<FrmDirectControl> frmDirectControl_;
  QPointer<FrmMusicMaker> frmMusicMaker_;
  std::unique_ptr<station::EventControl> eventControl_;
  QPointer<FrmEventControl> frmEventControl_;  // null again once the panel is closed
};

}  // namespace tolle
