// Event control: the brick's variable 0 is watched, and each change the link reports runs a
// fire that turns the armed events into command lines of the language and dispatches them.
//
// The panel reads its controls into an EventPanelInput; Start checks them in a fixed order
// (the first failure is shown and disarms everything), reaches the brick, checks the datalog
// size against the room the brick's memory map shows and starts the watch. A fire saves the
// dispatcher's modes and per-line state, turns sending and message-box reporting on, runs the
// lines in the order poll, memory map, datalog, starts the chosen program when its launch is
// due, and restores everything. Fires never nest: a change reported while a fire runs (for
// example while one of its message boxes is open) is counted as skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/language.h"

namespace tolle::station {

// The output choices of the poll, memory-map and datalog events.
enum class EventOutput : int16_t {
  kNew = 1,
  kNewLine = 2,
  kAppend = 3,
  kAppendLine = 4,
  kView = 5
};
// When the program of the execute event is started.
enum class ExecuteWhen : int16_t { kEveryTime = 1, kEveryN = 2, kOnce = 3 };

// The event settings the panel writes and the fire reads. They live for the station's run.
struct EventSettings {
  bool gbPollEvent = false;
  bool gbMemMapEvent = false;
  bool gbDatalogEvent = false;
  bool gbExecuteEvent = false;
  int32_t glEventCount = 0;  // fires since Start
  int16_t giPollSource = 0;
  int16_t giPollNumber = 0;
  bool pollNumberBlank = false;  // the Number box was empty (program number, source 8)
  int16_t giDatalogSize = 0;
  int16_t giDatalogStart = 0;
  std::string gsPollFile;
  std::string gsMemMapFile;
  std::string gsDatalogFile;
  std::string gsExeFile;
  int16_t giPollOutput = 0;
  int16_t giMemMapOutput = 0;
  int16_t giDatalogOutput = 0;
  std::string gsDatalogLogOption;
  int16_t giExecuteWhen = 0;
  int16_t giExecuteEvery = 0;
  std::string gsPollFileNo;
  std::string gsMemMapFileNo;
  std::string gsDatalogFileNo;
  int32_t skippedFires = 0;  // changes reported while a fire ran, since Start
};

// What the panel's controls hold when Start is pressed. File indexes 0..3 are New, New Line,
// Append, Append Line; `when` 0..2 is Every Time, Every N times, Once.
struct EventPanelInput {
  std::string eventTime = "1000";
  bool poll = false;
  std::string source;
  std::string number;
  bool pollView = true;
  int pollFile = 2;
  bool memMap = false;
  bool memMapView = true;
  int memMapFile = 2;
  bool datalog = false;
  std::string size;
  bool datalogView = true;
  int datalogFile = 2;
  bool datalogAll = true;
  bool execute = false;
  int when = 0;
  std::string every = "3";
};

// A message box of the panel: title and text.
struct EventMessage {
  std::string_view title;
  std::string text;
};

// Start's input steps: reads the panel into the settings, arming each checked event. The
// first failure, with everything disarmed; nothing when every step passed (check AnyArmed).
std::optional<EventMessage> ReadEventPanel(const EventPanelInput& in, int16_t brickType,
                                           EventSettings& settings);
bool AnyArmed(const EventSettings& settings);
void Disarm(EventSettings& settings);

// Whether the source and number boxes name a value the brick can be polled for.
bool PollSourceAccepted(std::string_view source, std::string_view number, int16_t brickType);

// The datalog's room shown by a memory map: its Log value (position 90 after the error code)
// and the number of entries that fit below the memory top (position 93).
struct DatalogRoom {
  int16_t start = 0;
  float max = 0;
};
std::optional<DatalogRoom> DatalogRoomIn(const std::vector<int16_t>& map);
// The maximum as the panel shows it: rounded to a whole number.
int32_t ShownMax(float max);

// "000" -> "001", "009" -> "010", "999" -> "000".
std::string AdvanceCounter(std::string_view counter);
// The chosen name with the counter before its last four characters (POLL.DAT -> POLL001.DAT).
// A name of fewer than four characters gets it before its extension, else at its end.
std::string NumberedName(std::string_view chosen, std::string_view counter);
// The lines of one fire, in order, advancing the counters of the numbered files they name.
std::vector<std::string> FireLines(EventSettings& settings);
// Whether the program is started at the fire that comes now.
bool LaunchDue(const EventSettings& settings);

class EventControl {
 public:
  explicit EventControl(Language& lang) : lang_(lang) {}
  EventControl(const EventControl&) = delete;
  EventControl& operator=(const EventControl&) = delete;

  EventSettings& Settings() { return settings_; }
  const EventSettings& Settings() const { return settings_; }
  bool Running() const { return running_; }
  // The watch's interval while running.
  std::optional<int32_t> WatchInterval() const {
    return running_ ? std::optional<int32_t>(interval_) : std::nullopt;
  }
  bool Firing() const { return firing_; }

  // Start: true when the watch runs; on false a box has told why (or nothing was checked).
  bool Start(const EventPanelInput& in);
  // Stop and closing the panel: the watch ends and every event is disarmed. Closing also sets
  // the link up first, as a panel closed on another port must still end its watch.
  void Stop();
  void Close();
  // Max: the largest datalog that fits, as shown; nothing when the brick was not reached.
  std::optional<int32_t> Max();

  // One fire (the link's VariableChange).
  void Fire();
  // A change that could not fire (the station was busy with a download): counted as skipped.
  void Skip();
  // The watch polled the brick: answered or not.
  void WatchPolled(bool answered);

  // The panel's line about the watch: running or not, the brick answering, fires and skips.
  std::string StatusText() const;
  // Runs whenever the status or the running state changed.
  std::function<void()> onChange;

 private:
  void Changed();
  bool BrickAnswers(std::string_view aborted);
  std::optional<DatalogRoom> ReadRoom(std::string_view aborted);

  Language& lang_;
  EventSettings settings_;
  bool running_ = false;
  bool firing_ = false;
  int32_t interval_ = 0;
  std::optional<bool> answering_;
};

}  // namespace tolle::station
