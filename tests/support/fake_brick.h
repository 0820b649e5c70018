// A BrickControl for tests: records every call as one line of text and answers from canned
// data.
//
// Each call is recorded as its operation name and arguments, numbers in decimal and motor
// lists quoted: `SetVar(1,2,3)`, `On("02")`, `UploadDatalog(51,50)`. Every operation succeeds
// unless told otherwise: `failNext` makes the next operation (of any name) fail once, `failing`
// holds what always fails: an operation name fails every call of it, a recorded call text
// (`On("2")`) fails only that call. A failing query answers std::nullopt.
//
// Canned answers: `pollValue` for Poll, `battery` for PBBattery, `memMap` for MemMap,
// `datalog` for UploadDatalog (entry 0 holds the count, as on the brick; use SetDatalog to
// fill it from values), `shortTermStats` and `longTermStats`, `alive` for IsBrickAlive,
// `towerAnswer` for TowerAlive and TowerAndCableConnected. `onCall`, when set, runs after each
// call is recorded (with the recorded text), so a test can change the world mid-command.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shared/brick_control.h"

namespace tolle::testing {

// Each override either only records (Record) or records and then decides success (Answer and
// AnswerText), so a failing call is still listed in calls. The recorded calls pile up until
// TakeCalls empties them.
class FakeBrick : public BrickControl {
 public:
  // Fills the datalog with the given entries after entry 0, whose value is their count.
  void SetDatalog(const std::vector<DatalogEntry>& entries) {
    // Entry 0 carries the count in its third field. Three entries give a datalog of four, starting
    // with {0, 0, 3}.
    datalog.clear();
    datalog.push_back({0, 0, static_cast<int16_t>(entries.size())});
    datalog.insert(datalog.end(), entries.begin(), entries.end());
  }

  // The calls recorded so far, then forgets them.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> taken;
    // The swap leaves calls empty, so the next TakeCalls returns only the calls made after this
    // one.
    taken.swap(calls);
    return taken;
  }

  void BrickComPort(int16_t port) override { Record("BrickComPort", {port}); }
  void BrickKind(int32_t kind) override { Record("BrickKind", {kind}); }
  void BrickLinkType(int32_t type) override { Record("BrickLinkType", {type}); }
  bool OpenLink() override { return Answer("OpenLink", {}); }
  // The call is recorded and can be made to fail like any other; when it succeeds, the answer
  // still comes from alive.
  bool IsBrickAlive() override { return Answer("IsBrickAlive", {}) && alive; }

  std::optional<int16_t> Poll(int16_t source, int16_t number) override {
    if (!Answer("Poll", {source, number})) return std::nullopt;
    return pollValue;
  }
  std::optional<int16_t> PBBattery() override {
    if (!Answer("PBBattery", {})) return std::nullopt;
    return battery;
  }
  std::optional<std::string> FirmwareVersion() override {
    if (!Answer("FirmwareVersion", {})) return std::nullopt;
    return firmwareVersion;
  }
  std::optional<std::vector<int16_t>> MemMap() override {
    if (!Answer("MemMap", {})) return std::nullopt;
    return memMap;
  }
  std::optional<std::vector<DatalogEntry>> UploadDatalog(int16_t from, int16_t size) override {
    if (!Answer("UploadDatalog", {from, size})) return std::nullopt;
    std::vector<DatalogEntry> piece;
    // Indexes run from `from` to `from + size - 1`, clipped to the log and skipping negative ones.
    // With four entries, (2,5) gives entries 2 and 3, and (-2,3) gives entry 0 only. The int32
    // index keeps `from + size` from overflowing int16.
    for (int32_t i = from; i < from + size && i >= 0 && i < static_cast<int32_t>(datalog.size());
         ++i) {
      piece.push_back(datalog[static_cast<size_t>(i)]);
    }
    return piece;
  }
  std::optional<RetransmitStats> GetShortTermRetransStatistics() override {
    if (!Answer("GetShortTermRetransStatistics", {})) return std::nullopt;
    return shortTermStats;
  }
  std::optional<RetransmitStats> GetLongTermRetransmitStatistics() override {
    if (!Answer("GetLongTermRetransmitStatistics", {})) return std::nullopt;
    return longTermStats;
  }
  std::string UnlockFirmware(std::string_view phrase) override {
    // UnlockFirmware records the phrase in quotes but never checks failNext or failing, so it
    // cannot be made to fail and it leaves a pending failNext for the next call.
    Record("UnlockFirmware", {}, phrase, true);
    return unlockAnswer;
  }
  bool DownloadFirmware(const std::string& fileName) override {
    return AnswerText("DownloadFirmware", fileName, {});
  }
  // The watch calls, like the link setup calls above, are only recorded: they never fail and do
  // not use up failNext.
  void StartValueWatch(int16_t source, int16_t number, int32_t intervalMs) override {
    Record("StartValueWatch", {source, number, intervalMs});
  }
  void StopValueWatch(int16_t source, int16_t number) override {
    Record("StopValueWatch", {source, number});
  }
  bool SetPowerDownTime(int16_t minutes) override { return Answer("SetPowerDownTime", {minutes}); }
  bool SetRetransmitRetries(int16_t immediateRetries, int16_t downloadRetries) override {
    return Answer("SetRetransmitRetries", {immediateRetries, downloadRetries});
  }
  // The tower queries need both a successful call and towerAnswer, so either one can make them
  // answer false.
  bool TowerAlive() override { return Answer("TowerAlive", {}) && towerAnswer; }
  bool TowerAndCableConnected() override {
    return Answer("TowerAndCableConnected", {}) && towerAnswer;
  }

