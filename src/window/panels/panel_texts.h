// The fixed texts of the interactive panels (test panel, direct control, music maker):
// captions, tooltips and message boxes, exactly as they are shown.
#pragma once

#include <array>
#include <string_view>

#include "window/texts.h"

namespace tolle::text::panels {

// Test panel.
inline constexpr std::string_view kTestCaption = "RCX Test Module";
// Shown on the test panel as a reminder that its commands reach the brick as they happen.
inline constexpr std::string_view kLiveWarning =
    "Communications are LIVE and real-time with the RCX brick.  Make sure the brick is turned "
    "on and within range of the IR tower.";
// Warns against running the set-time test (kTest) and the press test (kTestPress) together.
inline constexpr std::string_view kBothTestsWarning =
    "Running the set-time test and the press test at the same time may leave motors running.";
// Three frames, one for each motor A to C and each entry of the test panel's motors_; the input
// frames match its inputs_ in the same way.
inline constexpr std::array<std::string_view, 3> kMotorFrames{"Motor A", "Motor B", "Motor C"};
inline constexpr std::array<std::string_view, 3> kInputFrames{"Input 1", "Input 2", "Input 3"};
inline constexpr std::string_view kFwd = "FWD >";
inline constexpr std::string_view kRvs = "RVS <";
// The time field is in tenths of a second, so an entry of 25 stands for 2.5 seconds.
inline constexpr std::string_view kTimeLabel = "Time 1/10s";
inline constexpr std::string_view kPowerLabel = "Power";
inline constexpr ControlText kTest{"cmdTest", "Test All w/ Set Time",
                                   "Test all motors selected using the time entered"};
// The press test runs only while the button is held, as its tooltip says.
inline constexpr ControlText kTestPress{
    "cmdTestPress", "Test All w/ Press Time",
    "Hold down for test! Motors remain active while button is pressed."};
inline constexpr ControlText kStop{"cmdStop", "Stop", ""};
inline constexpr ControlText kBack{"cmdBack", "Back", "Return to program panel"};
inline constexpr std::string_view kStatusDesign = "Verify COM port and RCX power!!!!";
inline constexpr std::string_view kInputTip = "Click this to activate this input port";
// Four sensor type captions for each input's type choice.
inline constexpr std::array<std::string_view, 4> kInputTypes{"Touch", "Temp", "Light", "Angle"};
inline constexpr std::string_view kCelsius = "Celsius";
inline constexpr std::string_view kFar = "Farenheit";
// Both texts name cmdStart: one button switches between Start and Stop while the inputs are being
// checked.
inline constexpr ControlText kStartInputs{"cmdStart", "Start", "Start checking inputs"};
inline constexpr ControlText kStopInputs{"cmdStart", "Stop", "Stop checking inputs"};
inline constexpr std::string_view kSettingMotors = "Setting motor parameters";
inline constexpr std::string_view kVerifying = "Verifying RCX brick and sending command...";
// kTestCompleted and kPressCompleted differ only in capitals; the set-time test and the press test
// each show their own.
inline constexpr std::string_view kTestCompleted = "Test completed.";
inline constexpr std::string_view kPressCompleted = "Test Completed";
inline constexpr std::string_view kSettingSensors = "Setting sensor parameters";
inline constexpr std::string_view kNoTimeTitle = "No Time Entered!";
// Message-box texts break their lines with \r\n at fixed places.
inline constexpr std::string_view kNoTime =
    "No time has been entered\r\nfor a selected motor.  Recheck\r\nand try again.";
inline constexpr std::string_view kCommErrorTitle = "Communication Error";
inline constexpr std::string_view kCommError =
    "The RCX cannot be located.\r\nMake sure it is on and within\r\nrange of the IR tower and "
    "that your COM\r\nPort is correctly configured.\r\nOperation aborted.";

// Direct control.
inline constexpr std::string_view kDirectCaption = "Direct Brick Control";
// Five roles a motor can take in direct control.
inline constexpr std::array<std::string_view, 5> kRoles{"Drive", "Left", "Right", "Not Used",
                                                        "Left/Right"};
// The direction buttons have an empty object name, so Named sets no usable name for them; they get
// only an arrow caption and a tooltip.
inline constexpr ControlText kDirFwd{
    "", "->", "FORWARD DIRECTION (This sets this motor property to the SetFwd direction)"};
inline constexpr ControlText kDirRwd{
    "", "<-", "REVERSE DIRECTION (This sets this motor property to the SetRwd direction)"};
inline constexpr std::string_view kDirectStart = "Start";
inline constexpr std::string_view kDirectStop = "Stop";
// The two ways of driving the brick.
inline constexpr std::array<std::string_view, 2> kControls{"Keyboard", "Joystick"};
inline constexpr std::string_view kNoGamepadTip = "No gamepad is connected to this computer.";
// The instruction texts break their lines with \n alone, unlike the message boxes.
inline constexpr std::string_view kKeyboardInstructions =
    "Instructions for keyboard use: \nUse the directional arrow keys to drive and steer the "
    "brick.  Function keys F1, F2, F3 and F4 are used as buttons keys to start tasks 0,1,2,3 in "
    "the respective order. Only one function key and two arrow keys can be pressed at any one "
    "time.";
inline constexpr std::string_view kJoystickInstructions =
    "Instructions for joystick use: \nUse the joypad to drive and steer the brick, buttons "
    "1,2,3,4 activate tasks 0,1,2,3 respectively.";
// F1 to F4 start tasks 0 to 3 on the brick, so those tasks must already be there.
inline constexpr std::string_view kTasksWarning =
    "The tasks started with F1 to F4 must already be downloaded to the brick, and its program "
    "must be running.";

// Music maker.
inline constexpr std::string_view kMusicCaption = "Brick Music Maker";
inline constexpr std::string_view kOctaveFrame = "Octave";
inline constexpr std::string_view kNoteLengthFrame = "Note Length";
inline constexpr std::string_view kRestLengthFrame = "Rest Length";
inline constexpr std::string_view kBrickOptionsFrame = "Brick Options";
inline constexpr ControlText kRest{"cmdRest", "Rest", ""};
inline constexpr ControlText kRecord{
    "chkRecord", "Record notes played",
    "Record the notes played so they can be copied to your program"};
// The names optBrickOpt_0 and optBrickOpt_1 follow the Indexed pattern of panel_widgets.h: the
// array's name, an underscore and the index.
inline constexpr ControlText kOnline{
    "optBrickOpt_0", "Online", "Play notes on the brick as they are played on the 'keyboard'"};
inline constexpr ControlText kOffline{
    "optBrickOpt_1", "Offline",
    "Don't play notes on the brick as they are played on the 'keyboard'"};
// Play leaves out rests, while kPlayComputer plays them; kRestWarning tells the user the same.
inline constexpr ControlText kPlay{
    "cmdPlay", "Play",
    "Play the music listed in the music maker code window.  Rests will not play."};
inline constexpr ControlText kCopy{"cmdCopy", "Copy",
                                   "Copy the data in the music maker code window to the "
                                   "clipboard so you can paste it into your program."};
inline constexpr ControlText kClearSong{"cmdClear", "Clear",
                                        "Clear the music maker code window of any data"};
inline constexpr ControlText kPreview{"chkPreview", "Preview on computer",
                                      "Hear each note played on this computer's speakers"};
inline constexpr ControlText kPlayComputer{"cmdPlayComputer", "Play on computer",
                                           "Play the whole song, rests included, on this "
                                           "computer's speakers"};
inline constexpr std::string_view kStopComputer = "Stop";
inline constexpr std::string_view kClearTitle = "Clear Song";
inline constexpr std::string_view kClearQuestion = "Are you sure you wish to clear current song?";
inline constexpr std::string_view kCopyTitle = "Copy Song";
// The empty \r\n line separates the question from the warning.
inline constexpr std::string_view kCopyQuestion =
    "The current song will be copied to the clipboard.\r\n"
    "To paste into your program, simply position the\r\n"
    "cursor to where you want to paste it and press\r\n"
    "CTRL + V.\r\n"
    "\r\n"
    "WARNING: Any data currently in the clipboard\r\n"
    "will be lost.  Are you sure you wish to do this?";
inline constexpr std::string_view kRestWarningTitle = "Rest Warning";
inline constexpr std::string_view kRestWarning =
    "Rests will not be played.  They must be\r\ndownloaded into a program for them to\r\nbe "
    "played.";

}  // namespace tolle::text::panels
