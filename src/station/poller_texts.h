// The brick poller's fixed texts: its captions and the status line under its values. They are
// shown exactly as they stand here and kept together so they can be reviewed side by side.
#pragma once

#include <string_view>

namespace tolle::text::poller {

inline constexpr std::string_view kCaption = "Brick Poller";
inline constexpr std::string_view kCheckAll = "Check All";
inline constexpr std::string_view kCheckNone = "Check None";
inline constexpr std::string_view kPollNow = "Poll Now";
inline constexpr std::string_view kPollRegular = "Poll Regular";
inline constexpr std::string_view kStopPoll = "Stop Poll";

// Beyond the brick's values: the history's export and the plot.
inline constexpr std::string_view kExportCsv = "Export CSV…";
inline constexpr std::string_view kExportCsvTip =
    "Save every pass polled since the window opened as a CSV file";
inline constexpr std::string_view kExportTitle = "Export Poll History";
inline constexpr std::string_view kExportFilter = "CSV Files (*.csv)|*.csv";
inline constexpr std::string_view kExportDefaultName = "poll.csv";
inline constexpr std::string_view kExportExtension = ".csv";
inline constexpr std::string_view kExportErrorTitle = "Export Error";
inline constexpr std::string_view kExportErrorPrefix = "The poll history could not be saved: ";
inline constexpr std::string_view kPlotTitle = "Polled values over time";
inline constexpr std::string_view kPlotTimeAxis = "seconds";
inline constexpr std::string_view kStatusTip = "What the last poll pass found";

// The status line after a pass.
inline constexpr std::string_view kReadPrefix = "Last pass: ";
inline constexpr std::string_view kValueRead = " value read";
inline constexpr std::string_view kValuesRead = " values read";
inline constexpr std::string_view kUnreadable = " could not be read";
inline constexpr std::string_view kNothingTicked = "No value is ticked: nothing was polled.";
inline constexpr std::string_view kSilentPrefix = "The brick did not answer at ";
inline constexpr std::string_view kSilentSuffix = "; the rest of the pass was skipped.";
inline constexpr std::string_view kBusyPrefix = "The link was busy with another exchange at ";
inline constexpr std::string_view kBusySuffix = "; the rest of the pass was skipped.";
inline constexpr std::string_view kStopped = "The pass was stopped.";

// The CSV's first column.
inline constexpr std::string_view kTimeColumn = "time";

}  // namespace tolle::text::poller
