// Every text the brick link shows or reports, in one place.
#pragma once

#include <string_view>

namespace tolle::link::text {

// PBBRICK's verdict on a failed firmware transfer: the program's name as the box title, the
// text "Error: " followed by the digit of the code.
inline constexpr std::string_view kProgramName = "Tollemarcher";
inline constexpr std::string_view kErrorPrefix = "Error: ";

// Reasons kept as the link's last error (shown by the command line).
inline constexpr std::string_view kLinkBusy = "the link is busy with another exchange";
inline constexpr std::string_view kNoSuchPort = "no device is set for this port";
inline constexpr std::string_view kNoTransport = "no transport can open ";
inline constexpr std::string_view kNoAnswer = "the brick did not answer";
inline constexpr std::string_view kDamagedEcho =
    "the tower's echo came back damaged (interference on the infrared line)";
inline constexpr std::string_view kDamagedReply = "the brick's reply came back damaged";
inline constexpr std::string_view kNoFirmware = "there is no firmware on the brick";
inline constexpr std::string_view kBrickRefused = "the brick refused the request";
// Followed by the brick's status byte and ")".
inline constexpr std::string_view kStatusPrefix = " (status ";
inline constexpr std::string_view kNoMemory = "there is not enough memory on the brick";
inline constexpr std::string_view kBodyNotConfirmed =
    "the brick's memory map does not show the whole body";
inline constexpr std::string_view kOnlyInBody =
    "this operation only exists inside a task or subroutine";
inline constexpr std::string_view kNoBodyToEnd = "no task or subroutine of that kind is open";
inline constexpr std::string_view kBadRetries = "retry counts must lie between 0 and 10";
// A firmware download the user stopped: before anything was changed, or after the old
// firmware was deleted (the brick then has only its ROM until a download completes).
inline constexpr std::string_view kCancelledUnchanged =
    "the firmware download was cancelled before the brick was changed";
inline constexpr std::string_view kCancelledInRom =
    "the firmware download was cancelled: the brick has only its ROM and no firmware";
inline constexpr std::string_view kRcxOnly = "firmware can only be downloaded to an RCX";

}  // namespace tolle::link::text
