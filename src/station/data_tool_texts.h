// The fixed texts of the debug console, the memory map, the statistics window and the poll
// result window: captions, tooltips, labels and boxes, exactly as they stand here (odd
// spellings and runs of blanks included), kept together so they can be reviewed side by side.
#pragma once

#include <string_view>

namespace tolle::station::text {

// Debug console frmRCXDebug.
inline constexpr std::string_view kDebugCaption = "Brick Debug Module";
inline constexpr std::string_view kDebugSend = "Send";
inline constexpr std::string_view kDebugSendTip =
    "Sends the command in the textbox to the RCX for immediate results";
inline constexpr std::string_view kDebugBack = "Back";
inline constexpr std::string_view kDebugBackTip = "Return to RCX Command Module";
inline constexpr std::string_view kDebugLive =
    "Communcations are LIVE with the Brick!  Turning off the Brick, moving it out of range or "
    "disconnecting the IR tower may cause errors.";
inline constexpr std::string_view kDebugCommandLabel = "Command:";
inline constexpr std::string_view kDebugResultLabel = "Result of last command:";
inline constexpr std::string_view kDebugWarning =
    "WARNING:  Not all commands are available in debug mode!";
inline constexpr std::string_view kSuccess = "Success";
inline constexpr std::string_view kFailure = "Failure";
inline constexpr std::string_view kSuccessMark = "Success>";
inline constexpr std::string_view kFailureMark = "Failure>";
inline constexpr std::string_view kSuccessMarkLong = " <--Success>";
inline constexpr std::string_view kFailureMarkLong = " <--Failure>";
inline constexpr std::string_view kNoCommandTitle = "Brick Debug Error!";
inline constexpr std::string_view kNoCommand = "No command entered!";

// The memory-map button's progress texts.
inline constexpr std::string_view kVerifyingBrick = "Verifying Brick...";
inline constexpr std::string_view kGettingMemMap = "Getting MemMap...";
inline constexpr std::string_view kMemMapLine = "MemMap()";

// Memory map frmMemMap.
inline constexpr std::string_view kMemMapCaption = "Brick MemMap";
inline constexpr std::string_view kClose = "Close";
inline constexpr std::string_view kCloseTip = "Close this window";
inline constexpr std::string_view kErrorCodeLabel = "ErrorCode:";
inline constexpr std::string_view kNoneReturned = "None Returned";
inline constexpr std::string_view kSubTab = "Sub";
inline constexpr std::string_view kJobTab = "Job";
inline constexpr std::string_view kOtherInfoTab = "Other Info";
inline constexpr std::string_view kCyberTab = "CyberMaster MemMap";
inline constexpr std::string_view kLogLabel = "Log:";
inline constexpr std::string_view kCurrentLogLabel = "CurrentLog:";
inline constexpr std::string_view kMemUsedLabel = "MemUsed:";
inline constexpr std::string_view kMemTopLabel = "MemTop:";
// The memory bar: "%1" used of "%2", "%3" percent.
inline constexpr std::string_view kMemoryBarFormat = "MemUsed %1 of MemTop %2 (%3%)";
inline constexpr std::string_view kMemoryBarUnknown = "Memory use not known";

// Statistics frmTransStatistics.
inline constexpr std::string_view kShortTermCaption = "ShortTermRetrans Results";
inline constexpr std::string_view kLongTermCaption = "LongTermRetrans Results";
inline constexpr std::string_view kFirstDim = "1st Dim.";
inline constexpr std::string_view kSecondDim = "2nd Dim.";
inline constexpr std::string_view kStatisticsNote =
    "Consult SDK documentation for a description of these results.";
inline constexpr std::string_view kRefreshEverySecond = "Refresh every second";
inline constexpr std::string_view kRefreshTip =
    "Show the link's own counters anew every second; nothing is sent to the brick";

// Poll result frmDataResults.
inline constexpr std::string_view kDataResultsCaption = "Data Results";
inline constexpr std::string_view kPollResultLabel = "Poll Result:";

}  // namespace tolle::station::text
