// The simulated brick: an RCX or CyberMaster behind the same wire protocol as a real one.
//
// Bytes in, bytes out: a transport hands every byte it received to Receive and sends what
// TakeOutput returns. Requests are decoded with the protocol's frame decoder; a broken frame
// (bad complement or checksum) is dropped without an answer, as the brick does.
//
// The brick never executes the same request byte twice in a row: when a request's opcode
// byte equals the previous request's, the previous reply is sent again (that is what makes a
// host's retry of a lost reply safe). Transfer Data is instead told apart by its block index;
// messages, datalog uploads and remote-control frames are always executed.
//
// Time: the simulated clock only moves when the caller advances it (Advance); downloaded
// programs run during Advance. With timing realism on, replies become ready only after the
// request and the reply have crossed a 2400-baud line and the brick has paused before
// answering, so callers that wait for output see real durations.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "brick/protocol/frame.h"
#include "brick/protocol/operands.h"
#include "brick/sim/brick_memory.h"
#include "brick/sim/brick_state.h"
#include "brick/sim/download_receiver.h"
#include "brick/sim/vm.h"

namespace tolle::sim {

struct SimOptions {
  BrickKind kind = BrickKind::kRcx;
  // Exchanges take the time of a 2400-baud tower; off in tests.
  bool timingRealism = false;
  // A brick fresh from the shop has only its ROM; the default brick has firmware 3.9.
  bool firmwarePresent = true;
};

// Line timing of the serial tower: 2400 baud, 8 data bits, odd parity, 1 stop bit.
inline constexpr int64_t kMicrosPerWireByte = 11 * 1'000'000 / 2400;  // ≈ 4.58 ms
// Pause of the brick between the end of a request and the start of its reply.
inline constexpr int64_t kReplyDelayMicros = 10'000;
// Output bytes the brick holds before it drops further message broadcasts.
inline constexpr size_t kMaxPendingOutput = 16 * 1024;

// The answer to an accepted unlock: the RCX ROM's text, which the simulated CyberMaster
// gives as well.
inline constexpr std::string_view kUnlockReply = "Just a bit off the block!";

class SimBrick {
 public:
  explicit SimBrick(const SimOptions& options = {});

  // --- Wire ---
  void Receive(std::span<const uint8_t> bytes);
  // Bytes ready to go out at the current simulated time (all pending bytes without timing
  // realism), removed from the queue.
  std::vector<uint8_t> TakeOutput();
  bool HasPendingOutput() const { return !output_.empty(); }
  // Simulated time at which the next pending byte is ready; nullopt when nothing is pending.
  std::optional<int64_t> NextOutputMicros() const;

  // --- Clock ---
  void Advance(int64_t micros);
  void AdvanceMs(int64_t ms) { Advance(ms * 1000); }
  int64_t NowMicros() const { return state_.nowMicros; }

  // --- The world outside the brick ---
  void SetSensorRaw(int sensor, int raw);
  void RotateSensor(int sensor, int sixteenths);
  void SetBatteryMillivolts(uint16_t millivolts) { state_.batteryMillivolts = millivolts; }
  void SetAgc(uint8_t agc) { state_.agc = agc; }
  void SetMotorStalled(int motor, bool stalled);
  // Presses the On-Off button of a brick that switched itself off; programs are kept.
  void PowerOn() { state_.poweredOn = true; }
  // Puts a body straight into memory (tests and benchmarks); false when it does not fit or
  // the number is out of range. Running tasks that use that body are stopped.
  bool LoadBody(int slot, BodyKind kind, int number, std::span<const uint8_t> code);
  void StartTask(int task) { vm_.StartTask(state_, task); }
  // Executes up to `count` instructions at full speed (benchmarks); returns how many ran.
  uint64_t RunInstructions(uint64_t count) { return vm_.RunInstructions(state_, count); }

  // --- Memory kept while the batteries stay in ---
  // Firmware, programs, datalog, variables and program slot.
  BrickMemory Memory() const;
  // Puts a saved memory in place of the present one (tasks stop, outputs and sensors are
  // left as they are); false, with the brick left empty, when it is another kind's memory or
  // its code does not fit.
  bool RestoreMemory(const BrickMemory& memory);
  // Takes the batteries out: firmware, programs, datalog and settings are lost, and the brick
  // is as it left the shop, with only its ROM.
  void Reset();
  FirmwareState Firmware() const;

  // --- Inspection ---
  const BrickState& State() const { return state_; }
  const Vm& Tasks() const { return vm_; }
  // The VM itself, for the debugger (debugger.h).
  Vm& MutableTasks() { return vm_; }
  BrickKind Kind() const { return state_.kind; }
  int16_t Variable(int number) const;
  bool FirmwareRunning() const { return firmware_ == FirmwareStage::kRunning; }
  // The 94 (RCX) or 10 (CyberMaster) memory-map words as the brick reports them: absolute
  // addresses (user memory starts at 0xCEBA); making them relative is the link's business.
  // CyberMaster: 4 subroutines, 4 tasks, first free address, last valid address.
  std::vector<uint16_t> MemoryMap() const;
  std::vector<LogRecord> DatalogEntries() const;
  // Requests decoded and frames dropped for a bad complement or checksum.
  uint64_t RequestsHandled() const { return requestsHandled_; }
  uint64_t FramesDropped() const { return framesDropped_; }

 private:
  enum class FirmwareStage : uint8_t { kAbsent, kLoaded, kRunning };
  using Reply = std::optional<std::vector<uint8_t>>;

  void HandleFrame(const std::vector<uint8_t>& payload);
  // Executes a request; the reply data, or nullopt when the brick does not answer.
  Reply Execute(const protocol::Operands& in);
  // The requests only a host sends.
  Reply ExecuteRequest(const protocol::Operands& in);
  Reply Versions(std::span<const uint8_t> key) const;
  Reply BeginDownload(BodyKind body, int number, int length);
  // Answers a Transfer Data request (sends the reply itself).
  void Transfer(uint8_t sent, const protocol::Operands& in);
  Reply StartFirmware(uint16_t checksum);
  Reply Unlock(std::span<const uint8_t> p);
  std::vector<uint8_t> UploadDatalog(int from, int count) const;
  std::vector<uint8_t> MemoryMapReply() const;
  void DeleteFirmware();
  void Send(const std::vector<uint8_t>& frame);
  void FlushBroadcasts();

  SimOptions options_;
  BrickState state_;
  Vm vm_;
  protocol::FrameDecoder decoder_;
  std::vector<protocol::DecodedFrame> frames_;
  FirmwareStage firmware_;
  DownloadReceiver download_;

  // Duplicate rule: the previous request's opcode byte and the frame answered to it.
  bool hasLastRequest_ = false;
  uint8_t lastOpcode_ = 0;
  std::vector<uint8_t> lastReplyFrame_;

  // Output queue with, under timing realism, the time each byte is ready.
  std::vector<uint8_t> output_;
  std::vector<int64_t> readyAt_;
  int64_t lineFreeAt_ = 0;

  uint64_t requestsHandled_ = 0;
  uint64_t framesDropped_ = 0;
};

}  // namespace tolle::sim
