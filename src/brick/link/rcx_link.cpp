#include "brick/link/rcx_link.h"

#include <algorithm>
#include <utility>

#include "brick/link/link_messages.h"
#include "brick/link/sim_transport.h"
#include "brick/link/usb_tower_transport.h"
#include "brick/protocol/download.h"
#include "brick/protocol/replies.h"

namespace tolle::link {

using protocol::BrickKind;
using protocol::FrameDecoder;

// ---- Transports ------------------------------------------------------------------------------

TransportFactory StandardTransports() {
  return [](const std::string& device, BrickKind kind) -> std::unique_ptr<Transport> {
    switch (KindOfDevice(device)) {
      case DeviceKind::kSimulated: {
        sim::SimOptions options;
        options.kind = kind;
        return std::make_unique<SimTransport>(options, SimTransport::Mode::kRealTime);
      }
      case DeviceKind::kUsbTower:
        return std::make_unique<UsbTowerTransport>(device);
      case DeviceKind::kSerialTower:
        return nullptr;
    }
    return nullptr;
  };
}

// ---- Set-up ----------------------------------------------------------------------------------

RcxLink::RcxLink(ScreenPort* screen, PortMap ports, TransportFactory factory, LinkOptions options)
    : screen_(screen),
      ports_(std::move(ports)),
      factory_(std::move(factory)),
      options_(options),
      decoder_(BrickKind::kRcx, FrameDecoder::Direction::kReplies),
      encoder_(BrickKind::kRcx),
      assembler_(BrickKind::kRcx) {
  quietGapOn_ = options_.quietGapFromStart;
}

RcxLink::RcxLink(ScreenPort* screen, Transport& transport, LinkOptions options)
    : RcxLink(screen, PortMap(), TransportFactory(), options) {
  borrowed_ = &transport;
}

RcxLink::~RcxLink() = default;

void RcxLink::BrickKind(int32_t kind) {
  const protocol::BrickKind next = kind == 0 ? BrickKind::kCyberMaster : BrickKind::kRcx;
  if (next == kind_) return;
  kind_ = next;
  decoder_ = FrameDecoder(kind_, FrameDecoder::Direction::kReplies);
  encoder_ = Encoder(kind_);
  assembler_ = Assembler(kind_);
  inBody_ = false;
  cyberMasterUnlocked_ = false;
}

bool RcxLink::Failed(std::string text) {
  lastError_ = std::move(text);
  return false;
}

bool RcxLink::OpenLink() {
  if (busy_) return Failed(std::string(text::kLinkBusy));
  if (borrowed_ != nullptr) {
    if (!borrowed_->IsOpen()) {
      if (!borrowed_->Open()) return Failed(borrowed_->ErrorText());
      StartSession();
    }
    transport_ = borrowed_;
    return true;
  }
  const std::string device = ports_.Device(port_);
  if (owned_ && device == openDevice_ && kind_ == openKind_) {
    if (owned_->IsOpen()) return true;
  } else {
    transport_ = nullptr;
    owned_.reset();
    if (device.empty()) return Failed(std::string(text::kNoSuchPort));
    if (factory_) owned_ = factory_(device, kind_);
    if (!owned_) return Failed(std::string(text::kNoTransport) + device);
    openDevice_ = device;
    openKind_ = kind_;
    cyberMasterUnlocked_ = false;
  }
  transport_ = nullptr;
  if (!owned_->Open()) return Failed(owned_->ErrorText());
  transport_ = owned_.get();
  StartSession();
  return true;
}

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
  if (kind_ == BrickKind::kCyberMaster && !cyberMasterUnlocked_) {
    // A CyberMaster takes commands only after its unlock text.
    cyberMasterUnlocked_ =
        Exchange(encoder_.UnlockFirmware(), Traffic::kImmediate, options_.unlockTimeoutMicros)
            .has_value();
  }
  return true;
}

std::optional<int16_t> RcxLink::Poll(int16_t source, int16_t number) {
  const Instruction request = encoder_.Poll(source, number);
  if (!request.ok()) {
    Failed(request.error);
    return std::nullopt;
  }
  const auto reply = Exchange(request.bytes(), Traffic::kImmediate);
  if (!reply) return std::nullopt;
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
  return EnsureOpen() && transport_->TowerAlive();
}

bool RcxLink::TowerAndCableConnected() {
  return EnsureOpen() && transport_->TowerAlive();
}

