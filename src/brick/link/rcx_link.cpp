/*
 * Drives one brick over a transport. It opens the device its port names through the factory, or
 * uses a borrowed transport, and restarts the session state whenever it opens a fresh one. Each
 * operation either goes out as an immediate request or is added to the body being assembled
 * between a Begin and the End of the same kind. A finished body is kept for TakeAssembledBodies
 * and, if asked, downloaded block by block and checked against the brick's memory map when the
 * last block's reply was lost. Every step that fails stores its reason through Failed, which
 * returns false so bool methods can return it directly.
 */
#include "brick/link/rcx_link.h"

#include <algorithm>
#include <utility>

#include "brick/link/link_messages.h"
#include "brick/protocol/download.h"
#include "brick/protocol/replies.h"

namespace tolle::link {

using protocol::BrickKind;
using protocol::FrameDecoder;

// ---- Set-up ----------------------------------------------------------------------------------

RcxLink::RcxLink(ScreenPort* screen, PortDevices devices, TransportFactory factory,
                 LinkOptions options)
    : screen_(screen),
      devices_(std::move(devices)),
      factory_(std::move(factory)),
      options_(options),
      decoder_(BrickKind::kRcx, FrameDecoder::Direction::kReplies),
      encoder_(BrickKind::kRcx),
      assembler_(BrickKind::kRcx) {
  // Set here as well as in StartSession, so the option holds before the first session opens.
  quietGapOn_ = options_.quietGapFromStart;
}

RcxLink::RcxLink(ScreenPort* screen, Transport& transport, LinkOptions options)
    : RcxLink(screen, PortDevices(), TransportFactory(), options) {
  // The delegated constructor got no devices or factory, so only the borrowed transport is ever
  // used.
  borrowed_ = &transport;
}

RcxLink::~RcxLink() = default;

void RcxLink::BrickKind(int32_t kind) {
  const protocol::BrickKind next = BrickKindOf(kind);
  // Setting the same kind again keeps an open body and the CyberMaster unlock.
  if (next == kind_) return;
  kind_ = next;
  decoder_ = FrameDecoder(kind_, FrameDecoder::Direction::kReplies);
  encoder_ = Encoder(kind_);
  assembler_ = Assembler(kind_);
  // The fresh assembler holds no body, so inBody_ is cleared to match it, and a CyberMaster needs
  // its unlock again.
  inBody_ = false;
  cyberMasterUnlocked_ = false;
}

bool RcxLink::Failed(std::string text) {
  lastError_ = std::move(text);
  return false;
}

bool RcxLink::OpenLink() {
  if (!TakeOverWatchPoll()) return Failed(std::string(text::kLinkBusy));
  if (borrowed_ != nullptr) {
    if (!borrowed_->IsOpen()) {
      // StartSession runs only when this call opened the transport, so a borrowed transport that
      // was already open keeps its session state.
      if (!borrowed_->Open()) return Failed(borrowed_->ErrorText());
      StartSession();
    }
    transport_ = borrowed_;
    return true;
  }
  const std::string device = devices_ ? devices_(port_) : std::string();
  // Same device and same kind: the existing transport is kept, and reopened only if it was closed.
  if (owned_ && device == openDevice_ && kind_ == openKind_) {
    if (owned_->IsOpen()) return true;
  } else {
    // transport_ is cleared before owned_ is reset, so it does not point at the object being
    // freed.
    transport_ = nullptr;
    owned_.reset();
    if (device.empty()) return Failed(std::string(text::kNoSuchPort));
    if (factory_) owned_ = factory_(device, kind_);
    if (!owned_) return Failed(std::string(text::kNoTransport) + device);
    openDevice_ = device;
    openKind_ = kind_;
    // A new transport starts with the CyberMaster locked again.
    cyberMasterUnlocked_ = false;
  }
  // transport_ stays null until Open succeeds, so EnsureOpen tries the whole open again on its
  // next call.
  transport_ = nullptr;
  if (!owned_->Open()) return Failed(owned_->ErrorText());
  transport_ = owned_.get();
  StartSession();
  return true;
}

// Clears what the previous connection learnt, after each fresh open: the toggle, whether the brick
// answered, whether its firmware was seen, the long-term retransmit counters, the stored reply end
// and the quiet gap.
void RcxLink::StartSession() {
  toggle_.Reset();
  brickAnswered_ = false;
  firmwareSeen_ = false;
  counters_.ResetLongTerm();
  haveReplyEnd_ = false;
  quietGapOn_ = options_.quietGapFromStart;
}

bool RcxLink::EnsureOpen() {
  if (transport_ != nullptr && transport_->IsOpen()) return true;
  return OpenLink();
}

// ---- Presence and queries --------------------------------------------------------------------

bool RcxLink::IsBrickAlive() {
  if (!Exchange(encoder_.Ping().bytes(), Traffic::kImmediate)) return false;
  // The ping alone decides the result. A failed unlock leaves cyberMasterUnlocked_ false, so the
  // next call tries it again.
  if (kind_ == BrickKind::kCyberMaster && !cyberMasterUnlocked_) {
    // A CyberMaster takes commands only after its unlock text.
    cyberMasterUnlocked_ =
        Exchange(encoder_.UnlockFirmware(), Traffic::kImmediate, options_.unlockTimeoutMicros)
            .has_value();
  }
  return true;
}

std::optional<int16_t> RcxLink::Poll(int16_t source, int16_t number) {
  // Uses the retry patience of immediate requests; PollValue takes the patience as an argument.
  return PollValue(source, number, Patience::kRetries);
}

std::optional<int16_t> RcxLink::PollValue(int16_t source, int16_t number, Patience patience) {
  const Instruction request = encoder_.Poll(source, number);
  if (!request.ok()) {
    Failed(request.error);
    return std::nullopt;
  }
  const auto reply = Exchange(request.bytes(), Traffic::kImmediate, 0, patience);
  if (!reply) return std::nullopt;
  // A reply that does not decode gives nullopt without a stored reason.
  const std::optional<int16_t> value = protocol::DecodeValue(*reply);
  // The station shows the watch as hours and minutes (930 for 9:30).
  if (value && source == protocol::source::kWatch) return protocol::WatchAsHoursMinutes(*value);
  return value;
}

std::optional<int16_t> RcxLink::PBBattery() {
  const auto reply = Exchange(encoder_.PBBattery().bytes(), Traffic::kImmediate);
  if (!reply) return std::nullopt;
  return protocol::DecodeValue(*reply);
}

std::optional<std::string> RcxLink::FirmwareVersion() {
  const auto reply = Exchange(encoder_.FirmwareVersion().bytes(), Traffic::kImmediate);
  if (!reply) return std::nullopt;
  // Versions that do not decode give nullopt, and no reason is recorded.
  const auto versions = protocol::DecodeVersions(*reply);
  if (!versions) return std::nullopt;
  return protocol::VersionText(*versions);
}

std::optional<std::vector<int16_t>> RcxLink::MemMap() {
  const auto reply = Exchange(encoder_.MemMap().bytes(), Traffic::kImmediate);
  if (!reply) return std::nullopt;
  return protocol::DecodeMemMap(*reply, kind_);
}

std::optional<std::vector<DatalogEntry>> RcxLink::UploadDatalog(int16_t from, int16_t size) {
  const Instruction request = encoder_.UploadDatalog(from, size);
  if (!request.ok()) {
    Failed(request.error);
    return std::nullopt;
  }
  // Up to 150 bytes of log in one reply: a long transfer, as patient as a download's blocks.
  const auto reply = Exchange(request.bytes(), Traffic::kImmediate, 0, Patience::kDownload);
  if (!reply) return std::nullopt;
  return protocol::DecodeDatalog(*reply);
}

std::optional<RetransmitStats> RcxLink::GetShortTermRetransStatistics() {
  return counters_.TakeShortTerm();
}

std::optional<RetransmitStats> RcxLink::GetLongTermRetransmitStatistics() {
  return counters_.LongTerm();
}

bool RcxLink::SetRetransmitRetries(int16_t immediateRetries, int16_t downloadRetries) {
  // Both counts must lie in 0 to kFailedColumn - 1. They are checked before either is stored, so a
  // bad pair changes nothing.
  constexpr int16_t kMaxRetries = RetransmitCounters::kFailedColumn - 1;
  if (immediateRetries < 0 || immediateRetries > kMaxRetries || downloadRetries < 0 ||
      downloadRetries > kMaxRetries) {
    return Failed(std::string(text::kBadRetries));
  }
  options_.immediateRetries = immediateRetries;
  options_.downloadRetries = downloadRetries;
  return true;
}

bool RcxLink::TowerAlive() {
  // Asking about the tower may open the device as a side effect.
  return EnsureOpen() && transport_->TowerAlive();
}

bool RcxLink::TowerAndCableConnected() {
  return EnsureOpen() && transport_->TowerAlive();
}

// ---- Operations ------------------------------------------------------------------------------

bool RcxLink::Immediate(const Instruction& instruction) {
  // An instruction the encoder could not build carries its own error, which is reported before
  // anything is sent.
  if (!instruction.ok()) return Failed(instruction.error);
  const protocol::Opcode* row = protocol::FindOpcode(instruction.code[0], kind_);
  // An opcode unknown for this kind, or one the table does not mark kDirect, is reported as
  // belonging in a body.
  if (row == nullptr || (row->use & protocol::kDirect) == 0) {
    return Failed(std::string(text::kOnlyInBody));
  }
  const auto reply = Exchange(instruction.bytes(), Traffic::kImmediate);
  if (!reply) return false;
  // Requests answered with a status byte: 0 is success.
  if (!reply->empty() && (*reply)[0] != 0) return Failed(std::string(text::kBrickRefused));
  return true;
}

// Every operation that is an instruction goes this one way: into the body while one is
// open, else out as a request (the opcode table says which may stand where).
bool RcxLink::Operation(const Instruction& instruction) {
  if (inBody_) {
    // While a body is open nothing is sent. The assembler checks and stores the instruction, and
    // an empty string means it was accepted.
    const std::string error = assembler_.Add(instruction);
    // Failed returns false, so this is true exactly when the assembler gave no error.
    return error.empty() || Failed(error);
  }
  return Immediate(instruction);
}

// A structure operation only exists in a body.
bool RcxLink::Structure(const std::function<std::string(Assembler&)>& assemble) {
  if (!inBody_) return Failed(std::string(text::kOnlyInBody));
  const std::string error = assemble(assembler_);
  return error.empty() || Failed(error);
}

bool RcxLink::SetVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.SetVar(v, s, n));
}
bool RcxLink::SumVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.SumVar(v, s, n));
}
bool RcxLink::SubVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.SubVar(v, s, n));
}
bool RcxLink::MulVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.MulVar(v, s, n));
}
bool RcxLink::DivVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.DivVar(v, s, n));
}
bool RcxLink::SgnVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.SgnVar(v, s, n));
}
bool RcxLink::AbsVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.AbsVar(v, s, n));
}
bool RcxLink::AndVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.AndVar(v, s, n));
}
bool RcxLink::OrVar(int16_t v, int16_t s, int16_t n) {
  return Operation(encoder_.OrVar(v, s, n));
}
bool RcxLink::StartTask(int16_t n) {
  return Operation(encoder_.StartTask(n));
}
bool RcxLink::StopTask(int16_t n) {
  return Operation(encoder_.StopTask(n));
}
bool RcxLink::StopAllTasks() {
  return Operation(encoder_.StopAllTasks());
}
bool RcxLink::DeleteTask(int16_t n) {
  return Operation(encoder_.DeleteTask(n));
}
bool RcxLink::DeleteAllTasks() {
  return Operation(encoder_.DeleteAllTasks());
}
bool RcxLink::DeleteSub(int16_t n) {
  return Operation(encoder_.DeleteSub(n));
}
bool RcxLink::DeleteAllSubs() {
  return Operation(encoder_.DeleteAllSubs());
}
bool RcxLink::SelectPrgm(int16_t n) {
  const bool ok = Operation(encoder_.SelectPrgm(n));
  // The program is remembered only when the request went to the brick, not when it was only added
  // to a body.
  if (ok && !inBody_) selectedProgram_ = n;
  return ok;
}
bool RcxLink::GoSub(int16_t n) {
  return Operation(encoder_.GoSub(n));
}
bool RcxLink::Wait(int16_t s, int16_t n) {
  return Operation(encoder_.Wait(s, n));
}
bool RcxLink::On(std::string_view motors) {
  return Operation(encoder_.On(motors));
}
bool RcxLink::Off(std::string_view motors) {
  return Operation(encoder_.Off(motors));
}
bool RcxLink::Float(std::string_view motors) {
  return Operation(encoder_.Float(motors));
}
bool RcxLink::SetFwd(std::string_view motors) {
  return Operation(encoder_.SetFwd(motors));
}
bool RcxLink::SetRwd(std::string_view motors) {
  return Operation(encoder_.SetRwd(motors));
}
bool RcxLink::AlterDir(std::string_view motors) {
  return Operation(encoder_.AlterDir(motors));
}
bool RcxLink::SetPower(std::string_view motors, int16_t s, int16_t n) {
  return Operation(encoder_.SetPower(motors, s, n));
}
bool RcxLink::Drive(int16_t n0, int16_t n1) {
  return Operation(encoder_.Drive(n0, n1));
}
bool RcxLink::OnWait(std::string_view motors, int16_t n, int16_t time) {
  return Operation(encoder_.OnWait(motors, n, time));
}
bool RcxLink::OnWaitDifferent(std::string_view motors, int16_t n0, int16_t n1, int16_t n2,
                              int16_t time) {
  return Operation(encoder_.OnWaitDifferent(motors, n0, n1, n2, time));
}
bool RcxLink::ClearTachoCounter(std::string_view motors) {
  return Operation(encoder_.ClearTachoCounter(motors));
}
bool RcxLink::SetSensorType(int16_t sensor, int16_t type) {
  return Operation(encoder_.SetSensorType(sensor, type));
}
bool RcxLink::SetSensorMode(int16_t sensor, int16_t mode, int16_t slope) {
  return Operation(encoder_.SetSensorMode(sensor, mode, slope));
}
bool RcxLink::ClearSensorValue(int16_t sensor) {
  return Operation(encoder_.ClearSensorValue(sensor));
}
bool RcxLink::ClearTimer(int16_t timer) {
  return Operation(encoder_.ClearTimer(timer));
}
bool RcxLink::PlayTone(int16_t frequency, int16_t time) {
  return Operation(encoder_.PlayTone(frequency, time));
}
bool RcxLink::PlaySystemSound(int16_t sound) {
  return Operation(encoder_.PlaySystemSound(sound));
}
bool RcxLink::SelectDisplay(int16_t s, int16_t n) {
  return Operation(encoder_.SelectDisplay(s, n));
}
bool RcxLink::SetWatch(int16_t hours, int16_t minutes) {
  return Operation(encoder_.SetWatch(hours, minutes));
}
bool RcxLink::PBTxPower(int16_t n) {
  return Operation(encoder_.PBTxPower(n));
}
bool RcxLink::PBTurnOff() {
  return Operation(encoder_.PBTurnOff());
}
bool RcxLink::SetPowerDownTime(int16_t minutes) {
  return Operation(encoder_.SetPowerDownTime(minutes));
}
bool RcxLink::SetDataLog(int16_t size) {
  return Operation(encoder_.SetDataLog(size));
}
bool RcxLink::DatalogNext(int16_t s, int16_t n) {
  return Operation(encoder_.DatalogNext(s, n));
}