  bool SetVar(int16_t v, int16_t s, int16_t n) override { return Answer("SetVar", {v, s, n}); }
  bool SumVar(int16_t v, int16_t s, int16_t n) override { return Answer("SumVar", {v, s, n}); }
  bool SubVar(int16_t v, int16_t s, int16_t n) override { return Answer("SubVar", {v, s, n}); }
  bool MulVar(int16_t v, int16_t s, int16_t n) override { return Answer("MulVar", {v, s, n}); }
  bool DivVar(int16_t v, int16_t s, int16_t n) override { return Answer("DivVar", {v, s, n}); }
  bool SgnVar(int16_t v, int16_t s, int16_t n) override { return Answer("SgnVar", {v, s, n}); }
  bool AbsVar(int16_t v, int16_t s, int16_t n) override { return Answer("AbsVar", {v, s, n}); }
  bool AndVar(int16_t v, int16_t s, int16_t n) override { return Answer("AndVar", {v, s, n}); }
  bool OrVar(int16_t v, int16_t s, int16_t n) override { return Answer("OrVar", {v, s, n}); }

  bool BeginOfTask(int16_t n) override { return Answer("BeginOfTask", {n}); }
  bool EndOfTask() override { return Answer("EndOfTask", {}); }
  bool EndOfTaskNoDownload() override { return Answer("EndOfTaskNoDownload", {}); }
  bool BeginOfSub(int16_t n) override { return Answer("BeginOfSub", {n}); }
  bool EndOfSub() override { return Answer("EndOfSub", {}); }
  bool EndOfSubNoDownload() override { return Answer("EndOfSubNoDownload", {}); }
  bool GoSub(int16_t n) override { return Answer("GoSub", {n}); }
  bool If(int16_t s1, int16_t n1, int16_t op, int16_t s2, int16_t n2) override {
    return Answer("If", {s1, n1, op, s2, n2});
  }
  bool Else() override { return Answer("Else", {}); }
  bool EndIf() override { return Answer("EndIf", {}); }
  bool While(int16_t s1, int16_t n1, int16_t op, int16_t s2, int16_t n2) override {
    return Answer("While", {s1, n1, op, s2, n2});
  }
  bool EndWhile() override { return Answer("EndWhile", {}); }
  bool Loop(int16_t s, int16_t n) override { return Answer("Loop", {s, n}); }
  bool EndLoop() override { return Answer("EndLoop", {}); }
  bool Wait(int16_t s, int16_t n) override { return Answer("Wait", {s, n}); }
  bool SelectPrgm(int16_t n) override { return Answer("SelectPrgm", {n}); }
  bool StartTask(int16_t n) override { return Answer("StartTask", {n}); }
  bool StopTask(int16_t n) override { return Answer("StopTask", {n}); }
  bool StopAllTasks() override { return Answer("StopAllTasks", {}); }
  bool DeleteTask(int16_t n) override { return Answer("DeleteTask", {n}); }
  bool DeleteAllTasks() override { return Answer("DeleteAllTasks", {}); }
  bool DeleteSub(int16_t n) override { return Answer("DeleteSub", {n}); }
  bool DeleteAllSubs() override { return Answer("DeleteAllSubs", {}); }