// ---- Operations ------------------------------------------------------------------------------

bool RcxLink::Immediate(const Instruction& instruction) {
  if (!instruction.ok()) return Failed(instruction.error);
  const protocol::Opcode* row = protocol::FindOpcode(instruction.code[0], kind_);
  if (row == nullptr || (row->use & protocol::kDirect) == 0) {
    return Failed(std::string(text::kOnlyInBody));
  }
  const auto reply = Exchange(instruction.bytes(), Traffic::kImmediate);
  if (!reply) return false;
  // Requests answered with a status byte: 0 is success.
  if (!reply->empty() && (*reply)[0] != 0) return Failed(std::string(text::kBrickRefused));
  return true;
}

bool RcxLink::Straight(const std::function<std::string(Assembler&)>& assemble,
                       const std::function<Instruction(const Encoder&)>& encode) {
  if (inBody_) {
    const std::string error = assemble(assembler_);
    return error.empty() || Failed(error);
  }
  return Immediate(encode(encoder_));
}

bool RcxLink::BodyOnly(const std::function<std::string(Assembler&)>& assemble) {
  if (!inBody_) return Failed(std::string(text::kOnlyInBody));
  const std::string error = assemble(assembler_);
  return error.empty() || Failed(error);
}

#define TOLLE_VAR_OP(Name)                                                            \
  bool RcxLink::Name(int16_t varNo, int16_t source, int16_t number) {                 \
    return Straight([&](Assembler& a) { return a.Name(varNo, source, number); },      \
                    [&](const Encoder& e) { return e.Name(varNo, source, number); }); \
  }
TOLLE_VAR_OP(SetVar)
TOLLE_VAR_OP(SumVar)
TOLLE_VAR_OP(SubVar)
TOLLE_VAR_OP(MulVar)
TOLLE_VAR_OP(DivVar)
TOLLE_VAR_OP(SgnVar)
TOLLE_VAR_OP(AbsVar)
TOLLE_VAR_OP(AndVar)
TOLLE_VAR_OP(OrVar)
#undef TOLLE_VAR_OP

#define TOLLE_ONE_ARG_OP(Name, Type)                                  \
  bool RcxLink::Name(Type value) {                                    \
    return Straight([&](Assembler& a) { return a.Name(value); },      \
                    [&](const Encoder& e) { return e.Name(value); }); \
  }
TOLLE_ONE_ARG_OP(StartTask, int16_t)
TOLLE_ONE_ARG_OP(StopTask, int16_t)
TOLLE_ONE_ARG_OP(DeleteTask, int16_t)
TOLLE_ONE_ARG_OP(DeleteSub, int16_t)
TOLLE_ONE_ARG_OP(On, std::string_view)
TOLLE_ONE_ARG_OP(Off, std::string_view)
TOLLE_ONE_ARG_OP(Float, std::string_view)
TOLLE_ONE_ARG_OP(SetFwd, std::string_view)
TOLLE_ONE_ARG_OP(SetRwd, std::string_view)
TOLLE_ONE_ARG_OP(AlterDir, std::string_view)
TOLLE_ONE_ARG_OP(ClearTachoCounter, std::string_view)
TOLLE_ONE_ARG_OP(ClearSensorValue, int16_t)
TOLLE_ONE_ARG_OP(ClearTimer, int16_t)
TOLLE_ONE_ARG_OP(PlaySystemSound, int16_t)
TOLLE_ONE_ARG_OP(PBTxPower, int16_t)
TOLLE_ONE_ARG_OP(SetDataLog, int16_t)
TOLLE_ONE_ARG_OP(SetPowerDownTime, int16_t)
#undef TOLLE_ONE_ARG_OP

#define TOLLE_NO_ARG_OP(Name)                                    \
  bool RcxLink::Name() {                                         \
    return Straight([&](Assembler& a) { return a.Name(); },      \
                    [&](const Encoder& e) { return e.Name(); }); \
  }
TOLLE_NO_ARG_OP(StopAllTasks)
TOLLE_NO_ARG_OP(DeleteAllTasks)
TOLLE_NO_ARG_OP(DeleteAllSubs)
TOLLE_NO_ARG_OP(PBTurnOff)
#undef TOLLE_NO_ARG_OP

