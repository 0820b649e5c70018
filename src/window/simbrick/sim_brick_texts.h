// The "Simulated Brick" window's own texts, and the main window's button that opens it.
#pragma once

#include <array>
#include <string_view>

#include "window/texts.h"

namespace tolle::simtext {

// The main window's button that opens the "Simulated Brick" window.
inline constexpr text::ControlText kOpenButton{
    "cmdSimBrick", "Simulated Brick",
    "Shows the built-in simulated brick: its display, motors, sensors, variables and memory"};
// FrmSimBrick reads this entry's caption, name and tooltip for its Reset button, which asks
// kResetQuestion before acting.
inline constexpr text::ControlText kReset{
    "cmdSimReset", "Reset",
    "Takes the batteries out: the firmware, the programs and the datalog are lost"};

inline constexpr std::string_view kCaption = "Simulated Brick";
inline constexpr std::string_view kBrickGroup = "Brick";
inline constexpr std::string_view kOutputsGroup = "Outputs";
inline constexpr std::string_view kInputsGroup = "Inputs";
inline constexpr std::string_view kStateGroup = "Variables, timers, message and datalog";
inline constexpr std::string_view kDisplayTip = "The brick's display";
// The trailing space matters: the value is appended directly, as it is for the sensor, timer and
// message labels.
inline constexpr std::string_view kBatteryLabel = "Battery ";
inline constexpr std::string_view kSensorLabel = "Sensor ";
// The range in the text matches the 0 to 1023 range of the spin box BuildSensor makes.
inline constexpr std::string_view kRawTip = "The input's raw reading, 0 to 1023";
inline constexpr std::string_view kTouchCaption = "Press";
inline constexpr std::string_view kTouchTip =
    "Press the touch sensor (held while the button is down)";
inline constexpr std::string_view kLatchCaption = "Latch";
inline constexpr std::string_view kLatchTip = "Each press of the button toggles the touch sensor";
inline constexpr std::string_view kLightTip = "The light the sensor sees, 0 to 100 %";
inline constexpr std::string_view kTemperatureTip =
    "The temperature at the sensor in degrees Celsius";
// Matches the " /16" suffix on the rotation spin box.
inline constexpr std::string_view kRotationTip = "The shaft's angle in sixteenths of a turn";
inline constexpr std::string_view kTimerLabel = "Timer ";
inline constexpr std::string_view kMessageLabel = "Message ";
inline constexpr std::string_view kDatalogLabel = "Datalog";
inline constexpr std::string_view kDatalogTip = "Entries logged and the datalog's size";
inline constexpr std::string_view kSpeedLabel = "Speed";
inline constexpr std::string_view kSpeedTip = "How fast the brick's clock runs";
// The order matters: index 0 runs at factor 1, index 1 at 10 and index 2 at the maximum, in both
// FrmSimBrick's constructor and OnSpeed.
inline constexpr std::array<std::string_view, 3> kSpeeds = {"Real time", "10 times",
                                                            "As fast as possible"};
inline constexpr std::string_view kMuteCaption = "Mute";
inline constexpr std::string_view kMuteTip =
    "Silences the brick's sounds and tones on this computer";
inline constexpr std::string_view kResetTitle = "Reset the Simulated Brick";
// Shown with Yes and No buttons, and only Yes resets the brick.
inline constexpr std::string_view kResetQuestion =
    "Take the batteries out of the simulated brick? The firmware, the programs and the "
    "datalog are lost.";

}  // namespace tolle::simtext