bool RcxLink::If(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                 int16_t number2) {
  return Structure([&](Assembler& a) { return a.If(source1, number1, relOp, source2, number2); });
}
bool RcxLink::While(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                    int16_t number2) {
  return Structure(
      [&](Assembler& a) { return a.While(source1, number1, relOp, source2, number2); });
}
bool RcxLink::Else() {
  return Structure([](Assembler& a) { return a.Else(); });
}
bool RcxLink::EndIf() {
  return Structure([](Assembler& a) { return a.EndIf(); });
}
bool RcxLink::EndWhile() {
  return Structure([](Assembler& a) { return a.EndWhile(); });
}
bool RcxLink::Loop(int16_t source, int16_t number) {
  return Structure([&](Assembler& a) { return a.Loop(source, number); });
}
bool RcxLink::EndLoop() {
  return Structure([](Assembler& a) { return a.EndLoop(); });
}

// Outside a body the brick has no request that broadcasts a message, but the PC's own
// message request sets the message of every brick in range, which is what the command means.
bool RcxLink::SendPBMessage(int16_t source, int16_t number) {
  if (inBody_) return Operation(encoder_.SendPBMessage(source, number));
  int16_t value = number;
  // A variable is polled first, because the PC message carries a plain value: source variable with
  // number 5 sends the current value of variable 5.
  if (source == protocol::source::kVariable) {
    const auto polled = Poll(source, number);
    if (!polled) return false;
    value = *polled;
  } else if (source != protocol::source::kConstant) {
    // Only a constant or a variable can become a value here; any other source is refused as
    // body-only.
    return Failed(std::string(text::kOnlyInBody));
  }
  const Instruction message = encoder_.PcMessage(value);
  if (!message.ok()) return Failed(message.error);
  return Exchange(message.bytes(), Traffic::kImmediate).has_value();
}

