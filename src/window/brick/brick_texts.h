// The fixed texts of the brick panel, the firmware download and the brick settings window,
// shown exactly as they stand here (runs of blanks included).
#pragma once

#include <string_view>

#include "window/texts.h"

namespace tolle::text {

// "Brick cannot be located" and its RCX variant (firmware actions).
inline constexpr std::string_view kBrickCommErrorTitle = "Brick Communication Error";
// Shown by battery and version when the brick does not answer; the CR LF breaks inside the text
// set where the box's lines end.
inline constexpr std::string_view kBrickCannotBeLocated =
    "Brick cannot be located!  Make sure\r\n"
    "it is within range of the IR tower and\r\n"
    "turned on.  Also, make sure COM port\r\n"
    "is correctly set.";
inline constexpr std::string_view kRcxCommErrorTitle = "RCX Communication Error";
// The same text with RCX for Brick, shown by the firmware download and by unlock.
inline constexpr std::string_view kRcxCannotBeLocated =
    "RCX cannot be located!  Make sure\r\n"
    "it is within range of the IR tower and\r\n"
    "turned on.  Also, make sure COM port\r\n"
    "is correctly set.";

// Battery and version.
inline constexpr std::string_view kBrickErrorTitle = "Brick Error";
// Shown when the reading gives no gauge value; the gauge keeps its last value.
inline constexpr std::string_view kBatteryError =
    "Brick could not be communicated with to check battery status.";
// Shown when the brick answers no firmware version.
inline constexpr std::string_view kVersionError =
    "Current version could not be determined.\r\n"
    "Make sure Brick is on and within range of IR tower.";

// Firmware download.
inline constexpr std::string_view kCommunicationErrorTitle = "Communication Error";
// Shown before the file dialog opens, when the brick type is not 1.
inline constexpr std::string_view kNotForCybermaster =
    "This command is not valid for the Cybermaster system!";
inline constexpr std::string_view kFirmwareDialogTitle = "Get RCX Firmware File";
// A description and a pattern separated by "|"; passed to the dialog service as the request's
// filter.
inline constexpr std::string_view kFirmwareFilter = "RCX Firmware Files (*.*)|*.*";
// Caption of the progress window opened once the file has passed its check.
inline constexpr std::string_view kDownloadingFirmware = "Download firmware...";
inline constexpr std::string_view kRcxErrorTitle = "RCX Error";
// The box for every failed download that is neither of the two cancel cases.
inline constexpr std::string_view kFirmwareNotDownloaded =
    "Firmware could not be downloaded.\r\n"
    "Make sure RCX is on and within range of IR tower.";
// A chosen file that is no firmware image; the reason follows.
inline constexpr std::string_view kFirmwareFileErrorTitle = "Firmware File Error";
// Ends in CR LF because the reason from FirmwareFileProblem is appended directly after it.
inline constexpr std::string_view kFirmwareFileError =
    "The file cannot be downloaded as RCX firmware (S-records):\r\n";
// A download the user cancelled.
inline constexpr std::string_view kFirmwareCancelledTitle = "Firmware Download Cancelled";
// Shown with an exclamation when the cause is kCancelledInRom; the version label is then refreshed
// from the brick when it answers.
inline constexpr std::string_view kFirmwareCancelledInRom =
    "The firmware download was cancelled.\r\n"
    "The RCX has only its ROM now and no firmware: programs will not run\r\n"
    "until firmware is downloaded again.";
// Shown as information when the cause is kCancelledUnchanged.
inline constexpr std::string_view kFirmwareCancelledUnchanged =
    "The firmware download was cancelled before anything was sent.\r\n"
    "The RCX is unchanged.";
inline constexpr std::string_view kCancelCaption = "Cancel";

// Firmware unlock.
inline constexpr std::string_view kUnlockResultsTitle = "Firmware D/L Results";
// Shown when the unlock answer is empty; any other answer is shown as it stands under
// kUnlockResultsTitle.
inline constexpr std::string_view kFirmwareNotUnlocked = "Firmware could not be unlocked.";

// Brick settings window.
inline constexpr std::string_view kBrickSettingsCaption = "Brick Settings";
inline constexpr std::string_view kOnBoardTimeFrame = "On-board Time";
inline constexpr std::string_view kNewTimeLabel = "New Time:";
inline constexpr std::string_view kNewTimeTooltip = "Enter the new time to set the RCX to";
inline constexpr std::string_view kNotAvailable = "N/A";
inline constexpr std::string_view kInfraredFrame = "Infrared Strength";
inline constexpr std::string_view kInfraredShort = "Short";
inline constexpr std::string_view kInfraredLong = "Long";
inline constexpr std::string_view kPowerOffFrame = "Automatic Power Off";
inline constexpr std::string_view kMinutesLabel = "Minutes:";
inline constexpr std::string_view kMinutesHint = "Min 1 -- Max 255.  0 is infinity.";
inline constexpr std::string_view kSetCaption = "Set";
// The first three lines of kBrickCannotBeLocated, with the last line extended by a sentence saying
// the window will be aborted.
inline constexpr std::string_view kBrickSettingsAborted =
    "Brick cannot be located!  Make sure\r\n"
    "it is within range of the IR tower and\r\n"
    "turned on.  Also, make sure COM port\r\n"
    "is correctly set.  Brick Settings will be\r\n"
    "aborted.";
inline constexpr std::string_view kInvalidTimeValuesTitle = "Invalid Time Values";
// Names the same range, 0 to 255, that kMinutesHint gives, where 0 stands for no automatic power
// off.
inline constexpr std::string_view kPowerOffOutOfRange =
    "Incorrect power off time values!\r\nValues must be between 0 and 255.";
inline constexpr std::string_view kEntryErrorTitle = "Entry Error";
inline constexpr std::string_view kInvalidNewTime = "Invalid time entered for new On-Board time!";
inline constexpr std::string_view kInvalidPowerOff =
    "Invalid value for Automatic Power Off entered!";
inline constexpr std::string_view kBrickAccessErrorTitle = "Brick Access Error";
inline constexpr std::string_view kBrickAccessError =
    "There was an error connection to the brick.  Verify connections and try again!";

}  // namespace tolle::text
