// The fixed texts of the command language's core: the dispatcher, the preprocessing commands,
// the argument parser, the validators and the check/download driver. They are shown to the
// user exactly as they stand here, odd spellings and runs of blanks included, so they are
// kept together to be reviewed side by side.
#pragma once

#include <string_view>

namespace tolle::msg {

// Line breaks of the results text.
inline constexpr std::string_view kCrLf = "\r\n";

// Dispatcher.
inline constexpr std::string_view kCommentSyntax = "<COMMENT>";
// DoCommand stores this in gsCmdSyntax for a line starting "//"; kCommentSyntax plays the same
// part for lines starting "<".
inline constexpr std::string_view kSlashCommentSyntax = "//COMMENT";
// DoCommand appends this after the line's own text when the debug console is on; it has no
// trailing CRLF because the text goes into a message box.
inline constexpr std::string_view kInvalidCommandConsole = " is an invalid command!";
// The results-window variant: DoCommand appends it after the line and then kCrLf, so each invalid
// line takes one line of the results.
inline constexpr std::string_view kInvalidCommand =
    " is an invalid command!        HINT:  If you are using #INCLUDE, did you specify a valid "
    "file?";
// Begins with a blank, so it reads directly after the line text it follows, as the invalid-command
// texts do.
inline constexpr std::string_view kNotInDebugMode = " is not available in debug mode!";
// Title of the message box that ReportError opens when the debug console is on.
inline constexpr std::string_view kProgramFlowErrorTitle = "Program Flow Error";

// #DEFINE and #INCLUDE.
inline constexpr std::string_view kDefineSyntax = "#DEFINE(VarName,Number)";
inline constexpr std::string_view kIncludeSyntax = "#INCLUDE(FileName)";
// Reads as a sentence with the #INCLUDE line after it and kIncludeNotFoundTail last.
inline constexpr std::string_view kIncludeNotFound = "Invalid filename in: ";
inline constexpr std::string_view kIncludeNotFoundTail = "     FILENAME NOT FOUND!";
inline constexpr std::string_view kIncludeReadError = "Error including file: ";
// Ends open on "more than ", so it reads as a sentence only with a count and then
// kIncludeTooDeepTail after it.
inline constexpr std::string_view kIncludeTooDeep = "Includes are nested too deeply (more than ";
// Closes the parenthesis opened in kIncludeTooDeep; the offending line then follows "at: ".
inline constexpr std::string_view kIncludeTooDeepTail = " levels) at: ";
inline constexpr std::string_view kIncludeTooMany = "Too many files included (more than ";
// Closes the parenthesis of kIncludeTooMany after its count, in the same way.
inline constexpr std::string_view kIncludeTooManyTail = ") at: ";
inline constexpr std::string_view kIncludeTooLarge = "Included text grows beyond ";
// The number placed before this tail is read as megabytes.
inline constexpr std::string_view kIncludeTooLargeTail = " MB at: ";

// Argument counting and splitting.
inline constexpr std::string_view kNoTerminatingParen =
    "There is no terminating ) in the command: ";
inline constexpr std::string_view kBadArgCount =
    "There is an invalid syntax/number of arguments in the command: ";
// Starts with a run of blanks, so it can sit straight after the command text as a separate hint.
inline constexpr std::string_view kBadArgCountTail =
    "     If this appears to be in error, try eliminating any unneeded spaces in the command";
// Carries the same meaning as kNoTerminatingParen with different wording ("command line" rather
// than "the command").
inline constexpr std::string_view kNoTerminatingParenSplit =
    "There is no terminating ) in command line: ";
inline constexpr std::string_view kEmptyArgument = "Invalid syntax in the arguments for command: ";
inline constexpr std::string_view kTooManyArguments =
    "There is an invalid number of arguments in the command: ";
inline constexpr std::string_view kNonNumericArgument = "Non- numerical argument in command: ";

// Validators.
inline constexpr std::string_view kInvalidConstant =
    "There is an invalid constant in the command: ";
inline constexpr std::string_view kInvalidRandomConstant =
    "There is an invalid random constant in the command: ";
inline constexpr std::string_view kInvalidVarNumber =
    "There is an invalid variable number in the command: ";
inline constexpr std::string_view kInvalidTimerNumber = "Invalid timer number in command: ";
inline constexpr std::string_view kInvalidSensorNumber = "Invalid sensor number in command: ";
inline constexpr std::string_view kInvalidSensorType = "Invalid sensor type in command: ";
// One text per brick type: the RCX and Cybermaster variants differ only in the brick they name,
// here and in the task and sub number pairs below.
inline constexpr std::string_view kInvalidSensorModeRcx =
    "Invalid sensor mode for RCX in command: ";
inline constexpr std::string_view kInvalidSensorModeCm =
    "Invalid sensor mode for Cybermaster in command: ";
inline constexpr std::string_view kInvalidSensorSlope = "Invalid sensor slope in command: ";
inline constexpr std::string_view kInvalidTachoNumber = "Invalid tacho counter number in command: ";
inline constexpr std::string_view kInvalidMotorCurrentNumber =
    "Invalid motor current number in command: ";
inline constexpr std::string_view kInvalidAgcNumber = "Invalid AGC number in command: ";
inline constexpr std::string_view kInvalidPBMessageNumber = "Invalid PBMessage number in command: ";
inline constexpr std::string_view kInvalidWatchNumber = "Invalid watch number in command: ";
inline constexpr std::string_view kInvalidMotorAmount =
    "There is an invalid amount of motor IDs in the command: ";
inline constexpr std::string_view kInvalidMotorId = "There is an invalid motor ID in the command: ";
inline constexpr std::string_view kInvalidDriveNumber =
    "There is an invalid drive number in the command: ";
inline constexpr std::string_view kInvalidTaskNumberRcx =
    "Invalid task number for RCX in command: ";
inline constexpr std::string_view kInvalidTaskNumberCm =
    "Invalid task number for Cybermaster in command: ";
inline constexpr std::string_view kInvalidSubNumberRcx = "Invalid sub number for RCX in command: ";
inline constexpr std::string_view kInvalidSubNumberCm =
    "Invalid sub number for Cybermaster in command: ";
inline constexpr std::string_view kInvalidProgramNumber = "Invalid program number in command: ";
inline constexpr std::string_view kInvalidRelOp = "Invalid relop number in command: ";
inline constexpr std::string_view kInvalidTime = "Invalid time number in command: ";
inline constexpr std::string_view kInvalidPauseTime =
    "There is an invalid timer number in the command: ";
// The 65000 bound appears only in this text as shown to the user; nothing in these texts enforces
// it.
inline constexpr std::string_view kInvalidPauseTimeTail = "   (Max is 65000.) ";
inline constexpr std::string_view kInvalidFrequency = "Invalid frequency number in command: ";
inline constexpr std::string_view kInvalidSystemSound = "Invalid system sound number in command: ";
inline constexpr std::string_view kInvalidTxNumber = "Invalid TX number in command: ";
inline constexpr std::string_view kInvalidHourValue = "Invalid hour value in command: ";
inline constexpr std::string_view kInvalidMinutesValue = "Invalid minutes value in command: ";
inline constexpr std::string_view kInvalidImmediateRetries =
    "There is an invalid immediate retry constant in the command: ";
inline constexpr std::string_view kInvalidDownloadRetries =
    "There is an invalid download retry constant in the command: ";
inline constexpr std::string_view kInvalidFileOption = "Invalid option in command: ";
inline constexpr std::string_view kInvalidLogOption = "Invalid log option in command: ";
inline constexpr std::string_view kInvalidDigits = "Invalid variable in command: ";
inline constexpr std::string_view kInvalidFileName = "Invalid filename in command: ";
// Ends open on "syntax of ", so the command's text is meant to follow it directly.
inline constexpr std::string_view kBrickNotLocatedForCheck =
    "Brick cannot be located!  The brick must be online to check the syntax of ";
inline constexpr std::string_view kDatalogRetrieveError =
    "Error retrieving datalog for syntax check on command: ";
inline constexpr std::string_view kInvalidDatalogSize = "Invalid Size in command: ";
// Like the other Tail pieces, it starts with blanks so it can be joined after the command text
// through Fail's list of pieces.
inline constexpr std::string_view kInvalidDatalogSizeTail =
    "   Inputted Size is larger than the current datalog size.";
inline constexpr std::string_view kInvalidDatalogFrom = "Invalid From in command: ";
inline constexpr std::string_view kInvalidDatalogFromTail =
    "  The inputted From value is greater than the datalog area.";
inline constexpr std::string_view kDuplicateDefine = "Duplicate defined name in command: ";
inline constexpr std::string_view kNonNumericDefine = "Non-numerical defined number in command: ";
// The limit of 100 is written into the text itself; kTooManyDefinesTail reads after the offending
// line.
inline constexpr std::string_view kTooManyDefines =
    "Maximum user-defined variables reached.  The maximum is 100.   ";
inline constexpr std::string_view kTooManyDefinesTail = " is in error.";

// Check and download driver.
inline constexpr std::string_view kCheckingSyntax = "Checking syntax...";
// Progress text shown only once the check pass has passed every line, just before the sending
// pass.
inline constexpr std::string_view kDownloading = "Downloading";
// Written with kCrLf to the results window only when a syntax check left it empty.
inline constexpr std::string_view kSyntaxOk = "<--------Syntax check OK-------->";
// After "Error in command: " and the line that ends a body; the assembler's reason follows.
inline constexpr std::string_view kBodyCannotBeDownloaded = "   This body cannot be downloaded: ";
// Title of the box RunDownload shows when IsBrickAlive answers false.
inline constexpr std::string_view kBrickCommErrorTitle = "Brick Communication Error";
// Carries its own CRLF breaks, so the message box shows it on four lines.
inline constexpr std::string_view kBrickCommError =
    "Brick cannot be located!  Make sure\r\n"
    "it is within range of the IR tower and\r\n"
    "turned on.  Also, make sure COM port\r\n"
    "is correctly set.";

}  // namespace tolle::msg