#define TOLLE_TWO_ARG_OP(Name)                                                \
  bool RcxLink::Name(int16_t first, int16_t second) {                         \
    return Straight([&](Assembler& a) { return a.Name(first, second); },      \
                    [&](const Encoder& e) { return e.Name(first, second); }); \
  }
TOLLE_TWO_ARG_OP(Drive)
TOLLE_TWO_ARG_OP(SetSensorType)
TOLLE_TWO_ARG_OP(PlayTone)
TOLLE_TWO_ARG_OP(SelectDisplay)
TOLLE_TWO_ARG_OP(SetWatch)
TOLLE_TWO_ARG_OP(DatalogNext)
#undef TOLLE_TWO_ARG_OP

bool RcxLink::SelectPrgm(int16_t number) {
  const bool ok = Straight([&](Assembler& a) { return a.SelectPrgm(number); },
                           [&](const Encoder& e) { return e.SelectPrgm(number); });
  if (ok && !inBody_) selectedProgram_ = number;
  return ok;
}

bool RcxLink::SetPower(std::string_view motorList, int16_t source, int16_t number) {
  return Straight([&](Assembler& a) { return a.SetPower(motorList, source, number); },
                  [&](const Encoder& e) { return e.SetPower(motorList, source, number); });
}

bool RcxLink::SetSensorMode(int16_t number, int16_t mode, int16_t slope) {
  return Straight([&](Assembler& a) { return a.SetSensorMode(number, mode, slope); },
                  [&](const Encoder& e) { return e.SetSensorMode(number, mode, slope); });
}

bool RcxLink::OnWait(std::string_view motorList, int16_t number, int16_t time) {
  return BodyOnly([&](Assembler& a) { return a.OnWait(motorList, number, time); });
}

bool RcxLink::OnWaitDifferent(std::string_view motorList, int16_t number0, int16_t number1,
                              int16_t number2, int16_t time) {
  return BodyOnly(
      [&](Assembler& a) { return a.OnWaitDifferent(motorList, number0, number1, number2, time); });
}

bool RcxLink::GoSub(int16_t number) {
  return BodyOnly([&](Assembler& a) { return a.GoSub(number); });
}

bool RcxLink::Wait(int16_t source, int16_t number) {
  return BodyOnly([&](Assembler& a) { return a.Wait(source, number); });
}

bool RcxLink::If(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                 int16_t number2) {
  return BodyOnly([&](Assembler& a) { return a.If(source1, number1, relOp, source2, number2); });
}

bool RcxLink::While(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                    int16_t number2) {
  return BodyOnly([&](Assembler& a) { return a.While(source1, number1, relOp, source2, number2); });
}

bool RcxLink::Else() {
  return BodyOnly([](Assembler& a) { return a.Else(); });
}
bool RcxLink::EndIf() {
  return BodyOnly([](Assembler& a) { return a.EndIf(); });
}
bool RcxLink::EndWhile() {
  return BodyOnly([](Assembler& a) { return a.EndWhile(); });
}
bool RcxLink::Loop(int16_t source, int16_t number) {
  return BodyOnly([&](Assembler& a) { return a.Loop(source, number); });
}
bool RcxLink::EndLoop() {
  return BodyOnly([](Assembler& a) { return a.EndLoop(); });
}

// Outside a body the brick has no request that broadcasts a message, but the PC's own
// message request sets the message of every brick in range, which is what the command means.
bool RcxLink::SendPBMessage(int16_t source, int16_t number) {
  if (inBody_) {
    const std::string error = assembler_.SendPBMessage(source, number);
    return error.empty() || Failed(error);
  }
  int16_t value = number;
  if (source == protocol::source::kVariable) {
    const auto polled = Poll(source, number);
    if (!polled) return false;
    value = *polled;
  } else if (source != protocol::source::kConstant) {
    return Failed(std::string(text::kOnlyInBody));
  }
  const Instruction message = encoder_.PcMessage(value);
  if (!message.ok()) return Failed(message.error);
  return Exchange(message.bytes(), Traffic::kImmediate).has_value();
}

bool RcxLink::ClearPBMessage() {
  if (inBody_) {
    const std::string error = assembler_.ClearPBMessage();
    return error.empty() || Failed(error);
  }
  const Instruction message = encoder_.PcMessage(0);
  if (!message.ok()) return Failed(message.error);
  return Exchange(message.bytes(), Traffic::kImmediate).has_value();
}

