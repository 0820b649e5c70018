// The fixed texts of the station window: captions, tooltips, message boxes and file-dialog
// settings. They are shown exactly as they stand here, odd spellings and runs of blanks
// included, and kept together so they can be reviewed side by side. "&" marks a mnemonic.
#pragma once

#include <string_view>

namespace tolle::text {

// Line break used inside the messages below; every multi-line message here separates its lines
// with this pair.
inline constexpr std::string_view kCrLf = "\r\n";

// Main window.
inline constexpr std::string_view kMainCaption = "Tollemarcher Version 2.0 Module";
// kMainCaption followed by two blanks and an opening bracket, which kMainCaptionFileSuffix closes.
inline constexpr std::string_view kMainCaptionFilePrefix = "Tollemarcher Version 2.0 Module  [";
inline constexpr std::string_view kMainCaptionFileSuffix = "]";

// A control: its caption (empty when it has none) and tooltip (empty when it has none).
struct ControlText {
  // The control's object name, kept apart from the caption that is shown.
  std::string_view name;
  std::string_view caption;
  std::string_view tooltip;
};

// Settings.
inline constexpr ControlText kComPort{"cmbComPort", "",
                                      "Selects the COM port the IR tower is using."};
// Both list controls have empty captions and carry only a name and a tooltip.
inline constexpr ControlText kBrickType{"cmbBrickType", "",
                                        "Select RCX or Cybermaster for the interface brick"};
inline constexpr ControlText kAutoSave{
    "chkAutoSave", "Auto Save", "Automatically save the current program before downloading."};
inline constexpr ControlText kActiveConnection{
    "chkActiveConnection", "Active Connection",
    "If checked, constantly checks the status of the RCX -- whether it is alive or not."};
inline constexpr ControlText kColorComment{
    "chkColorComment", "Color Syntax", "Check this to have syntax that is colored in real-time."};
// Name only: its caption and tooltip are both empty.
inline constexpr ControlText kConnectionDisplay{"cmdConnectionDisplay", "", ""};
// The caption is the same text as kNotConnected.
inline constexpr ControlText kConnectionStatus{"lblConnectionStatus", "Not Connected",
                                               "Determines if there is an Active Communication"};
// The caption equals kLockedLabel, and kUnlock's caption equals kUnlockCaption.
inline constexpr ControlText kLocked{"lblLocked", "Locked", "Current state of the program window."};
// The tooltip differs from kUnlockTooltip only by its final full stop.
inline constexpr ControlText kUnlock{"cmdUnlock", "Unloc&k",
                                     "Allow text entry in the program window."};
inline constexpr ControlText kClear{"cmdClear", "Clea&r",
                                    "Erase the contents of the program window."};
inline constexpr ControlText kExit{"cmdExit", "E&xit", ""};
// No mnemonic in the caption, unlike Unlock, Clear and Exit in this group.
inline constexpr ControlText kReadMe{"cmdReadMe", "ReadMe", "View the README.TXT file."};

// Program files.
inline constexpr ControlText kNew{"cmdNew", "&New", "Start a new program"};
inline constexpr ControlText kLoad{"cmdLoad", "&Load",
                                   "Load a program that was created in Tollemarcher"};
inline constexpr ControlText kSave{"cmdSave", "&Save", "Save the current program to a file"};
// Mnemonic letters used across this file are N, L, S and A here, and Y, D, G, T, M, R, K and X
// elsewhere; no letter appears twice.
inline constexpr ControlText kSaveAs{"cmdSaveAs", "Save &As...",
                                     "Save the current program to a file."};

// Check and download.
inline constexpr ControlText kSyntax{"cmdSyntax", "S&yntax",
                                     "Check the syntax of the current program in the textbox."};
// The same word as kDownloadFirmware's caption, but only this one has a mnemonic, on D.
inline constexpr ControlText kDownloadProgram{"cmdDownloadProgram", "&Download",
                                              "Download the current program to the RCX"};

// Colouring.
inline constexpr ControlText kComment{"cmdComment", "Color ", "Color syntax lines now"};
// kComment's caption above ends with a blank, kept as written; this caption has none.
inline constexpr ControlText kColorSettings{
    "cmdColorSettings", "Color Settings",
    "Change how the text is colored in the program entry window"};

// Buttons of the other windows and of the brick panel.
inline constexpr ControlText kBrickSettings{
    "cmdBrickSettings", "Brick Settings", "Set power down time, signal strength and system clock."};
inline constexpr ControlText kDebug{"cmdDebug", "Debu&g",
                                    "Open Debug Module for live RCX testing of immediate commands"};
// The Direct and Event captions shorten the name to "Ctrl", while their tooltips spell out the
// panel names.
inline constexpr ControlText kDirect{"cmdDirect", "Direct Ctrl",
                                     "Open the Direct Control panel where you can control the "
                                     "brick via the keyboard or a joystick."};
inline constexpr ControlText kEvent{"cmdEvent", "Event Ctrl",
                                    "Open the Event Control panel where you can automate events "
                                    "with the brick and computer"};
inline constexpr ControlText kMusic{"cmdMusic", "Music",
                                    "Create songs on the brick with this option"};
inline constexpr ControlText kPoller{"cmdPoller", "Poller",
                                     "Poll any/all variables at once with this option"};
inline constexpr ControlText kTestPanel{"cmdTestPanel", "&Test Panel",
                                        "Opens the test panel to actively test RCX functions."};
// Empty caption, tooltip only.
inline constexpr ControlText kCheckBatteryStatus{"cmdCheckBatteryStatus", "",
                                                 "Check the current battery level on the RCX"};
inline constexpr ControlText kCurVer{"cmdCurVer", "Current Ver.",
                                     "Check current version of firmware"};
inline constexpr ControlText kDownloadFirmware{"cmdDownloadFirmware", "Download",
                                               "Download firmware to the RCX brick"};
// The caption has no mnemonic, unlike kUnlock's "Unloc&k".
inline constexpr ControlText kFirmwareUnlock{"cmdFirmwareUnlock", "Unlock",
                                             "Unlock the recently downloaded firmware"};
inline constexpr ControlText kDatalog{"cmdDatalog", "DataLog", "Get the current RCX datalog"};
inline constexpr ControlText kMemMap{"cmdMemMap", "&MemMap", "Get the current RCX memory map"};
// Plain labels rather than controls, so they are bare strings instead of ControlText.
inline constexpr std::string_view kBatteryLevelLabel = "Battery Level";
inline constexpr std::string_view kFirmwareLabel = "Firmware";

// Editor lock states.
inline constexpr std::string_view kUnlockCaption = "Unloc&k";
// Both lock captions put the mnemonic on K, so K is the access key in either state.
inline constexpr std::string_view kLockCaption = "Loc&k";
inline constexpr std::string_view kLockedLabel = "Locked";
inline constexpr std::string_view kUnlockedLabel = "Unlocked";
// Neither tooltip ends with a full stop.
inline constexpr std::string_view kLockTooltip = "Prevent text entry in the program window";
inline constexpr std::string_view kUnlockTooltip = "Allow text entry in the program window";

// Lists.
inline constexpr std::string_view kComPorts[] = {"COM1", "COM2", "COM3", "COM4"};
// Positions follow StationSettings: giComPort 0..3 picks COM1..COM4, and giBrickType 0 or 1 picks
// Cyber or RCX.
inline constexpr std::string_view kBrickTypes[] = {"Cyber", "RCX"};

// Live connection.
inline constexpr std::string_view kConnected = "Connected";
inline constexpr std::string_view kNotConnected = "Not Connected";
inline constexpr std::string_view kWarningTitle = "WARNING";
// Four lines joined by CR LF; the third is empty, which leaves a blank line before the warning.
inline constexpr std::string_view kWarning =
    "This option checks whether or not the brick is currently\r\n"
    "accessible to the IR tower.  It does not check anything else.\r\n"
    "\r\n"
    "WARNING: Leaving this on may drain the battery in the IR tower!";
inline constexpr std::string_view kActiveConnectionErrorTitle = "Active Connection Error";
// Three lines, each break written as CR LF.
inline constexpr std::string_view kActiveConnectionError =
    "There was an interruption in the signal from\r\n"
    "the tower to the Brick.  Verify the connections\r\n"
    "and try again.";

// Clear and the unsaved-text questions.
inline constexpr std::string_view kClearTitle = "Clear Command";
inline constexpr std::string_view kClearQuestion =
    "Are you sure you wish to clear the program window?";
inline constexpr std::string_view kNotSavedTitle = "Not Saved!";
// Each question has two lines: the same first line, then what going on would do.
inline constexpr std::string_view kNotSavedExit =
    "Current program has not been saved!\r\nAre you sure you want to EXIT?";
inline constexpr std::string_view kNotSavedNew =
    "Current program has not been saved!\r\nAre you sure you want to start a new program?";
inline constexpr std::string_view kNotSavedLoad =
    "Current program has not been saved!\r\nAre you sure you want to load another?";

// Program files.
inline constexpr std::string_view kSaveAbortedTitle = "Save aborted";
inline constexpr std::string_view kNothingToSave = "There is nothing to save!!";
// The description and the pattern are joined by '|', description first.
inline constexpr std::string_view kProgramFilter = "RCX Program Files (*.rcp)|*.rcp";
inline constexpr std::string_view kLoadDialogTitle = "Load RCX Program File";
inline constexpr std::string_view kSaveDialogTitle = "Save RCX Program File";
inline constexpr std::string_view kSaveErrorTitle = "Save Error";
// Ends with a blank so that text can follow it directly; kSaveErrorTail then starts on a new line.
inline constexpr std::string_view kSaveError = "The program could not be saved to ";
inline constexpr std::string_view kSaveErrorTail = "\r\nThe file on disk is unchanged.";
inline constexpr std::string_view kLoadErrorTitle = "Load Error";
// These three end in a colon and a blank, ready for text appended after them.
inline constexpr std::string_view kLoadCannotOpen = "The file could not be read: ";
inline constexpr std::string_view kLoadTooLarge = "The file is too large for a program: ";
inline constexpr std::string_view kLoadBinary = "The file does not hold program text: ";
inline constexpr std::string_view kSettingsErrorTitle = "Settings Error";
inline constexpr std::string_view kSettingsSaveError = "The settings could not be written to ";

// README viewer.
inline constexpr std::string_view kReadMeCaption = "Tollemarcher README.txt";
inline constexpr std::string_view kReadMeErrorTitle = "README Error";
inline constexpr std::string_view kReadMeError = "Could not located the README file.";

// Results and progress windows.
inline constexpr std::string_view kCompileCaption = "Program Compile Results";
inline constexpr std::string_view kSendProgressCaption = "Talking to RCX";

// Colour settings window.
inline constexpr std::string_view kColorSyntaxCaption = "Syntax Color";
inline constexpr std::string_view kColorSyntaxHint = "Click on a label to change color";
// Listed in the same order as ColorIndex (comment, define, include, background, text, error), with
// names and captions but no tooltips.
inline constexpr ControlText kColorLabels[] = {{"lblComment", "Comment Color", ""},
                                               {"lblDefine", "#DEFINE Color", ""},
                                               {"lblInclude", "#INCLUDE Color", ""},
                                               {"lblBackGround", "Background", ""},
                                               {"lblText", "Text", ""},
                                               {"lblError", "Compile Error", ""}};
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCancel = "Cancel";

// Status bar hints.
inline constexpr std::string_view kLinePrefix = "Ln:";
// kLinePrefix has no blank after its colon; kFormatPrefix has one.
inline constexpr std::string_view kFormatPrefix = "Format: ";

// Ports view.
inline constexpr std::string_view kPortsLabel = "Device";
inline constexpr std::string_view kPortsTooltip = "The device the selected COM port stands for.";

}  // namespace tolle::text