  // Motor operations record the motor list first, in quotes, then any numbers. For example,
  // SetPower("02",2,5).
  bool On(std::string_view m) override { return AnswerText("On", m, {}); }
  bool Off(std::string_view m) override { return AnswerText("Off", m, {}); }
  bool Float(std::string_view m) override { return AnswerText("Float", m, {}); }
  bool SetFwd(std::string_view m) override { return AnswerText("SetFwd", m, {}); }
  bool SetRwd(std::string_view m) override { return AnswerText("SetRwd", m, {}); }
  bool AlterDir(std::string_view m) override { return AnswerText("AlterDir", m, {}); }
  bool SetPower(std::string_view m, int16_t s, int16_t n) override {
    return AnswerText("SetPower", m, {s, n});
  }
  bool Drive(int16_t a, int16_t b) override { return Answer("Drive", {a, b}); }
  bool OnWait(std::string_view m, int16_t n, int16_t t) override {
    return AnswerText("OnWait", m, {n, t});
  }
  bool OnWaitDifferent(std::string_view m, int16_t a, int16_t b, int16_t c, int16_t t) override {
    return AnswerText("OnWaitDifferent", m, {a, b, c, t});
  }
  bool ClearTachoCounter(std::string_view m) override {
    return AnswerText("ClearTachoCounter", m, {});
  }
  bool SetSensorType(int16_t n, int16_t t) override { return Answer("SetSensorType", {n, t}); }
  bool SetSensorMode(int16_t n, int16_t m, int16_t s) override {
    return Answer("SetSensorMode", {n, m, s});
  }
  bool ClearSensorValue(int16_t n) override { return Answer("ClearSensorValue", {n}); }
  bool ClearTimer(int16_t n) override { return Answer("ClearTimer", {n}); }
  bool PlayTone(int16_t f, int16_t t) override { return Answer("PlayTone", {f, t}); }
  bool PlaySystemSound(int16_t n) override { return Answer("PlaySystemSound", {n}); }
  bool SendPBMessage(int16_t s, int16_t n) override { return Answer("SendPBMessage", {s, n}); }
  bool ClearPBMessage() override { return Answer("ClearPBMessage", {}); }
  bool SelectDisplay(int16_t s, int16_t n) override { return Answer("SelectDisplay", {s, n}); }
  bool SetWatch(int16_t h, int16_t m) override { return Answer("SetWatch", {h, m}); }
  bool PBTxPower(int16_t n) override { return Answer("PBTxPower", {n}); }
  bool PBTurnOff() override { return Answer("PBTurnOff", {}); }
  bool SetDataLog(int16_t size) override { return Answer("SetDataLog", {size}); }
  bool DatalogNext(int16_t s, int16_t n) override { return Answer("DatalogNext", {s, n}); }

  // What was called, in order.
  std::vector<std::string> calls;

  // Runs inside Record, after the call text has been added to calls, so the callback already sees
  // its own call in the list.
  std::function<void(const std::string& call)> onCall;
  bool Busy() const override { return busy_; }

  // Failures on demand.
  bool failNext = false;
  // The transparent comparator lets Succeeds look up a string_view without building a string.
  std::set<std::string, std::less<>> failing;

  // Canned answers.
  bool alive = true;
  bool towerAnswer = true;
  int16_t pollValue = 0;
  int16_t battery = 9000;
  std::string firmwareVersion = "0003.0009";
  std::string unlockAnswer;
  std::vector<int16_t> memMap = {1};
  // The default log is entry 0 alone with a count of 0, which is an empty datalog.
  std::vector<DatalogEntry> datalog = {{0, 0, 0}};
  RetransmitStats shortTermStats{};
  RetransmitStats longTermStats{};

 private:
  // True only while onCall runs; Busy reports it.
  bool busy_ = false;
  // Records the call; returns the text recorded.
  std::string Record(std::string_view name, std::initializer_list<int64_t> numbers,
                     std::string_view text = {}, bool withText = false) {
    // For example, ("SetVar", {1,2,3}) gives "SetVar(1,2,3)", and ("On", {}, "02", true) gives
    // On("02"). The quoted text comes before the numbers, and `first` keeps a comma from going in
    // front of the first item.
    std::string call(name);
    call += '(';
    bool first = true;
    if (withText) {
      call += '"';
      call += text;
      call += '"';
      first = false;
    }
    for (int64_t number : numbers) {
      if (!first) call += ',';
      call += std::to_string(number);
      first = false;
    }
    call += ')';
    calls.push_back(call);
    // busy_ is cleared again right after the callback, so Busy is true only while onCall runs.
    if (onCall) {
      // The call is under way while onCall runs (a test that waits in it sees a busy link).
      busy_ = true;
      onCall(call);
      busy_ = false;
    }
    return call;
  }

  bool Succeeds(std::string_view name, std::string_view call) {
    // failNext is used up by the first call that reaches here, whatever its name, and it is
    // checked before `failing`.
    if (failNext) {
      failNext = false;
      return false;
    }
    // A call fails when either its bare name or its full recorded text is in `failing`. "On" fails
    // every On, while On("2") fails only that motor list.
    return failing.find(name) == failing.end() && failing.find(call) == failing.end();
  }

  bool Answer(std::string_view name, std::initializer_list<int64_t> numbers) {
    // Recording comes first, so a failed call is still in calls and onCall still sees it.
    return Succeeds(name, Record(name, numbers));
  }

  bool AnswerText(std::string_view name, std::string_view text,
                  std::initializer_list<int64_t> numbers) {
    return Succeeds(name, Record(name, numbers, text, true));
  }
};

}  // namespace tolle::testing