// ---- Bodies ----------------------------------------------------------------------------------

bool RcxLink::Begin(Assembler::BodyKind kind, int16_t number) {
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
  if (!inBody_ || assembler_.kind() != kind) return Failed(std::string(text::kNoBodyToEnd));
  inBody_ = false;
  const Assembler::Result body = assembler_.Finish();
  if (!body.ok()) return Failed(body.error);
  assembled_.push_back({kind, assembler_.number(), body.code});
  if (!download) return true;
  return DownloadBody(kind, assembler_.number(), body.code);
}

namespace {

// The index of a Transfer Data request (nullopt for any other request).
std::optional<uint16_t> BlockIndex(std::span<const uint8_t> request) {
  if ((request[0] & ~protocol::kToggleBit) != protocol::op::kTransfer || request.size() < 3) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(request[1] | request[2] << 8);
}

// Status bytes of the brick's answers to a download.
constexpr uint8_t kBeginNoMemory = 1;
constexpr uint8_t kTransferNoDownload = 6;

}  // namespace

bool RcxLink::DownloadBody(Assembler::BodyKind kind, int16_t number,
                           std::span<const uint8_t> code) {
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
    if (begun) {
      const Instruction remove = kind == Assembler::BodyKind::kTask ? encoder_.DeleteTask(number)
                                                                    : encoder_.DeleteSub(number);
      if (remove.ok()) Exchange(remove.bytes(), Traffic::kDownload);
    }
    return Failed(std::move(reason));
  };
  for (const auto& request : sequence.requests) {
    const auto reply = Exchange(request, Traffic::kDownload, 0, Patience::kDownload);
    if (!reply) return abandon(lastError_.empty() ? std::string(text::kNoAnswer) : lastError_);
    const uint8_t status = reply->empty() ? 0xFF : (*reply)[0];
    const std::optional<uint16_t> block = BlockIndex(request);
    // The last block (index 0) ends the download on the brick and cannot be sent twice: when
    // its reply was lost, the brick answers the resend with "no download under way" although
    // it has the whole body. The memory map then has the last word.
    const bool lastBlockResent = block == 0 && lastAttempts_ > 1;
    confirm = confirm || (status == kTransferNoDownload && lastBlockResent);
    if (status != 0 && !confirm) {
      if (!block && status == kBeginNoMemory) return abandon(std::string(text::kNoMemory));
      return abandon(std::string(text::kBrickRefused) + std::string(text::kStatusPrefix) +
                     std::to_string(status) + ")");
    }
    begun = true;
    if (block && request.size() > 5) {
      done += static_cast<int64_t>(request.size()) - 6;  // index, length and checksum around it
      if (screen_ != nullptr) screen_->SetProgress(done, total);
    }
  }
  if (confirm && !BodyHeld(kind, number, code.size())) {
    const std::string why = lastError_.empty() ? std::string(text::kBodyNotConfirmed) : lastError_;
    return abandon(why);
  }
  return true;
}

bool RcxLink::BodyHeld(Assembler::BodyKind kind, int16_t number, size_t size) {
  // Part of the download: as patient as its blocks.
  int slot = 0;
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
  const size_t subs = rcx ? 40 : 4;
  const size_t bodies = rcx ? 90 : 8;
  const size_t codeEnd = rcx ? 90 : 10;
  const size_t at =
      kind == Assembler::BodyKind::kSub
          ? (rcx ? 8 * static_cast<size_t>(slot) : 0) + static_cast<size_t>(number)
          : subs + (rcx ? 10 * static_cast<size_t>(slot) : 0) + static_cast<size_t>(number);
  if (at >= bodies || codeEnd + 1 >= map->size()) return false;
  const auto address = [&](size_t k) { return static_cast<int>((*map)[k + 1]); };
  const int start = address(at);
  const int end = start + static_cast<int>(size);
  // Code is stored without gaps: the body's end is where another body or the code ends, and
  // no other body starts inside it.
  bool endFound = address(codeEnd) == end;
  for (size_t k = 0; k < bodies; ++k) {
    if (k == at) continue;
    if (address(k) > start && address(k) < end) return false;
    endFound = endFound || address(k) == end;
  }
  return endFound;
}

std::vector<RcxLink::SentBody> RcxLink::TakeAssembledBodies() {
  return std::exchange(assembled_, {});
}

}  // namespace tolle::link
