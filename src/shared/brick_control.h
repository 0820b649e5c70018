// The brick-control component: every operation the station asks of a brick.
//
// One implementation talks to a real brick (serial or USB tower) or to the simulated
// brick; tests of the language use a recording fake. Operation names are the names the
// command language uses. Numbers are 16-bit signed; a motor list is the text of motor
// digits ("0" = A, "1" = B, "2" = C), passed as written.
//
// Answers: a bool is the brick's verdict (false = failure). Operations that return data
// answer std::nullopt where the component could not get an answer (the "error raised"
// case of a caller's failure handling).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolle {

// One datalog record as uploaded: type, number and value.
struct DatalogEntry {
  int16_t type = 0;
  int16_t number = 0;
  int16_t value = 0;
  friend bool operator==(const DatalogEntry&, const DatalogEntry&) = default;
};

// Retransmission statistics: two rows of twelve counters.
using RetransmitStats = std::array<std::array<int32_t, 12>, 2>;

class BrickControl {
 public:
  virtual ~BrickControl() = default;

  // Link set-up properties. Port 1..4 stands for COM1..COM4; kind 1 = RCX, 0 = CyberMaster;
  // link type 0 = RCX infrared, 2 = CyberMaster radio.
  virtual void BrickComPort(int16_t port) = 0;
  virtual void BrickKind(int32_t kind) = 0;
  virtual void BrickLinkType(int32_t type) = 0;
  virtual bool OpenLink() = 0;
  // The program line (0-based, in the text being sent) the operations that follow come from,
  // so a body can tell which of its instructions each line made. Ignored by default.
  virtual void SourceLine(int32_t /*line*/) {}
  virtual bool IsBrickAlive() = 0;

  // Queries.
  virtual std::optional<int16_t> Poll(int16_t source, int16_t number) = 0;
  virtual std::optional<int16_t> PBBattery() = 0;
  virtual std::optional<std::string> FirmwareVersion() = 0;
  // First element: error code (0 = failure), then the memory map figures.
  virtual std::optional<std::vector<int16_t>> MemMap() = 0;
  // Entries from..from+size-1; entry 0's value holds the datalog's current size.
  virtual std::optional<std::vector<DatalogEntry>> UploadDatalog(int16_t from, int16_t size) = 0;
  virtual std::optional<RetransmitStats> GetShortTermRetransStatistics() = 0;
  virtual std::optional<RetransmitStats> GetLongTermRetransmitStatistics() = 0;
  virtual std::string UnlockFirmware(std::string_view phrase) = 0;
  virtual bool DownloadFirmware(const std::string& fileName) = 0;
  // Asks a firmware download under way (called from the events it lets run) to stop once the
  // request it waits on is answered or given up; it then answers false and raises no
  // DownloadDone. Nothing happens when no download runs.
  virtual void CancelTransfer() {}
  // Whether an exchange with the brick is under way (a request, a download, a watch poll), so
  // that a call made now would fail at once as "link busy".
  virtual bool Busy() const { return false; }
  virtual void StartValueWatch(int16_t source, int16_t number, int32_t intervalMs) = 0;
  virtual void StopValueWatch(int16_t source, int16_t number) = 0;
  virtual bool SetPowerDownTime(int16_t minutes) = 0;
  virtual bool SetRetransmitRetries(int16_t immediateRetries, int16_t downloadRetries) = 0;
  virtual bool TowerAlive() = 0;
  virtual bool TowerAndCableConnected() = 0;
  // Why the last operation failed, as a short phrase for a person ("the brick did not
  // answer"); empty when the component does not know.
  virtual std::string_view FailureCause() const { return {}; }

  // Variables.
  virtual bool SetVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool SumVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool SubVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool MulVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool DivVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool SgnVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool AbsVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool AndVar(int16_t varNo, int16_t source, int16_t number) = 0;
  virtual bool OrVar(int16_t varNo, int16_t source, int16_t number) = 0;

  // Program structure and flow. Between a BeginOf... and its end, operations are part of the
  // body; the end operation downloads it (the NoDownload ends only assemble and check it).
  virtual bool BeginOfTask(int16_t number) = 0;
  virtual bool EndOfTask() = 0;
  virtual bool EndOfTaskNoDownload() = 0;
  virtual bool BeginOfSub(int16_t number) = 0;
  virtual bool EndOfSub() = 0;
  virtual bool EndOfSubNoDownload() = 0;
  virtual bool GoSub(int16_t number) = 0;
  virtual bool If(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                  int16_t number2) = 0;
  virtual bool Else() = 0;
  virtual bool EndIf() = 0;
  virtual bool While(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                     int16_t number2) = 0;
  virtual bool EndWhile() = 0;
  virtual bool Loop(int16_t source, int16_t number) = 0;
  virtual bool EndLoop() = 0;
  virtual bool Wait(int16_t source, int16_t number) = 0;
  virtual bool SelectPrgm(int16_t number) = 0;
  virtual bool StartTask(int16_t number) = 0;
  virtual bool StopTask(int16_t number) = 0;
  virtual bool StopAllTasks() = 0;
  virtual bool DeleteTask(int16_t number) = 0;
  virtual bool DeleteAllTasks() = 0;
  virtual bool DeleteSub(int16_t number) = 0;
  virtual bool DeleteAllSubs() = 0;

  // Outputs, sensors, sound, messages, system.
  virtual bool On(std::string_view motorList) = 0;
  virtual bool Off(std::string_view motorList) = 0;
  virtual bool Float(std::string_view motorList) = 0;
  virtual bool SetFwd(std::string_view motorList) = 0;
  virtual bool SetRwd(std::string_view motorList) = 0;
  virtual bool AlterDir(std::string_view motorList) = 0;
  virtual bool SetPower(std::string_view motorList, int16_t source, int16_t number) = 0;
  virtual bool Drive(int16_t number0, int16_t number1) = 0;
  virtual bool OnWait(std::string_view motorList, int16_t number, int16_t time) = 0;
  virtual bool OnWaitDifferent(std::string_view motorList, int16_t number0, int16_t number1,
                               int16_t number2, int16_t time) = 0;
  virtual bool ClearTachoCounter(std::string_view motorList) = 0;
  virtual bool SetSensorType(int16_t number, int16_t type) = 0;
  virtual bool SetSensorMode(int16_t number, int16_t mode, int16_t slope) = 0;
  virtual bool ClearSensorValue(int16_t number) = 0;
  virtual bool ClearTimer(int16_t number) = 0;
  virtual bool PlayTone(int16_t frequency, int16_t time) = 0;
  virtual bool PlaySystemSound(int16_t number) = 0;
  virtual bool SendPBMessage(int16_t source, int16_t number) = 0;
  virtual bool ClearPBMessage() = 0;
  virtual bool SelectDisplay(int16_t source, int16_t number) = 0;
  virtual bool SetWatch(int16_t hours, int16_t minutes) = 0;
  virtual bool PBTxPower(int16_t number) = 0;
  virtual bool PBTurnOff() = 0;
  virtual bool SetDataLog(int16_t size) = 0;
  virtual bool DatalogNext(int16_t source, int16_t number) = 0;
};

}  // namespace tolle
