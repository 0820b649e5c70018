// The fixed texts of the command handlers: syntax templates are in the command table; every
// message a handler adds of its own is here. They are shown exactly as they stand, odd
// spellings ("ocurred" beside "occurred") and runs of blanks included, so they are kept
// together to be reviewed side by side.
#pragma once

#include <string_view>

namespace tolle::msg {

// Refusals by mode and brick kind (the line stands first). The debug-mode refusal is shared
// with the dispatcher: kNotInDebugMode in messages.h.
inline constexpr std::string_view kNotDuringDownload =
    " is not a valid command during program download!";
inline constexpr std::string_view kNotForCyberMaster = " is not valid for the Cybermaster system!";
inline constexpr std::string_view kNotForRcx = " is not valid for the RCX system!";

// Failure tails after the line when the brick refuses an operation.
inline constexpr std::string_view kTailOcurred = " could not be downloaded.  An error has ocurred!";
inline constexpr std::string_view kTailOccurred =
    " could not be downloaded.  An error has occurred!";
inline constexpr std::string_view kTailDatalogHint =
    " could not be downloaded.  An error has occurred!  HINT:There is no internal error "
    "checking on From and Size.  Please verify and retry.";
inline constexpr std::string_view kTailSetDataLogHint =
    " could not be downloaded.  An error has occurred!  HINT:  Verify your datalog size.  There "
    "is not internal error checking for incorrect size.";
// The brick control's reason for a failure, after the failure tail: "  (reason)".
inline constexpr std::string_view kCauseOpen = "  (";
inline constexpr std::string_view kCauseClose = ")";

// Value sources (the line follows these).
inline constexpr std::string_view kInvalidSource =
    "There is an invalid source number in the command: ";
inline constexpr std::string_view kInvalidFirstSource =
    "There is an invalid first source number in the command: ";
inline constexpr std::string_view kInvalidSecondSource =
    "There is an invalid second source number in the command: ";
// A refused source: this, the line, then the source's tail.
inline constexpr std::string_view kErrorInCommand = "Error in command: ";

// SetVar's refused sources.
inline constexpr std::string_view kSetVarTachoCounterRcx =
    "   Tacho counter is not a valid entity of the RCX!";
inline constexpr std::string_view kSetVarTachoSpeedRcx =
    "   Tacho speed is not a valid entity of the RCX!";
inline constexpr std::string_view kSetVarMotorCurrentRcx =
    "   Motor current is not a valid entity of the RCX!";
inline constexpr std::string_view kSetVarSensorRawCm =
    "   You cannot set sensor raw or boolean for the CyberMaster!";
inline constexpr std::string_view kSetVarWatchCm = "   You cannot set watch for the CyberMaster!";
inline constexpr std::string_view kSetVarPBMessageCm =
    "   You cannot set PBMessage for the CyberMaster!";

// If's first operand: a line break, then the tail without leading blanks.
inline constexpr std::string_view kIfFirstTachoCounterRcx =
    "\r\nTacho counter is not a valid entity of the RCX!";
inline constexpr std::string_view kIfFirstTachoSpeedRcx =
    "\r\nTacho speed is not a valid entity of the RCX!";
inline constexpr std::string_view kIfFirstMotorCurrentRcx =
    "\r\nMotor current is not a valid entity of the RCX!";
inline constexpr std::string_view kIfFirstSensorRawCm =
    "\r\nSensor boolean or sensor raw is not a valid entity of the Cybermaster!";
// If's second operand and both of While's.
inline constexpr std::string_view kCompareTachoCounterRcx =
    "   Tacho counter is not a valid entity of the RCX!";
inline constexpr std::string_view kCompareTachoSpeedRcx =
    "   Tacho speed is not a valid entity of the RCX!";
inline constexpr std::string_view kCompareMotorCurrentRcx =
    "   Motor current is not a valid entity of the RCX!";
inline constexpr std::string_view kCompareSensorRawCm =
    "   Sensor boolean or sensor raw is not a valid entity of the Cybermaster!";
// Watch and message, both commands and operands.
inline constexpr std::string_view kCompareWatchCm =
    "   Watch is not a valid entity of the Cybermaster!";
inline constexpr std::string_view kComparePBMessageCm =
    "   PBMessage is not a valid entity of the Cybermaster!";

// Poll and PollTo's refused sources.
inline constexpr std::string_view kPollTachoCounterRcx =
    "   The Tacho Counter is not a valid entity of the RCX!";
inline constexpr std::string_view kPollTachoSpeedRcx =
    "   The Tacho Speed is not a valid entity of the RCX!";
inline constexpr std::string_view kPollMotorCurrentRcx =
    "   Motor Current is not a valid entity of the RCX!";
inline constexpr std::string_view kPollProgramNumberCm =
    "   Program number is not a valid entity of the CyberMaster!";
inline constexpr std::string_view kPollToProgramNumberCm =
    "    Program number is not a valid entity of the CyberMaster!";
inline constexpr std::string_view kPollSensorRawCm =
    "   You cannot poll sensor raw or boolean for the CyberMaster!";
inline constexpr std::string_view kPollToSensorRawCm =
    "    You cannot poll sensor raw or boolean for the CyberMaster!";
inline constexpr std::string_view kPollWatchCm = "   You cannot poll watch for the CyberMaster!";
inline constexpr std::string_view kPollPBMessageCm =
    "   You cannot poll PBMessage for the CyberMaster!";
inline constexpr std::string_view kPollAgcRcx = "    You cannot poll AGC for the RCX!";
inline constexpr std::string_view kPollToAgcRcx = "   You cannot poll AGC for the RCX!";
// The program number is polled without a Number: this, then the line (then PollTo's example).
inline constexpr std::string_view kProgramNumberNotBlank =
    "Number should be blank when polling Program Number in command: ";
inline constexpr std::string_view kPollToProgramNumberExample =
    "     Make sure you omit any value for the Number field.     I.E.:  "
    "PollTo(8,,C:\\data.dat,NEW)";

// Result files and the datalog upload (the line follows the first two).
inline constexpr std::string_view kResultFileError = "Invalid Filename in command: ";
inline constexpr std::string_view kInvalidDatalogFromNumber = "Invalid From number in command: ";
inline constexpr std::string_view kInvalidDatalogFromNumberTail =
    "   The From number is the number of the element in the datalog you want to start from, not "
    "the memory address.";

// ExeStart (the line follows the first two).
inline constexpr std::string_view kExeNotFound = "Invalid filename in: ";
inline constexpr std::string_view kExeNotFoundTail = "     FILENAME NOT FOUND!";
inline constexpr std::string_view kExeLookupError = "Invalid filename and/or syntax in: ";

// A number that reaches the brick must fit in 16 bits; nothing wraps.
inline constexpr std::string_view kNumberOutOfRange =
    " has a number out of range (-32768 to 32767).";

}  // namespace tolle::msg