bool RcxLink::ClearPBMessage() {
  if (inBody_) return Operation(encoder_.ClearPBMessage());
  // Outside a body, clearing sends the PC message with the value 0.
  const Instruction message = encoder_.PcMessage(0);
  if (!message.ok()) return Failed(message.error);
  return Exchange(message.bytes(), Traffic::kImmediate).has_value();
}

// ---- Bodies ----------------------------------------------------------------------------------

bool RcxLink::Begin(Assembler::BodyKind kind, int16_t number) {
  // Only assembles; nothing reaches the brick until the matching End.
  assembler_.Begin(kind, number);
  inBody_ = true;
  return true;
}

bool RcxLink::BeginOfTask(int16_t number) {
  return Begin(Assembler::BodyKind::kTask, number);
}
bool RcxLink::BeginOfSub(int16_t number) {
  return Begin(Assembler::BodyKind::kSub, number);
}
bool RcxLink::EndOfTask() {
  return End(Assembler::BodyKind::kTask, true);
}
bool RcxLink::EndOfTaskNoDownload() {
  return End(Assembler::BodyKind::kTask, false);
}
bool RcxLink::EndOfSub() {
  return End(Assembler::BodyKind::kSub, true);
}
bool RcxLink::EndOfSubNoDownload() {
  return End(Assembler::BodyKind::kSub, false);
}

