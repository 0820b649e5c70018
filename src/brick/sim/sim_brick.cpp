/*
 * Implements the simulated brick's wire handling, request dispatch, program and firmware
 * downloads, and the memory kept across runs. Bytes handed to Receive pass through the frame
 * decoder into HandleFrame, which applies the duplicate rule and then sends the request either to
 * Transfer or to Execute. Execute routes requests first to ApplyOperation, the path programs
 * share, and then to ExecuteRequest. Replies and VM broadcasts are queued by Send in output_, with
 * a ready time in readyAt_ for each byte, and TakeOutput releases them once the simulated clock
 * reaches those times. firmware_ moves from absent to loaded when a download completes and to
 * running on unlock; until it is running, only ROM requests are answered and Advance runs no
 * programs.
 */
#include "brick/sim/sim_brick.h"

#include <algorithm>
#include <array>

#include "brick/protocol/instructions.h"
#include "brick/protocol/wire_values.h"
#include "brick/sim/operations.h"

namespace tolle::sim {
namespace {

namespace op = protocol::op;
using Reply = std::optional<std::vector<uint8_t>>;

using protocol::kVersionKey;
// ROM 3.1 and firmware 3.9, each as major and minor BE16.
constexpr std::array<uint8_t, 4> kRomVersion = {0x00, 0x03, 0x00, 0x01};
constexpr std::array<uint8_t, 4> kFirmwareVersion = {0x00, 0x03, 0x00, 0x09};

namespace status = protocol::status;
using protocol::PutBe16;
using protocol::PutLe16;

// True only when both spans have the same length and the same bytes, so a parameter block that is
// longer or shorter than the key never matches, even if it shares the key's prefix.
bool Matches(std::span<const uint8_t> bytes, std::span<const uint8_t> key) {
  return bytes.size() == key.size() && std::equal(bytes.begin(), bytes.end(), key.begin());
}

// Requests the brick executes every time even when the same byte came before: the message
// from another brick or the PC, datalog uploads, and Transfer Data (told apart by index).
bool ExemptFromDuplicateRule(uint8_t base) {
  // Tested on the base opcode from Operands, so the exemption holds whatever raw byte the host
  // sent.
  return base == op::kMessage || base == op::kUploadDatalog || base == op::kTransfer;
}

// Without firmware only the ROM listens: ping, versions, the firmware download requests and
// the unlock.
bool RomAnswers(uint8_t opcode) {
  return opcode == op::kPing || opcode == op::kVersions || opcode == op::kDeleteFirmware ||
         opcode == op::kStartFirmware || opcode == op::kUnlock;
}

}  // namespace

// The decoder accepts request-direction frames for the chosen kind; the firmware stage starts as
// running or absent, never as loaded.
SimBrick::SimBrick(const SimOptions& options)
    : options_(options),
      state_(options.kind),
      vm_(options.kind),
      decoder_(options.kind, protocol::FrameDecoder::Direction::kRequests),
      firmware_(options.firmwarePresent ? FirmwareStage::kRunning : FirmwareStage::kAbsent) {}

// ---------------------------------------------------------------------------------------
// Wire

void SimBrick::Receive(std::span<const uint8_t> bytes) {
  // The request occupies the line from the later of now and the previous busy end: with an idle
  // line at time 0, a 9-byte request sets lineFreeAt_ to 9 × 4583 = 41247 µs, and Send starts the
  // reply after that.
  if (options_.timingRealism) {
    lineFreeAt_ = std::max(lineFreeAt_, state_.nowMicros) +
                  static_cast<int64_t>(bytes.size()) * kMicrosPerWireByte;
  }
  // frames_ is reused for each call, so it is cleared to hold only the frames these bytes
  // complete.
  frames_.clear();
  decoder_.Feed(bytes, frames_);
  for (const auto& frame : frames_) {
    // A broken frame is only counted; it gets no reply and leaves the duplicate state untouched.
    if (frame.ok()) {
      HandleFrame(frame.payload);
    } else {
      ++framesDropped_;
    }
  }
}

std::vector<uint8_t> SimBrick::TakeOutput() {
  // Without timing realism, every queued byte is ready at once.
  size_t ready = output_.size();
  if (options_.timingRealism) {
    // Send appends ready times that never decrease, so upper_bound counts the bytes ready at or
    // before now; ready times 100, 200 and 300 at now 200 give 2.
    ready = static_cast<size_t>(
        std::upper_bound(readyAt_.begin(), readyAt_.end(), state_.nowMicros) - readyAt_.begin());
  }
  std::vector<uint8_t> out(output_.begin(), output_.begin() + static_cast<ptrdiff_t>(ready));
  // output_ and readyAt_ stay parallel because the same count is removed from both.
  output_.erase(output_.begin(), output_.begin() + static_cast<ptrdiff_t>(ready));
  readyAt_.erase(readyAt_.begin(), readyAt_.begin() + static_cast<ptrdiff_t>(ready));
  return out;
}

std::optional<int64_t> SimBrick::NextOutputMicros() const {
  if (output_.empty()) return std::nullopt;
  // Without timing realism, pending bytes count as ready now.
  return options_.timingRealism ? readyAt_.front() : state_.nowMicros;
}

void SimBrick::Send(const std::vector<uint8_t>& frame) {
  int64_t at = state_.nowMicros;
  if (options_.timingRealism) {
    // The reply follows the request's last byte after the brick's pause, byte by byte.
    at = std::max(lineFreeAt_, state_.nowMicros) + kReplyDelayMicros;
  }
  for (uint8_t byte : frame) {
    // Each byte becomes ready when its own transmission ends, so after an idle line the first
    // reply byte is ready at now + 10000 + 4583 µs.
    if (options_.timingRealism) at += kMicrosPerWireByte;
    output_.push_back(byte);
    readyAt_.push_back(at);
  }
  // A later reply or broadcast queues behind this one on the line.
  if (options_.timingRealism) lineFreeAt_ = at;
}

void SimBrick::FlushBroadcasts() {
  if (state_.broadcasts.empty()) return;
  // Like infrared that nobody takes off the air, broadcasts beyond what the line can hold
  // are lost instead of piling up.
  if (output_.size() < kMaxPendingOutput) Send(state_.broadcasts);
  // Cleared even when the queue was full, so an overflow discards the broadcasts instead of
  // delaying them.
  state_.broadcasts.clear();
}

void SimBrick::HandleFrame(const std::vector<uint8_t>& payload) {
  // A brick that switched itself off ignores requests completely: they are not counted and do not
  // change the duplicate state.
  if (!state_.poweredOn || payload.empty()) return;
  ++requestsHandled_;
  const uint8_t sent = payload[0];
  const protocol::Opcode* row = protocol::FindOpcode(sent, state_.kind);
  const auto count = protocol::ParamCount(payload, state_.kind);
  // Unknown opcodes, and payloads whose length disagrees with the opcode's parameter count, are
  // counted but get no reply and leave the duplicate state as it was.
  if (row == nullptr || !count || *count + 1 != payload.size()) return;
  const protocol::Operands in(*row, payload);
  // The comparison uses the raw byte sent, so a request executes again only when its byte differs
  // from the previous request's byte; a repeat gets the stored reply instead.
  const bool duplicate =
      hasLastRequest_ && sent == lastOpcode_ && !ExemptFromDuplicateRule(in.opcode());
  hasLastRequest_ = true;
  lastOpcode_ = sent;
  if (duplicate) {
    // When the first request produced no reply, its repeat produces none either.
    if (!lastReplyFrame_.empty()) Send(lastReplyFrame_);
    return;
  }
  // Cleared before executing, so a request that gives no reply leaves nothing for a repeat to
  // resend.
  lastReplyFrame_.clear();
  if (in.opcode() == op::kTransfer) {
    // Transfer sends and stores its own reply, and the receiver tells repeated blocks apart by
    // their index.
    Transfer(sent, in);
  } else if (const Reply reply = Execute(in)) {
    lastReplyFrame_ = protocol::EncodeReply(state_.kind, sent, *reply);
    Send(lastReplyFrame_);
  }
  // Broadcasts the request caused go onto the line after its reply.
  FlushBroadcasts();
}

// ---------------------------------------------------------------------------------------
// Requests

// Everything a request may ask that a program may do too goes the one way of
// ApplyOperation; what is left here are the requests only a host sends. Instructions that
// only exist inside programs (jumps, waits, ...) get no answer.
Reply SimBrick::Execute(const protocol::Operands& in) {
  // Instructions without the direct-use flag exist only inside programs and get no reply.
  if ((in.row().use & protocol::kDirect) == 0) return std::nullopt;
  if (firmware_ != FirmwareStage::kRunning) {
    return RomAnswers(in.opcode()) ? ExecuteRequest(in) : std::nullopt;
  }
  // A status becomes the single reply byte only for rows that declare one reply byte, and the
  // other rows answer with empty data; when ApplyOperation gives no status, ExecuteRequest handles
  // the request.
  if (const std::optional<uint8_t> status = ApplyOperation(state_, vm_, in)) {
    if (in.row().replyBytes == 1) return std::vector<uint8_t>{*status};
    return std::vector<uint8_t>{};
  }
  return ExecuteRequest(in);
}

Reply SimBrick::ExecuteRequest(const protocol::Operands& in) {
  switch (in.opcode()) {
    case op::kPing:
      return std::vector<uint8_t>{};
    case op::kPoll: {
      // When Poll has no value for this source and number, the brick stays silent.
      const auto value = state_.Poll(in.source(), in.number());
      if (!value) return std::nullopt;
      std::vector<uint8_t> out;
      PutLe16(out, *value);
      return out;
    }
    case op::kVersions:
      return Versions(in.params());
    case op::kBattery: {
      std::vector<uint8_t> out;
      PutLe16(out, state_.batteryMillivolts);
      return out;
    }
    case op::kMemMap:
      return MemoryMapReply();
    case op::kUploadDatalog:
      return UploadDatalog(in.from(), in.count());
    case op::kMessage:
      // The message is stored for programs to read and is never answered.
      state_.message = in.byte(0);
      return std::nullopt;
    case op::kBeginTask:
      return BeginDownload(BodyKind::kTask, in.body(), in.length());
    case op::kBeginSub:
      return BeginDownload(BodyKind::kSub, in.body(), in.length());
    case op::kDeleteFirmware:
      // With the wrong key there is no reply and the firmware is kept.
      if (!Matches(in.params(), kVersionKey)) return std::nullopt;
      DeleteFirmware();
      return std::vector<uint8_t>{};
    case op::kStartFirmware:
      return StartFirmware(in.checksum());
    case op::kUnlock:
      return Unlock(in.params());
    default:
      return std::nullopt;
  }
}

// ROM 3.1; firmware 3.9 while it runs, words 0 without it.
Reply SimBrick::Versions(std::span<const uint8_t> key) const {
  if (!Matches(key, kVersionKey)) return std::nullopt;
  std::vector<uint8_t> out(kRomVersion.begin(), kRomVersion.end());
  if (firmware_ == FirmwareStage::kRunning) {
    out.insert(out.end(), kFirmwareVersion.begin(), kFirmwareVersion.end());
  }
  // Pads the reply to eight bytes, so without firmware the second pair of words reads zero.
  out.resize(8, 0);
  return out;
}

// ---------------------------------------------------------------------------------------
// Program and firmware downloads

Reply SimBrick::BeginDownload(BodyKind body, int number, int length) {
  // An out-of-range number is answered with a status rather than with silence.
  if (!state_.programs.ValidNumber(body, number)) return std::vector<uint8_t>{status::kBadNumber};
  // The firmware moves code around to make room, so nothing may run meanwhile: a download
  // into a body some task executes stops all tasks.
  vm_.StopAllIfUsed(state_.currentSlot, body, number);
  // The allocation must leave room for the datalog's bytes; when it fails, tasks stopped above
  // stay stopped.
  if (!state_.programs.Allocate(state_.currentSlot, body, number, length, state_.datalog.Bytes())) {
    return std::vector<uint8_t>{status::kNoMemory};
  }
  // Later Transfer blocks fill this body through download_.
  download_.BeginProgram(state_.currentSlot, body, number);
  return std::vector<uint8_t>{status::kOk};
}

Reply SimBrick::StartFirmware(uint16_t checksum) {
  // With firmware in place the request is ignored; the firmware must be deleted first.
  if (firmware_ == FirmwareStage::kRunning) return std::nullopt;
  download_.BeginFirmware(checksum);
  // Starting a new download from a loaded image drops the stage back to absent until the new image
  // completes.
  firmware_ = FirmwareStage::kAbsent;
  return std::vector<uint8_t>{status::kOk};
}

void SimBrick::Transfer(uint8_t sent, const protocol::Operands& in) {
  // The receiver writes program blocks into state_.programs, and any outcome other than a resend
  // or a status sends nothing.
  const DownloadReceiver::Outcome outcome =
      download_.Block(in.index(), in.data(), in.dataChecksum(), state_.programs);
  using Kind = DownloadReceiver::Outcome::Kind;
  // A resend repeats the reply stored in the receiver; when none is stored, nothing is sent.
  if (outcome.kind == Kind::kResend && !download_.LastReply().empty()) {
    Send(download_.LastReply());
  } else if (outcome.kind == Kind::kStatus) {
    // A completed firmware image is loaded but not yet running; Unlock starts it.
    if (outcome.firmwareComplete) firmware_ = FirmwareStage::kLoaded;
    lastReplyFrame_ = protocol::EncodeReply(state_.kind, sent, std::vector{outcome.status});
    // Stored in the receiver so that a later resend outcome can repeat it.
    download_.SetLastReply(lastReplyFrame_);
    Send(lastReplyFrame_);
  }
}

Reply SimBrick::Unlock(std::span<const uint8_t> p) {
  // The RCX compares the parameters with the unlock key bytes, and the CyberMaster compares them
  // with the characters of its unlock text.
  const bool keyOk = state_.kind == BrickKind::kRcx
                         ? Matches(p, protocol::kUnlockKey)
                         : Matches(p, std::span(reinterpret_cast<const uint8_t*>(
                                                    protocol::kCyberMasterUnlockText.data()),
                                                protocol::kCyberMasterUnlockText.size()));
  if (!keyOk) return std::nullopt;
  // A download that ended without an index-0 block is checked now, as the ROM checksums
  // the image before it starts it.
  if (firmware_ == FirmwareStage::kAbsent && download_.FirmwareInProgress() &&
      download_.FirmwareImageGood()) {
    firmware_ = FirmwareStage::kLoaded;
    download_.Cancel();
  }
  // Without a loaded image, the unlock gets no answer.
  if (firmware_ == FirmwareStage::kAbsent) return std::nullopt;
  // Unlocking firmware that already runs is answered again.
  firmware_ = FirmwareStage::kRunning;
  return std::vector<uint8_t>(kUnlockReply.begin(), kUnlockReply.end());
}

void SimBrick::DeleteFirmware() {
  // Programs and the datalog live in the firmware's memory and go with it.
  vm_.StopAll();
  firmware_ = FirmwareStage::kAbsent;
  download_.Cancel();
  for (int slot = 0; slot < state_.programs.Limits().slots; ++slot) {
    state_.programs.DeleteAll(slot, BodyKind::kTask);
    state_.programs.DeleteAll(slot, BodyKind::kSub);
  }
  state_.datalog.Create(0);
}

// ---------------------------------------------------------------------------------------
// Datalog and memory map

std::vector<uint8_t> SimBrick::UploadDatalog(int from, int count) const {
  std::vector<uint8_t> out;
  // A range that is not wholly inside the log is answered with no entries.
  if (count == 0 || from + count > state_.datalog.Size()) return out;
  // Each entry takes three bytes, its type followed by its value as LE16, so from 1 with count 2
  // gives six bytes.
  for (int i = from; i < from + count; ++i) {
    const LogRecord r = state_.datalog.Entry(i);
    out.push_back(r.type);
    PutLe16(out, r.value);
  }
  return out;
}

std::vector<uint16_t> SimBrick::MemoryMap() const {
  const ProgramStore& mem = state_.programs;
  const MemoryLimits& lim = mem.Limits();
  std::vector<uint16_t> words;
  // The CyberMaster shows fewer bodies per slot and has no words for the datalog start and used
  // end.
  const int subsShown = state_.IsCyberMaster() ? 4 : 8;
  const int tasksShown = state_.IsCyberMaster() ? 4 : 10;
  // Word order: the subroutines of every slot, then the tasks of every slot, then the datalog and
  // memory-end words.
  for (int slot = 0; slot < lim.slots; ++slot) {
    for (int s = 0; s < subsShown; ++s) words.push_back(mem.Address(slot, BodyKind::kSub, s));
  }
  for (int slot = 0; slot < lim.slots; ++slot) {
    for (int t = 0; t < tasksShown; ++t) words.push_back(mem.Address(slot, BodyKind::kTask, t));
  }
  // The datalog starts right after the code, and its allocated end follows from its byte size.
  const uint16_t logStart = mem.CodeEnd();
  if (!state_.IsCyberMaster()) {
    words.push_back(logStart);
    words.push_back(static_cast<uint16_t>(logStart + state_.datalog.UsedBytes()));
  }
  words.push_back(static_cast<uint16_t>(logStart + state_.datalog.Bytes()));
  words.push_back(lim.memoryEnd);
  return words;
}

std::vector<uint8_t> SimBrick::MemoryMapReply() const {
  std::vector<uint8_t> out;
  for (uint16_t w : MemoryMap()) PutBe16(out, w);
  return out;
}

std::vector<LogRecord> SimBrick::DatalogEntries() const {
  std::vector<LogRecord> out;
  // Includes entry 0, which Memory leaves out.
  for (int i = 0; i < state_.datalog.Size(); ++i) out.push_back(state_.datalog.Entry(i));
  return out;
}

// ---------------------------------------------------------------------------------------
// Clock and world

void SimBrick::Advance(int64_t micros) {
  // Zero or negative steps do nothing, so the clock never goes back.
  if (micros <= 0) return;
  const int64_t until = state_.nowMicros + micros;
  if (firmware_ == FirmwareStage::kRunning) {
    // Programs run only while the firmware is running; otherwise the clock still moves.
    vm_.RunUntil(state_, until);
  }
  // Set after the VM runs, so the clock always ends exactly at until.
  state_.nowMicros = until;
  // Broadcasts that programs made during the step are queued at the new time.
  FlushBroadcasts();
}

void SimBrick::SetSensorRaw(int sensor, int raw) {
  // Sensor indices out of range are ignored.
  if (sensor >= 0 && sensor < BrickState::kSensors)
    state_.sensors[static_cast<size_t>(sensor)].SetRaw(raw);
}

void SimBrick::RotateSensor(int sensor, int sixteenths) {
  if (sensor >= 0 && sensor < BrickState::kSensors) {
    state_.sensors[static_cast<size_t>(sensor)].Rotate(sixteenths);
  }
}

void SimBrick::SetMotorStalled(int motor, bool stalled) {
  if (motor < 0 || motor >= BrickState::kOutputs) return;
  // Re-setting the mode settles the tacho counts at the old speed first.
  state_.SetMotorMode(motor, state_.motors[static_cast<size_t>(motor)].mode);
  // Stalled is set after the counts were settled at the old speed.
  state_.stalled[static_cast<size_t>(motor)] = stalled;
}

bool SimBrick::LoadBody(int slot, BodyKind kind, int number, std::span<const uint8_t> code) {
  // Tasks that use the body stop before it is replaced.
  vm_.StopAllIfUsed(slot, kind, number);
  if (!state_.programs.Allocate(slot, kind, number, static_cast<int>(code.size()),
                                state_.datalog.Bytes())) {
    return false;
  }
  // The code is written from offset 0 of the newly allocated body.
  state_.programs.WriteBody(slot, kind, number, 0, code.data(), static_cast<int>(code.size()));
  return true;
}

int16_t SimBrick::Variable(int number) const {
  // Numbers out of range read as 0.
  if (number < 0 || number >= BrickState::kVariables) return 0;
  return state_.variables[static_cast<size_t>(number)];
}

}  // namespace tolle::sim

