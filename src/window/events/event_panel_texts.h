// The captions, tooltips, dialog settings and help texts of the event control panel.
#pragma once

#include <array>
#include <string_view>

#include "window/texts.h"

namespace tolle::text::events {

// The event-check interval box starts at 1000. Its tooltip gives the allowed range as 0 to 10,000
// ms.
inline constexpr ControlText kEventTime{
    "txtEventTime", "1000",
    "How often Tollemarcher should check the brick for a variable change.  Range: 0 - "
    "10,000ms"};
inline constexpr ControlText kStart{"cmdStart", "Start", ""};
// Two captions, Start and Stop, kept apart from the text given in kStart.
inline constexpr std::string_view kStartCaption = "Start";
inline constexpr std::string_view kStopCaption = "Stop";
inline constexpr std::string_view kMs = "ms";
inline constexpr std::string_view kTimingFrame = "Event Timing";

inline constexpr std::string_view kEventFire = "Event Fire";
// The four enable boxes share the caption "Event Fire" and differ only in their names and
// tooltips.
inline constexpr ControlText kPoll{"chkPoll", "Event Fire", "Activate Poll event"};
inline constexpr ControlText kMemMap{"chkMemMap", "Event Fire", "Activate MemMap event"};
inline constexpr ControlText kDatalog{"chkDatalog", "Event Fire", "Activate Datalog event"};
inline constexpr ControlText kExecute{"chkExecute", "Event Fire", "Activate program execute event"};

// The source and number boxes start empty. Their labels are the plain strings that follow.
inline constexpr ControlText kSource{"txtSource", "", "The source to poll"};
inline constexpr ControlText kNumber{"txtNumber", "", "The number of the source to poll"};
inline constexpr std::string_view kSourceLabel = "Source";
inline constexpr std::string_view kNumberLabel = "Number";
// The datalog size box starts empty. Per the datalog help, it says how many entries are uploaded,
// from the first on.
inline constexpr ControlText kSize{"txtSize", "", "Allocate the size of the datalog"};
inline constexpr std::string_view kSizeLabel = "Size";
inline constexpr ControlText kMax{"cmdMax", "Max", "Get the current "};
// The count box starts at 3. It gives N for the "Every N times" choice of the execute event.
inline constexpr ControlText kWhen{"txtWhen", "3", ""};
inline constexpr ControlText kExe{"cmdExe", "EXE", "Select the program to be executed"};

inline constexpr std::string_view kView = "View";
inline constexpr std::string_view kFile = "File";
// The View and File choices send results to the screen and to a file.
inline constexpr std::string_view kViewTip = "Send results to screen";
inline constexpr std::string_view kFileTip = "Send results to file";
// The four file options are in the order the help texts describe them: New, New Line, Append and
// Append Line.
inline constexpr std::array<std::string_view, 4> kFileOptions = {"New", "New Line", "Append",
                                                                 "Append Line"};
inline constexpr std::string_view kFileOptFrame = "FileOpt";
// Per the datalog help, All writes each entry's type, number and value, and Value writes the value
// alone.
inline constexpr std::array<std::string_view, 2> kLogOptions = {"All", "Value"};
// The middle caption leaves a run of spaces between "Every" and "times". The execute help calls
// this choice "Every N times".
inline constexpr std::array<std::string_view, 3> kWhenOptions = {"Every Time",
                                                                 "Every          times", "Once"};

inline constexpr std::string_view kPollFrame = "Poll";
inline constexpr std::string_view kMemMapFrame = "MemMap";
inline constexpr std::string_view kDatalogFrame = "Datalog";
inline constexpr std::string_view kExecuteFrame = "Execute Program";

// Each event frame has a "?" button whose tooltip names the help it shows.
inline constexpr ControlText kPollHelp{"cmdPollHelp", "?", "View help on Poll event"};
inline constexpr ControlText kMemMapHelp{"cmdMemMapHelp", "?", "View help on MemMap event"};
inline constexpr ControlText kDatalogHelp{"cmdDatalogHelp", "?", "View help on Datalog event"};
inline constexpr ControlText kExeHelp{"cmdExeHelp", "?", "View help on program execute event"};

// File dialogs.
struct FileChoice {
  // The title and filter given to a file dialog. The filter is in the "Description (*.ext)|*.ext"
  // form that DialogFilter cuts down to the part before '|'.
  std::string_view title;
  std::string_view filter;
};
// DialogFilter turns this filter into "Poll Dat Files (*.dat)".
inline constexpr FileChoice kPollFile{"Poll File", "Poll Dat Files (*.dat)|*.dat"};
inline constexpr FileChoice kMemMapFile{"MemMap File", "MemMap Dat Files (*.dat)|*.dat"};
inline constexpr FileChoice kDatalogFile{"Datalog File", "Datalog Dat Files (*.dat)|*.dat"};
// Any executable may be started on this system, whatever its name.
inline constexpr FileChoice kExeFile{"Exe File", "Exe Program Files (*)|*"};
// Given as a save dialog's defaultExtension, this becomes the suffix "dat", so a name typed as
// "log" is saved as "log.dat".
inline constexpr std::string_view kDatExtension = ".dat";

// Help boxes.
inline constexpr std::string_view kPollHelpTitle = "Poll Event Help";
// The help texts break lines with CR LF, which BoxText turns into the toolkit's line breaks.
inline constexpr std::string_view kPollHelpText =
    "                    Poll Event\r\n\r\n"
    "View - shows the polled value on the screen.\r\n\r\n"
    "New - writes each polled value to a new file, named after the chosen one with a "
    "three-digit number before the extension (Poll.DAT gives Poll001.DAT, Poll002.DAT and "
    "so on).\r\n\r\n"
    "New Line - the same, with each value on a line of its own.\r\n\r\n"
    "Append - adds each polled value to the chosen file, separated by a space.\r\n\r\n"
    "Append Line - adds each polled value to the chosen file on a line of its own.";
inline constexpr std::string_view kMemMapHelpTitle = "MemMap Event Help";
// As with the poll file, MemMap.DAT gives MemMap001.DAT; the Line options put each element on a
// line of its own instead of after a space.
inline constexpr std::string_view kMemMapHelpText =
    "                    MemMap Event\r\n\r\n"
    "View - shows the memory map on the screen.\r\n\r\n"
    "New - writes each memory map to a new file, named after the chosen one with a "
    "three-digit number before the extension (MemMap.DAT gives MemMap001.DAT, MemMap002.DAT "
    "and so on).\r\n\r\n"
    "New Line - the same, with each element on a line of its own instead of separated by a "
    "space.\r\n\r\n"
    "Append - adds each memory map to the chosen file.\r\n\r\n"
    "Append Line - adds each memory map to the chosen file, each element on a line of its own.";
inline constexpr std::string_view kDatalogHelpTitle = "Datalog Event Help";
// Size and Max only appear in this help, since the datalog is the only event with a size.
inline constexpr std::string_view kDatalogHelpText =
    "                    Datalog Event - RCX Only!!\r\n\r\n"
    "Size - how many datalog entries to upload, from the first on.\r\n\r\n"
    "Max - gets the largest datalog size that fits in the RCX.\r\n\r\n"
    "View - shows the datalog on the screen.\r\n\r\n"
    "New - writes each datalog to a new file, named after the chosen one with a three-digit "
    "number before the extension (Datalog.DAT gives Datalog001.DAT, Datalog002.DAT and so "
    "on).\r\n\r\n"
    "New Line - the same, with each entry on a line of its own.\r\n\r\n"
    "Append - adds each datalog to the chosen file.\r\n\r\n"
    "Append Line - adds each datalog to the chosen file, each entry on a line of its own.\r\n\r\n"
    "All writes type, number and value of each entry; Value writes the value only.";
inline constexpr std::string_view kExeHelpTitle = "Execute Event Help";
// The program named by EXE runs last in each fire, after the rest of that fire's data has been
// gathered.
inline constexpr std::string_view kExeHelpText =
    "                    Execute Event\r\n\r\n"
    "EXE - chooses the program to start on this computer.\r\n\r\n"
    "Every Time - starts it at every fire.\r\n\r\n"
    "Every N times - starts it at every N-th fire since Start.\r\n\r\n"
    "Once - starts it at the first fire after Start only.\r\n\r\n"
    "The program runs after all other data of the same fire has been gathered.";

}  // namespace tolle::text::events