bool RcxLink::End(Assembler::BodyKind kind, bool download) {
  // End must match the open body's kind: EndOfSub while a task is open fails and leaves the task
  // open.
  if (!inBody_ || assembler_.kind() != kind) return Failed(std::string(text::kNoBodyToEnd));
  // The body counts as closed even when Finish then reports an error.
  inBody_ = false;
  const Assembler::Result body = assembler_.Finish();
  if (!body.ok()) return Failed(body.error);
  // Stored before any download, so TakeAssembledBodies returns the body whether or not the
  // download succeeds.
  assembled_.push_back({kind, assembler_.number(), body.code, body.lines});
  if (!download) return true;
  return DownloadBody(kind, assembler_.number(), body.code);
}

namespace {

// The index of a Transfer Data request (nullopt for any other request).
std::optional<uint16_t> BlockIndex(std::span<const uint8_t> request) {
  // Compared by base opcode; a request shorter than three bytes has no index.
  if (protocol::BaseOpcode(request[0]) != protocol::op::kTransfer || request.size() < 3) {
    return std::nullopt;
  }
  return protocol::Le16(request, 1);
}

}  // namespace

bool RcxLink::DownloadBody(Assembler::BodyKind kind, int16_t number,
                           std::span<const uint8_t> code) {
  // The whole request sequence is built before anything is sent, so a bad argument fails with
  // nothing downloaded.
  const protocol::Requests sequence =
      protocol::ProgramDownload(encoder_, kind, number, code, options_.programChunk);
  if (!sequence.ok()) return Failed(sequence.error);
  const auto total = static_cast<int64_t>(code.size());
  int64_t done = 0;
  bool begun = false;
  bool confirm = false;
  // A body that broke off half-way would run as whatever the brick holds after its last good
  // block: remove it (if the brick still listens), so no partial program is left to start.
  const auto abandon = [&](std::string reason) {
    // begun turns true only after a request was accepted, so a refused first request deletes
    // nothing.
    if (begun) {
      const Instruction remove = kind == Assembler::BodyKind::kTask ? encoder_.DeleteTask(number)
                                                                    : encoder_.DeleteSub(number);
      // The delete's own outcome is ignored; the reason passed in is the one recorded.
      if (remove.ok()) Exchange(remove.bytes(), Traffic::kDownload);
    }
    return Failed(std::move(reason));
  };
  for (const auto& request : sequence.requests) {
    const auto reply = Exchange(request, Traffic::kDownload, 0, Patience::kDownload);
    // Keeps a reason Exchange already recorded, if any.
    if (!reply) return abandon(lastError_.empty() ? std::string(text::kNoAnswer) : lastError_);
    // An empty reply counts as status 0xFF, a refusal, unless the resend case below applies.
    const uint8_t status = reply->empty() ? 0xFF : (*reply)[0];
    const std::optional<uint16_t> block = BlockIndex(request);
    // The last block (index 0) ends the download on the brick and cannot be sent twice: when
    // its reply was lost, the brick answers the resend with "no download under way" although
    // it has the whole body. The memory map then has the last word.
    const bool lastBlockResent = block == 0 && lastAttempts_ > 1;
    // Once set it stays set, and the memory map check after the loop decides.
    confirm = confirm || (status == protocol::status::kNoDownload && lastBlockResent);
    if (status != 0 && !confirm) {
      // No-memory is reported as such only for a request that is not a block; the same status on a
      // block shows as a plain refusal with its number.
      if (!block && status == protocol::status::kNoMemory)
        return abandon(std::string(text::kNoMemory));
      return abandon(std::string(text::kBrickRefused) + std::string(text::kStatusPrefix) +
                     std::to_string(status) + ")");
    }
    begun = true;
    if (const size_t data = protocol::TransferDataLength(request); data > 0) {
      done += static_cast<int64_t>(data);
      if (screen_ != nullptr) screen_->SetProgress(done, total);
    }
  }
  // Only a download that relied on the resend case is checked against the memory map.
  if (confirm && !BodyHeld(kind, number, code.size())) {
    // BodyHeld may have recorded its own reason from a failed exchange.
    const std::string why = lastError_.empty() ? std::string(text::kBodyNotConfirmed) : lastError_;
    return abandon(why);
  }
  return true;
}