namespace tolle::sim {

// ---------------------------------------------------------------------------------------
// Memory kept across runs

FirmwareState SimBrick::Firmware() const {
  switch (firmware_) {
    case FirmwareStage::kAbsent:
      return FirmwareState::kNone;
    case FirmwareStage::kLoaded:
      return FirmwareState::kLoaded;
    case FirmwareStage::kRunning:
      return FirmwareState::kRunning;
  }
  return FirmwareState::kNone;
}

BrickMemory SimBrick::Memory() const {
  BrickMemory memory;
  memory.kind = state_.kind;
  memory.firmware = Firmware();
  memory.slot = state_.currentSlot;
  std::copy(state_.variables.begin(), state_.variables.end(), memory.variables.begin());
  memory.datalogCapacity = state_.datalog.Capacity();
  // Saves entries from index 1 onward; entry 0 is left out.
  for (int i = 1; i < state_.datalog.Size(); ++i) memory.datalog.push_back(state_.datalog.Entry(i));
  const MemoryLimits& limits = state_.programs.Limits();
  for (int slot = 0; slot < limits.slots; ++slot) {
    // Only defined bodies are saved, each with its slot, kind and number, so that RestoreMemory
    // can load each one back.
    for (const auto& [kind, count] : {std::pair{BodyKind::kSub, limits.subsPerSlot},
                                      std::pair{BodyKind::kTask, limits.tasksPerSlot}}) {
      for (int number = 0; number < count; ++number) {
        if (!state_.programs.Defined(slot, kind, number)) continue;
        memory.bodies.push_back({slot, kind, number, state_.programs.Body(slot, kind, number)});
      }
    }
  }
  return memory;
}

void SimBrick::Reset() {
  // The clock survives the reset: now is restored, and the watch and every timer restart from it.
  const int64_t now = state_.nowMicros;
  state_ = BrickState(state_.kind);
  state_.nowMicros = now;
  state_.watchSetAt = now;
  state_.timerStart.fill(now);
  Vm::StopHook* hook = vm_.Hook();  // a debugger stays attached to the brick
  vm_ = Vm(state_.kind);
  vm_.SetStopHook(hook);
  // Even a brick created with firmware present is left with only its ROM.
  firmware_ = FirmwareStage::kAbsent;
  download_.Cancel();
  // The previous request is forgotten, so the first request after a reset is executed rather than
  // answered from a stored reply.
  hasLastRequest_ = false;
  lastReplyFrame_.clear();
}

bool SimBrick::RestoreMemory(const BrickMemory& memory) {
  // Starts from an empty brick, and each failure below resets again, so no partial memory remains.
  Reset();
  if (memory.kind != state_.kind) return false;
  const MemoryLimits& limits = state_.programs.Limits();
  if (memory.slot < 0 || memory.slot >= limits.slots) return false;
  // The datalog is created before the bodies are loaded, so their allocations take its bytes into
  // account.
  state_.datalog.Create(memory.datalogCapacity);
  for (const LogRecord& record : memory.datalog) {
    if (!state_.datalog.Append(record)) {
      Reset();
      return false;
    }
  }
  for (const StoredBody& body : memory.bodies) {
    if (!LoadBody(body.slot, body.kind, body.number, body.code)) {
      Reset();
      return false;
    }
  }
  // A final check that the code and the datalog fit together.
  if (state_.programs.FreeBytes(state_.datalog.Bytes()) < 0) {
    Reset();
    return false;
  }
  // The slot, variables and firmware stage are set only after everything has fitted.
  state_.currentSlot = memory.slot;
  std::copy(memory.variables.begin(), memory.variables.end(), state_.variables.begin());
  switch (memory.firmware) {
    case FirmwareState::kNone:
      firmware_ = FirmwareStage::kAbsent;
      break;
    case FirmwareState::kLoaded:
      firmware_ = FirmwareStage::kLoaded;
      break;
    case FirmwareState::kRunning:
      firmware_ = FirmwareStage::kRunning;
      break;
  }
  return true;
}

}  // namespace tolle::sim
