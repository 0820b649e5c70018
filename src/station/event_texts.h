// The texts of the event control panel and its fire, kept together so they can be read side
// by side: captions, tooltips, dialog titles and filters, and the messages of Start and Max.
#pragma once

#include <string_view>

namespace tolle::station::event_text {

inline constexpr std::string_view kCaption = "Brick Event Control";

// Start.
inline constexpr std::string_view kTimingErrorTitle = "Event Timing Error";
inline constexpr std::string_view kNoTiming = " Not event timing entered!  Please enter and retry.";
inline constexpr std::string_view kBadTiming =
    "Invalid Event Timing entered.  Please check and re-enter.";
inline constexpr std::string_view kPollErrorTitle = "Poll Source/Number Error";
inline constexpr std::string_view kBadPoll =
    "Invalid Poll Source or Number!  Please check and re-enter.";
inline constexpr std::string_view kDatalogErrorTitle = "Datalog Error";
inline constexpr std::string_view kNoDatalogSize =
    "No size entered for datalog!  Please check and re-enter.";
inline constexpr std::string_view kDatalogSizeErrorTitle = "Datalog Size Error";
inline constexpr std::string_view kBadDatalogSize =
    "Invalid size entered for datalog!  Please check and re-enter.";
inline constexpr std::string_view kExecuteErrorTitle = "Execute Program Error";
inline constexpr std::string_view kNoProgram =
    "No program entered for execution.  Please check and re-enter.";
inline constexpr std::string_view kBadEvery =
    "Invalid number of times entered for execution.  Please check and re-enter.";
// File chosen as the output but no file named yet: the event's name follows.
inline constexpr std::string_view kFileErrorTitle = "Event File Error";
inline constexpr std::string_view kNoFilePrefix = "No file chosen for the ";
inline constexpr std::string_view kNoFileSuffix =
    " event.  Please choose a file with File or set View.";

// A brick that does not answer: the link's lines, then what is aborted.
inline constexpr std::string_view kStartAborted = "  Event Control will be\r\naborted.";
inline constexpr std::string_view kMaxAborted = "  Max datalog size will be\r\naborted.";

// Max.
inline constexpr std::string_view kVerifying = "Verifying Brick...";
inline constexpr std::string_view kGettingMax = "Getting Max size...";

// The panel's line about the watch.
inline constexpr std::string_view kWatchIdle = "";
inline constexpr std::string_view kWatching = "Watching variable 0";
inline constexpr std::string_view kNotAnswering = "Brick not answering - still trying";
inline constexpr std::string_view kFires = "Fires: ";
inline constexpr std::string_view kSkipped = "  Skipped: ";

}  // namespace tolle::station::event_text
