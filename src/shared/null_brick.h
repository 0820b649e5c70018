// A BrickControl with no link behind it: no brick ever answers, every operation fails and
// every query has no answer. The station uses it until a link is configured, and
// tollemarcher-cli uses it for checks, which need no brick.
#pragma once

#include "shared/brick_control.h"

namespace tolle {

// Every bool operation below answers false, every optional query std::nullopt and UnlockFirmware
// an empty string; the class holds no state, so calls leave nothing behind and their order does
// not matter.
class NullBrick : public BrickControl {
 public:
  // The set-up properties discard their values: ApplyLinkSetup on this brick changes nothing, and
  // OpenLink still answers false whatever port, kind or link type was set.
  void BrickComPort(int16_t) override {}
  void BrickKind(int32_t) override {}
  void BrickLinkType(int32_t) override {}
  bool OpenLink() override { return false; }
  bool IsBrickAlive() override { return false; }

  // No answer here is the caller's "error raised" case, not a reading of 0; every source and
  // number behaves the same.
  std::optional<int16_t> Poll(int16_t, int16_t) override { return std::nullopt; }
  std::optional<int16_t> PBBattery() override { return std::nullopt; }
  std::optional<std::string> FirmwareVersion() override { return std::nullopt; }
  // MemMap gives no answer at all rather than a vector with error code 0, so a caller has no
  // figures to look up with MemMapFigure.
  std::optional<std::vector<int16_t>> MemMap() override { return std::nullopt; }
  std::optional<std::vector<DatalogEntry>> UploadDatalog(int16_t, int16_t) override {
    return std::nullopt;
  }
  std::optional<RetransmitStats> GetShortTermRetransStatistics() override { return std::nullopt; }
  std::optional<RetransmitStats> GetLongTermRetransmitStatistics() override { return std::nullopt; }
  // An empty string rather than std::nullopt, because this operation's answer is a plain string.
  std::string UnlockFirmware(std::string_view) override { return {}; }
  // Fails without looking at the file name; CancelTransfer keeps the base no-op, which fits the
  // rule that nothing happens when no download runs.
  bool DownloadFirmware(const std::string&) override { return false; }
  // Starting a watch does nothing, so no watched values arrive; Busy keeps its base answer false,
  // so this brick never reports "link busy".
  void StartValueWatch(int16_t, int16_t, int32_t) override {}
  void StopValueWatch(int16_t, int16_t) override {}
  bool SetPowerDownTime(int16_t) override { return false; }
  bool SetRetransmitRetries(int16_t, int16_t) override { return false; }
  // Both tower checks fail, as does IsBrickAlive; FailureCause is not overridden and stays empty,
  // so a caller explaining a failure has no phrase to show.
  bool TowerAlive() override { return false; }
  bool TowerAndCableConnected() override { return false; }

  // The variable operations give the brick's verdict, here failure, whatever variable, source or
  // number is passed.
  bool SetVar(int16_t, int16_t, int16_t) override { return false; }
  bool SumVar(int16_t, int16_t, int16_t) override { return false; }
  bool SubVar(int16_t, int16_t, int16_t) override { return false; }
  bool MulVar(int16_t, int16_t, int16_t) override { return false; }
  bool DivVar(int16_t, int16_t, int16_t) override { return false; }
  bool SgnVar(int16_t, int16_t, int16_t) override { return false; }
  bool AbsVar(int16_t, int16_t, int16_t) override { return false; }
  bool AndVar(int16_t, int16_t, int16_t) override { return false; }
  bool OrVar(int16_t, int16_t, int16_t) override { return false; }

  // BeginOfTask answering false means no body is opened; the NoDownload ends answer false just
  // like the downloading ones.
  bool BeginOfTask(int16_t) override { return false; }
  bool EndOfTask() override { return false; }
  bool EndOfTaskNoDownload() override { return false; }
  bool BeginOfSub(int16_t) override { return false; }
  bool EndOfSub() override { return false; }
  bool EndOfSubNoDownload() override { return false; }
  bool GoSub(int16_t) override { return false; }
  bool If(int16_t, int16_t, int16_t, int16_t, int16_t) override { return false; }
  bool Else() override { return false; }
  bool EndIf() override { return false; }
  bool While(int16_t, int16_t, int16_t, int16_t, int16_t) override { return false; }
  bool EndWhile() override { return false; }
  bool Loop(int16_t, int16_t) override { return false; }
  bool EndLoop() override { return false; }
  bool Wait(int16_t, int16_t) override { return false; }
  bool SelectPrgm(int16_t) override { return false; }
  bool StartTask(int16_t) override { return false; }
  bool StopTask(int16_t) override { return false; }
  bool StopAllTasks() override { return false; }
  bool DeleteTask(int16_t) override { return false; }
  bool DeleteAllTasks() override { return false; }
  bool DeleteSub(int16_t) override { return false; }
  bool DeleteAllSubs() override { return false; }

  // Motor lists are never looked at, so an empty or malformed list fails exactly like "012".
  bool On(std::string_view) override { return false; }
  bool Off(std::string_view) override { return false; }
  bool Float(std::string_view) override { return false; }
  bool SetFwd(std::string_view) override { return false; }
  bool SetRwd(std::string_view) override { return false; }
  bool AlterDir(std::string_view) override { return false; }
  bool SetPower(std::string_view, int16_t, int16_t) override { return false; }
  bool Drive(int16_t, int16_t) override { return false; }
  bool OnWait(std::string_view, int16_t, int16_t) override { return false; }
  bool OnWaitDifferent(std::string_view, int16_t, int16_t, int16_t, int16_t) override {
    return false;
  }
  bool ClearTachoCounter(std::string_view) override { return false; }
  bool SetSensorType(int16_t, int16_t) override { return false; }
  bool SetSensorMode(int16_t, int16_t, int16_t) override { return false; }
  bool ClearSensorValue(int16_t) override { return false; }
  bool ClearTimer(int16_t) override { return false; }
  bool PlayTone(int16_t, int16_t) override { return false; }
  bool PlaySystemSound(int16_t) override { return false; }
  bool SendPBMessage(int16_t, int16_t) override { return false; }
  bool ClearPBMessage() override { return false; }
  bool SelectDisplay(int16_t, int16_t) override { return false; }
  bool SetWatch(int16_t, int16_t) override { return false; }
  bool PBTxPower(int16_t) override { return false; }
  bool PBTurnOff() override { return false; }
  bool SetDataLog(int16_t) override { return false; }
  bool DatalogNext(int16_t, int16_t) override { return false; }
};

}  // namespace tolle
