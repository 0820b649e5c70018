// The main window's controls for stepping through a program on the simulated brick.
#pragma once

#include "window/texts.h"

namespace tolle::steptext {

// Each entry pairs a control's object name with its caption and tooltip, in the ControlText
// layout.
inline constexpr text::ControlText kRun{
    "cmdRun", "Run",
    "Starts the downloaded program on the simulated brick; it stops at breakpoints"};
// The tooltip names two behaviours: stepping into a called subroutine, and starting a program that
// is not running so that it halts at its first line.
inline constexpr text::ControlText kStep{
    "cmdStep", "Step",
    "Runs the program to its next line (into a subroutine it calls), or starts it and stops at "
    "its first line"};
inline constexpr text::ControlText kContinue{"cmdContinue", "Continue",
                                             "Runs the stopped program on to the next breakpoint"};
inline constexpr text::ControlText kStop{"cmdStop", "Stop",
                                         "Stops every task of the program on the simulated brick"};
// The caption is empty; only the name and the tooltip are fixed here.
inline constexpr text::ControlText kStatus{"lblStepStatus", "",
                                           "Where the program on the simulated brick stands"};

}  // namespace tolle::steptext
