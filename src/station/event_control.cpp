/*
 * Runs the event panel's timed actions: poll, memory map, datalog upload and program launch, each
 * fired on a tick of the brick's value watch. ReadEventPanel validates the panel input into
 * EventSettings and arms the chosen steps. Start checks the brick and the datalog room, resets the
 * counters and starts the watch. Each Fire replays FireLines through the dispatcher with its modes
 * saved and restored, and may launch the program. Stop disarms everything, and onChange is called
 * after each visible change so the status text can refresh.
 */
#include "station/event_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "language/driver.h"
#include "language/messages.h"
#include "shared/brick_kind.h"
#include "shared/mem_map_layout.h"
#include "shared/numbers.h"
#include "station/event_texts.h"

namespace tolle::station {
namespace {

namespace et = event_text;

// These are the inclusive bounds the panel checks: event time 0..10000, datalog size up to 32767,
// "every" 1..999, and file counters wrapping after 999.
constexpr double kMaxEventTime = 10000;
constexpr double kMaxDatalogSize = 32767;
constexpr double kMaxEvery = 999;
constexpr int kCounterLimit = 999;
constexpr size_t kExtensionLength = 4;

// The whole part of a text's numeric value, held within the range of a Long.
int32_t Whole(std::string_view text) {
  // Clamping keeps the double within int32 before the cast, which then truncates toward zero. For
  // example, "2.9" gives 2, "-2.9" gives -2, and "3e10" gives 2000000000.
  constexpr double kLimit = 2'000'000'000;
  return static_cast<int32_t>(std::clamp(NumericValue(text), -kLimit, kLimit));
}

int16_t OutputCode(bool view, int fileIndex) {
  // File choices 0..3 become codes 1..4. These are the codes ToFile treats as file output and that
  // FireLines maps to NEW, NEWLINE, APPEND and APPENDLINE.
  if (view) return static_cast<int16_t>(EventOutput::kView);
  return static_cast<int16_t>(fileIndex + 1);
}

bool ToFile(int16_t code) {
  return code >= 1 && code <= 4;
}

EventMessage NoFile(std::string_view event) {
  std::string text(et::kNoFilePrefix);
  text.append(event).append(et::kNoFileSuffix);
  return {et::kFileErrorTitle, std::move(text)};
}

std::optional<EventMessage> ReadSteps(const EventPanelInput& in, int16_t brickType,
                                      EventSettings& s) {
  // Checks run in panel order and the first failure returns at once. Steps before it may already
  // be armed in s, which ReadEventPanel then undoes.
  if (in.eventTime.empty()) return EventMessage{et::kTimingErrorTitle, std::string(et::kNoTiming)};
  const double time = NumericValue(in.eventTime);
  if (time < 0 || time > kMaxEventTime) {
    return EventMessage{et::kTimingErrorTitle, std::string(et::kBadTiming)};
  }
  if (in.memMap) {
    s.gbMemMapEvent = true;
    s.giMemMapOutput = OutputCode(in.memMapView, in.memMapFile);
    // File output needs a file already chosen in the settings; only the output code comes from the
    // panel.
    if (ToFile(s.giMemMapOutput) && s.gsMemMapFile.empty()) return NoFile("MemMap");
  }
  if (in.poll) {
    if (!PollSourceAccepted(in.source, in.number, brickType)) {
      return EventMessage{et::kPollErrorTitle, std::string(et::kBadPoll)};
    }
    s.gbPollEvent = true;
    s.giPollOutput = OutputCode(in.pollView, in.pollFile);
    if (ToFile(s.giPollOutput) && s.gsPollFile.empty()) return NoFile("Poll");
    s.giPollSource = static_cast<int16_t>(Whole(in.source));
    s.giPollNumber = static_cast<int16_t>(Whole(in.number));
    // A blank number is remembered separately because giPollNumber reads 0 for it. FireLines then
    // writes it as an empty argument.
    s.pollNumberBlank = in.number.empty();
  }
  if (in.datalog) {
    const double size = NumericValue(in.size);
    // A blank size or a size of 0 is refused. A fractional size is truncated when stored, so 12.7
    // becomes 12.
    if (in.size.empty() || size == 0) {
      return EventMessage{et::kDatalogErrorTitle, std::string(et::kNoDatalogSize)};
    }
    if (size > kMaxDatalogSize) {
      return EventMessage{et::kDatalogSizeErrorTitle, std::string(et::kBadDatalogSize)};
    }
    s.gbDatalogEvent = true;
    s.giDatalogOutput = OutputCode(in.datalogView, in.datalogFile);
    if (ToFile(s.giDatalogOutput) && s.gsDatalogFile.empty()) return NoFile("Datalog");
    s.gsDatalogLogOption = in.datalogAll ? "ALL" : "VALUE";
    s.giDatalogSize = static_cast<int16_t>(size);
  }
  if (in.execute) {
    if (s.gsExeFile.empty()) {
      return EventMessage{et::kExecuteErrorTitle, std::string(et::kNoProgram)};
    }
    // The panel's 0-based choice is stored 1-based so it compares directly with ExecuteWhen.
    s.giExecuteWhen = static_cast<int16_t>(in.when + 1);
    if (s.giExecuteWhen == static_cast<int16_t>(ExecuteWhen::kEveryN)) {
      const double every = NumericValue(in.every);
      // The "every" count is read and checked only when every-N is chosen; otherwise
      // giExecuteEvery keeps its old value.
      if (every < 1 || every > kMaxEvery) {
        return EventMessage{et::kExecuteErrorTitle, std::string(et::kBadEvery)};
      }
      s.giExecuteEvery = static_cast<int16_t>(every);
    }
    s.gbExecuteEvent = true;
  }
  return std::nullopt;
}

// The numbers a source accepts, by brick kind: nothing, a range, or only a blank number.
struct SourceRule {
  bool rcx;
  bool cyberMaster;
  int low;
  int high;
  bool blankOnly;
};

// Sources with no case here (2, 4, negatives, above 16) are refused. For example, source 7 is
// CyberMaster-only with number exactly 2, and source 8 is RCX-only with a blank number.
std::optional<SourceRule> RuleFor(int source) {
  switch (source) {
    case 0:
      return SourceRule{true, true, 0, 31, false};
    case 1:
      return SourceRule{true, true, 0, 3, false};
    case 3:
      return SourceRule{true, true, 0, 2, false};
    case 5:
    case 6:
      return SourceRule{false, true, 0, 1, false};
    case 7:
      return SourceRule{false, true, 2, 2, false};
    case 8:
      return SourceRule{true, false, 0, 0, true};
    case 9:
    case 10:
    case 11:
      return SourceRule{true, true, 0, 2, false};
    case 12:
    case 13:
      return SourceRule{true, false, 0, 2, false};
    case 14:
    case 15:
      return SourceRule{true, false, 0, 0, false};
    case 16:
      return SourceRule{false, true, 0, 0, false};
    default:
      return std::nullopt;
  }
}

// Saved around a fire: the dispatcher's modes and the state of a line that may be in progress
// beneath it.
struct DispatcherState {
  // This captures the ten dispatcher fields by value. Restoring them means the lines a fire
  // dispatches cannot leave changed modes or a changed current line behind for whatever was
  // running underneath.
  explicit DispatcherState(const Globals& g)
      : send(g.gbSendToBrick),
        debug(g.gbDebugMode),
        program(g.gbProgramMode),
        console(g.gbDebugConsole),
        lookup(g.gbLookupOnly),
        textArgs(g.gbTextArgs),
        curLine(g.gsCurLine),
        errorText(g.gsErrorText),
        cmdSyntax(g.gsCmdSyntax),
        args(g.gsArgs) {}
  void RestoreTo(Globals& g) const {
    g.gbSendToBrick = send;
    g.gbDebugMode = debug;
    g.gbProgramMode = program;
    g.gbDebugConsole = console;
    g.gbLookupOnly = lookup;
    g.gbTextArgs = textArgs;
    g.gsCurLine = curLine;
    g.gsErrorText = errorText;
    g.gsCmdSyntax = cmdSyntax;
    g.gsArgs = args;
  }
  bool send, debug, program, console, lookup, textArgs;
  std::string curLine, errorText, cmdSyntax;
  std::array<std::string, kArgSlots> args;
};

}  // namespace

std::optional<EventMessage> ReadEventPanel(const EventPanelInput& in, int16_t brickType,
                                           EventSettings& settings) {
  // Disarming first ensures a failed read never leaves an earlier run's steps armed. Disarming
  // again after a failure clears any steps ReadSteps armed before it stopped.
  Disarm(settings);
  std::optional<EventMessage> failure = ReadSteps(in, brickType, settings);
  if (failure) Disarm(settings);
  return failure;
}

bool AnyArmed(const EventSettings& s) {
  return s.gbPollEvent || s.gbMemMapEvent || s.gbDatalogEvent || s.gbExecuteEvent;
}

void Disarm(EventSettings& s) {
  s.gbPollEvent = false;
  s.gbMemMapEvent = false;
  s.gbDatalogEvent = false;
  s.gbExecuteEvent = false;
}

bool PollSourceAccepted(std::string_view source, std::string_view number, int16_t brickType) {
  if (source.empty()) return false;
  // Only the whole part of the source is used, so "1.7" is looked up as source 1.
  const std::optional<SourceRule> rule = RuleFor(Whole(source));
  if (!rule) return false;
  if (!(brickType == kCyberMaster ? rule->cyberMaster : rule->rcx)) return false;
  if (rule->blankOnly) return number.empty();
  if (number.empty()) return false;
  const int32_t n = Whole(number);
  return n >= rule->low && n <= rule->high;
}

std::optional<DatalogRoom> DatalogRoomIn(const std::vector<int16_t>& map) {
  const std::optional<int16_t> start = MemMapFigure(map, *kRcxMemMap.log);
  const std::optional<int16_t> memTop = MemMapFigure(map, kRcxMemMap.memTop);
  if (!start || !memTop) return std::nullopt;
  DatalogRoom room;
  room.start = *start;
  const float top = *memTop;
  // For example, memTop 6000 and start 1000 give (6000 - 1000 - 2) / 3 = 1666.
  room.max = (top - static_cast<float>(room.start) - 2.0F) / 3.0F;
  return room;
}

int32_t ShownMax(float max) {
  // lround rounds halves away from zero, so 1666.5 is shown as 1667.
  return static_cast<int32_t>(std::lround(max));
}

std::string AdvanceCounter(std::string_view counter) {
  // "007" becomes "008", and "999" wraps to "000". The result is padded to three digits.
  int value = Whole(counter) + 1;
  if (value > kCounterLimit) value = 0;
  std::string text = std::to_string(value);
  return std::string(3 - std::min<size_t>(text.size(), 3), '0') + text;
}

std::string NumberedName(std::string_view chosen, std::string_view counter) {
  // The counter normally goes before the last four characters, so "log.txt" with "005" gives
  // "log005.txt". Shorter names are cut at their last dot if it is not the first character ("a.b"
  // gives "a005.b"); otherwise the counter goes at the end ("abc" gives "abc005").
  size_t cut = chosen.size() >= kExtensionLength ? chosen.size() - kExtensionLength : chosen.size();
  if (chosen.size() < kExtensionLength) {
    const size_t dot = chosen.rfind('.');
    if (dot != std::string_view::npos && dot > 0) cut = dot;
  }
  std::string name(chosen.substr(0, cut));
  name.append(counter).append(chosen.substr(cut));
  return name;
}

std::vector<std::string> FireLines(EventSettings& s) {
  std::vector<std::string> lines;
  const auto file = [](int16_t code, const std::string& chosen, std::string& counter) {
    // APPEND and APPENDLINE (codes 3 and 4) write to the same file on every fire. NEW and NEWLINE
    // advance the stored counter first and so write a fresh numbered file each time.
    if (code > 2) return chosen;
    counter = AdvanceCounter(counter);
    return NumberedName(chosen, counter);
  };
  static constexpr std::array<std::string_view, 4> kOptions = {"NEW", "NEWLINE", "APPEND",
                                                               "APPENDLINE"};
  // This is only reached when ToFile holds, so code - 1 indexes 0..3.
  const auto option = [](int16_t code) { return kOptions[static_cast<size_t>(code - 1)]; };
  if (s.gbPollEvent) {
    // For example, source 8 with a blank number to the view gives "Poll(8,)". Source 0, number 3,
    // to file code 1 gives "PollTo(0,3,log001.txt,NEW)".
    const std::string number = s.pollNumberBlank ? "" : std::to_string(s.giPollNumber);
    const std::string pair = std::to_string(s.giPollSource) + "," + number;
    if (ToFile(s.giPollOutput)) {
      lines.push_back("PollTo(" + pair + "," + file(s.giPollOutput, s.gsPollFile, s.gsPollFileNo) +
                      "," + std::string(option(s.giPollOutput)) + ")");
    } else if (s.giPollOutput == static_cast<int16_t>(EventOutput::kView)) {
      lines.push_back("Poll(" + pair + ")");
    }
  }
  if (s.gbMemMapEvent) {
    if (ToFile(s.giMemMapOutput)) {
      lines.push_back("MMapTo(" + file(s.giMemMapOutput, s.gsMemMapFile, s.gsMemMapFileNo) + "," +
                      std::string(option(s.giMemMapOutput)) + ")");
    } else if (s.giMemMapOutput == static_cast<int16_t>(EventOutput::kView)) {
      lines.emplace_back("MemMap()");
    }
  }
  if (s.gbDatalogEvent) {
    const std::string size = std::to_string(s.giDatalogSize);
    if (ToFile(s.giDatalogOutput)) {
      // Both datalog forms upload from entry 1 for giDatalogSize entries. The execute step
      // produces no line here; Fire launches the program itself.
      lines.push_back("UpDatalogTo(1," + size + "," +
                      file(s.giDatalogOutput, s.gsDatalogFile, s.gsDatalogFileNo) + "," +
                      std::string(option(s.giDatalogOutput)) + "," + s.gsDatalogLogOption + ")");
    } else if (s.giDatalogOutput == static_cast<int16_t>(EventOutput::kView)) {
      lines.push_back("UploadDatalog(1," + size + ")");
    }
  }
  return lines;
}

bool LaunchDue(const EventSettings& s) {
  switch (static_cast<ExecuteWhen>(s.giExecuteWhen)) {
    case ExecuteWhen::kEveryTime:
      return true;
    case ExecuteWhen::kEveryN:
      // glEventCount is the number of fires before this one. With N = 3, the launch happens on
      // fires 3, 6 and so on. The positive check keeps the modulo from dividing by zero.
      return s.giExecuteEvery > 0 && (s.glEventCount + 1) % s.giExecuteEvery == 0;
    case ExecuteWhen::kOnce:
      return s.glEventCount == 0;
  }
  // A giExecuteWhen outside the enum never launches.
  return false;
}

bool EventControl::BrickAnswers(std::string_view aborted) {
  OpenBrickLink(lang_);
  if (lang_.brick.IsBrickAlive()) return true;
  std::string text(msg::kBrickCommError);
  // The caller's aborted text is appended to the common communication error, so the box says which
  // action was dropped.
  text.append(aborted);
  lang_.screen.MessageBox(msg::kBrickCommErrorTitle, text, MessageIcon::Exclamation,
                          MessageButtons::Ok);
  return false;
}

std::optional<DatalogRoom> EventControl::ReadRoom(std::string_view aborted) {
  const std::optional<std::vector<int16_t>> map = lang_.brick.MemMap();
  std::optional<DatalogRoom> room;
  // A missing map, an empty map or a zero first figure is treated like an unreadable map and gets
  // the same box.
  if (map && !map->empty() && map->front() != 0) room = DatalogRoomIn(*map);
  if (!room) {
    std::string text(msg::kBrickCommError);
    text.append(aborted);
    lang_.screen.MessageBox(msg::kBrickCommErrorTitle, text, MessageIcon::Exclamation,
                            MessageButtons::Ok);
    return std::nullopt;
  }
  // The log start is kept in the settings as well as being returned.
  settings_.giDatalogStart = room->start;
  return room;
}

bool EventControl::Start(const EventPanelInput& in) {
  // While running, the panel is not re-read and the call reports success.
  if (running_) return true;
  const std::optional<EventMessage> failure = ReadEventPanel(in, lang_.g.giBrickType, settings_);
  if (failure) {
    lang_.screen.MessageBox(failure->title, failure->text, MessageIcon::Exclamation,
                            MessageButtons::Ok);
    return false;
  }
  // Nothing ticked means nothing to do; this returns false without a box.
  if (!AnyArmed(settings_)) return false;
  settings_.glEventCount = 0;
  settings_.skippedFires = 0;
  if (!BrickAnswers(et::kStartAborted)) {
    Disarm(settings_);
    return false;
  }
  if (in.datalog) {
    const std::optional<DatalogRoom> room = ReadRoom(et::kStartAborted);
    // ReadRoom has already shown its own box when it failed, so the size box appears only when the
    // room was read but is too small.
    if (!room || room->max < static_cast<float>(settings_.giDatalogSize)) {
      if (room) {
        lang_.screen.MessageBox(et::kDatalogSizeErrorTitle, et::kBadDatalogSize,
                                MessageIcon::Exclamation, MessageButtons::Ok);
      }
      Disarm(settings_);
      return false;
    }
  }
  // Counters restart at "000" and are advanced before use, so the first numbered file of a run is
  // 001.
  settings_.gsPollFileNo = "000";
  settings_.gsMemMapFileNo = "000";
  settings_.gsDatalogFileNo = "000";
  // Only the whole part of the event time becomes the watch interval, so "2.5" gives 2.
  interval_ = Whole(in.eventTime);
  running_ = true;
  // Whether the brick answers is unknown until the first WatchPolled. StatusText shows the
  // watching text meanwhile.
  answering_.reset();
  lang_.brick.StartValueWatch(0, 0, interval_);
  Changed();
  return true;
}

void EventControl::Stop() {
  lang_.brick.StopValueWatch(0, 0);
  Disarm(settings_);
  running_ = false;
  Changed();
}

void EventControl::Close() {
  // The brick link is opened before Stop sends StopValueWatch.
  OpenBrickLink(lang_);
  Stop();
}

std::optional<int32_t> EventControl::Max() {
  ScreenPort& screen = lang_.screen;
  screen.ShowProgress(et::kVerifying);
  screen.DoEvents();
  if (!BrickAnswers(et::kMaxAborted)) {
    screen.CloseProgress();
    return std::nullopt;
  }
  screen.ShowProgress(et::kGettingMax);
  screen.DoEvents();
  const std::optional<DatalogRoom> room = ReadRoom(et::kMaxAborted);
  screen.CloseProgress();
  if (!room) return std::nullopt;
  // The room is rounded for display only; Start compares the unrounded max.
  return ShownMax(room->max);
}

void EventControl::Fire() {
  // A tick arriving while an earlier fire is still dispatching its lines is counted as skipped,
  // not queued.
  if (firing_) {
    Skip();
    return;
  }
  firing_ = true;
  OpenBrickLink(lang_);
  // When the brick does not answer, the fire ends silently: no box, and no change to the fire
  // count.
  if (!lang_.brick.IsBrickAlive()) {
    firing_ = false;
    return;
  }
  Globals& g = lang_.g;
  const DispatcherState saved(g);
  // Console and send modes make each line run at once on the brick. Program and lookup modes are
  // cleared so lines are neither stored nor only looked up.
  g.gbDebugConsole = true;
  g.gbSendToBrick = true;
  g.gbProgramMode = false;
  g.gbLookupOnly = false;
  // Each line's result is ignored, so a failed poll does not stop the memory map or datalog that
  // follow.
  for (const std::string& line : FireLines(settings_)) lang_.DoCommand(line);
  // A program that cannot be started is not this fire's business.
  if (settings_.gbExecuteEvent && LaunchDue(settings_)) {
    lang_.screen.StartProgram(settings_.gsExeFile);
  }
  // The count is incremented after LaunchDue, so LaunchDue always sees the number of fires before
  // this one.
  saved.RestoreTo(g);
  ++settings_.glEventCount;
  firing_ = false;
  Changed();
}

void EventControl::Skip() {
  ++settings_.skippedFires;
  Changed();
}

void EventControl::WatchPolled(bool answered) {
  // answering_ starts empty, so the first report always notifies; afterwards only a change does.
  if (answering_ == answered) return;
  answering_ = answered;
  Changed();
}

std::string EventControl::StatusText() const {
  if (!running_) return std::string(et::kWatchIdle);
  // The not-answering text appears only when the brick is known not to answer; an unknown state
  // reads as watching.
  std::string text(answering_ == false ? et::kNotAnswering : et::kWatching);
  text.append("\n").append(et::kFires).append(std::to_string(settings_.glEventCount));
  // The skipped count is shown only when at least one fire was skipped.
  if (settings_.skippedFires > 0) {
    text.append(et::kSkipped).append(std::to_string(settings_.skippedFires));
  }
  return text;
}

void EventControl::Changed() {
  // With no callback set, changes go unreported.
  if (onChange) onChange();
}

}  // namespace tolle::station