bool RcxLink::BodyHeld(Assembler::BodyKind kind, int16_t number, size_t size) {
  // Part of the download: as patient as its blocks.
  int slot = 0;
  // Only the RCX polls its program slot; for other kinds slot stays 0.
  if (kind_ == BrickKind::kRcx) {
    const Instruction poll = encoder_.Poll(protocol::source::kProgramSlot, 0);
    const auto current = Exchange(poll.bytes(), Traffic::kDownload, 0, Patience::kDownload);
    const auto value = current ? protocol::DecodeValue(*current) : std::nullopt;
    if (!value) return false;
    slot = *value;
  }
  const auto reply =
      Exchange(encoder_.MemMap().bytes(), Traffic::kDownload, 0, Patience::kDownload);
  if (!reply) return false;
  const auto map = protocol::DecodeMemMap(*reply, kind_);
  if (!map) return false;
  // The map after its leading 1: body start addresses, then the end of the code.
  const bool rcx = kind_ == BrickKind::kRcx;
  // The three layout values differ by kind. For other kinds, entries 8 and 9 lie between the body
  // starts and the code end and are never read.
  const size_t subs = rcx ? 40 : 4;
  const size_t bodies = rcx ? 90 : 8;
  const size_t codeEnd = rcx ? 90 : 10;
  // On an RCX in slot 2, sub 3 is at 8*2+3 = 19 and task 3 at 40+10*2+3 = 63. On other kinds, sub
  // 3 is at 3 and task 3 at 4+3 = 7.
  const size_t at =
      kind == Assembler::BodyKind::kSub
          ? (rcx ? 8 * static_cast<size_t>(slot) : 0) + static_cast<size_t>(number)
          : subs + (rcx ? 10 * static_cast<size_t>(slot) : 0) + static_cast<size_t>(number);
  // Rejects an index past the body starts, and a map too short to hold entry codeEnd+1.
  if (at >= bodies || codeEnd + 1 >= map->size()) return false;
  // Entry k of the layout is map entry k+1, skipping the leading one.
  const auto address = [&](size_t k) { return static_cast<int>((*map)[k + 1]); };
  const int start = address(at);
  // A 20-byte body starting at 500 must end at 520, where either the code ends or another body
  // starts.
  const int end = start + static_cast<int>(size);
  // Code is stored without gaps: the body's end is where another body or the code ends, and
  // no other body starts inside it.
  bool endFound = address(codeEnd) == end;
  for (size_t k = 0; k < bodies; ++k) {
    if (k == at) continue;
    // Another start strictly between start and end means some other body lies inside this one's
    // range.
    if (address(k) > start && address(k) < end) return false;
    endFound = endFound || address(k) == end;
  }
  return endFound;
}

std::vector<RcxLink::SentBody> RcxLink::TakeAssembledBodies() {
  // Hands the list over and leaves it empty, so each body is returned once.
  return std::exchange(assembled_, {});
}

}  // namespace tolle::link
