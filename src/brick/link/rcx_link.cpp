#include "brick/link/rcx_link.h"

#include <algorithm>
#include <utility>

#include "brick/link/link_messages.h"
#include "brick/protocol/download.h"
#include "brick/protocol/firmware.h"
#include "brick/protocol/replies.h"

namespace tolle::link {

using protocol::BrickKind;
using protocol::FrameDecoder;

// ---- Statistics ------------------------------------------------------------------------------

void RetransmitCounters::Count(Traffic traffic, int column) {
  const auto row = static_cast<size_t>(traffic);
  const auto col = static_cast<size_t>(column);
  ++shortTerm_[row][col];
  ++longTerm_[row][col];
}

void RetransmitCounters::Answered(Traffic traffic, int retries) {
  Count(traffic, std::clamp(retries, 0, kFailedColumn - 1));
}

void RetransmitCounters::Failed(Traffic traffic) {
  Count(traffic, kFailedColumn);
}

RetransmitStats RetransmitCounters::TakeShortTerm() {
  return std::exchange(shortTerm_, RetransmitStats{});
}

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
  quietGapOn_ = options_.quietGapFromStart;
}

RcxLink::RcxLink(ScreenPort* screen, Transport& transport, LinkOptions options)
    : RcxLink(screen, PortDevices(), TransportFactory(), options) {
  borrowed_ = &transport;
}

RcxLink::~RcxLink() = default;

void RcxLink::BrickKind(int32_t kind) {
  const protocol::BrickKind next = BrickKindOf(kind);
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
  const std::string device = devices_ ? devices_(port_) : std::string();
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
  counters_.ResetLongTerm();
  haveReplyEnd_ = false;
  quietGapOn_ = options_.quietGapFromStart;
}

bool RcxLink::EnsureOpen() {
  if (transport_ != nullptr && transport_->IsOpen()) return true;
  return OpenLink();
}

// ---- Exchanges -------------------------------------------------------------------------------

void RcxLink::DoEvents() {
  if (screen_ != nullptr) screen_->DoEvents();
}

uint32_t RcxLink::NowMs() {
  if (screen_ != nullptr) return screen_->TickCount();
  if (transport_ != nullptr) return static_cast<uint32_t>(transport_->NowMicros() / 1000);
  return 0;
}

void RcxLink::QuietGap() {
  if (!haveReplyEnd_ || !quietGapOn_) return;
  const int64_t wait = replyEnd_ + options_.quietGapMicros - transport_->NowMicros();
  if (wait > 0) transport_->Wait(wait);
}

std::optional<std::vector<uint8_t>> RcxLink::AwaitReply(int64_t timeoutMicros) {
  const int64_t deadline = transport_->NowMicros() + timeoutMicros;
  std::vector<uint8_t> chunk;
  bool broken = false;
  while (true) {
    const int64_t left = deadline - transport_->NowMicros();
    if (left <= 0) return std::nullopt;
    chunk.clear();
    if (!transport_->Read(chunk, std::min(left, options_.readSliceMicros))) {
      deviceFailed_ = true;
      lastError_ = transport_->ErrorText();
      return std::nullopt;
    }
    DoEvents();
    if (broken) {
      // Let the rest of a damaged reply pass before the request is sent again: the line is
      // half duplex.
      if (chunk.empty()) return std::nullopt;
      continue;
    }
    frames_.clear();
    decoder_.Feed(chunk, frames_);
    for (auto& frame : frames_) {
      if (frame.ok()) {
        return std::vector<uint8_t>(frame.payload.begin() + 1, frame.payload.end());
      }
      broken = true;
    }
  }
}

std::optional<std::vector<uint8_t>> RcxLink::Exchange(std::span<const uint8_t> payload,
                                                      Traffic traffic, int64_t timeoutMicros) {
  if (payload.empty()) return std::nullopt;
  if (busy_) {
    Failed(std::string(text::kLinkBusy));
    return std::nullopt;
  }
  if (!EnsureOpen()) return std::nullopt;
  busy_ = true;
  deviceFailed_ = false;
  std::vector<uint8_t> request(payload.begin(), payload.end());
  request[0] = toggle_.Next(request[0]);
  const int32_t replyLength = protocol::ReplyLength(request, kind_);
  const std::vector<uint8_t> frame = protocol::EncodeFrame(kind_, request);
  std::optional<std::vector<uint8_t>> reply;

  if (replyLength == protocol::kNoReply) {
    QuietGap();
    if (transport_->Write(frame)) {
      reply.emplace();
      // The brick is busy receiving until the frame has crossed the line.
      replyEnd_ = transport_->NowMicros() + static_cast<int64_t>(frame.size()) * kMicrosPerByte;
      haveReplyEnd_ = true;
    } else {
      lastError_ = transport_->ErrorText();
    }
    busy_ = false;
    return reply;
  }

  const size_t header = protocol::FrameHeader(kind_).size();
  const size_t replyBytes = header + 2 * (static_cast<size_t>(replyLength) + 2);
  if (timeoutMicros == 0) {
    timeoutMicros = static_cast<int64_t>(frame.size() + replyBytes) * kMicrosPerByte +
                    options_.replyMarginMicros;
  }
  const int retries =
      traffic == Traffic::kDownload ? options_.downloadRetries : options_.immediateRetries;
  // An upload from outside the datalog is answered without data.
  const bool mayBeEmpty = (request[0] & ~protocol::kToggleBit) == protocol::op::kUploadDatalog;
  std::string failure(text::kNoAnswer);
  for (int attempt = 0; attempt <= retries && !reply && !deviceFailed_; ++attempt) {
    QuietGap();
    transport_->Discard();
    if (!transport_->Write(frame)) {
      failure = transport_->ErrorText();
      // A damaged or missing echo is a bad moment on the line, worth another attempt; a
      // device that went away is not.
      if (transport_->IsOpen() && transport_->LastError() == TransportError::kEchoFailed) continue;
      deviceFailed_ = true;
      lastError_ = failure;
      break;
    }
    failure = text::kNoAnswer;
    decoder_.Reset();
    decoder_.ExpectReply(request[0], static_cast<size_t>(replyLength), mayBeEmpty);
    reply = AwaitReply(timeoutMicros);
    replyEnd_ = transport_->NowMicros();
    haveReplyEnd_ = true;
    if (reply) {
      counters_.Answered(traffic, attempt);
    } else if (!deviceFailed_) {
      quietGapOn_ = true;
    }
  }
  if (!reply) {
    counters_.Failed(traffic);
    if (!deviceFailed_) lastError_ = failure;
  }
  busy_ = false;
  return reply;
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
  const auto reply = Exchange(request.bytes(), Traffic::kImmediate);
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

// ---- Value watch -----------------------------------------------------------------------------

void RcxLink::StartValueWatch(int16_t source, int16_t number, int32_t intervalMs) {
  StopValueWatch(source, number);
  Watch watch{source, number, std::max<int32_t>(intervalMs, 1), 0, std::nullopt};
  watch.last = Poll(source, number);
  watch.dueMs = NowMs() + static_cast<uint32_t>(watch.intervalMs);
  watches_.push_back(watch);
}

void RcxLink::StopValueWatch(int16_t source, int16_t number) {
  std::erase_if(watches_, [&](const Watch& w) { return w.source == source && w.number == number; });
}

void RcxLink::Tick() {
  if (busy_) return;
  if (transport_ != nullptr && transport_->IsOpen()) transport_->KeepAlive();
  for (size_t i = 0; i < watches_.size(); ++i) {
    const uint32_t now = NowMs();
    // Unsigned difference: the tick count may wrap.
    if (static_cast<int32_t>(now - watches_[i].dueMs) < 0) continue;
    const int16_t source = watches_[i].source;
    const int16_t number = watches_[i].number;
    const std::optional<int16_t> value = Poll(source, number);
    // The events may have stopped or started watches meanwhile; find ours again.
    auto it = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) {
      return w.source == source && w.number == number;
    });
    if (it == watches_.end()) continue;
    it->dueMs = NowMs() + static_cast<uint32_t>(it->intervalMs);
    if (!value) continue;
    const bool changed = it->last && *it->last != *value;
    it->last = value;
    if (changed && events_ != nullptr) events_->VariableChange(source, number);
  }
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

bool RcxLink::DownloadBody(Assembler::BodyKind kind, int16_t number,
                           std::span<const uint8_t> code) {
  const protocol::Requests sequence =
      protocol::ProgramDownload(encoder_, kind, number, code, options_.programChunk);
  if (!sequence.ok()) return Failed(sequence.error);
  const auto total = static_cast<int64_t>(code.size());
  int64_t done = 0;
  bool begun = false;
  // A body that broke off half-way would run as whatever the brick holds after its last good
  // block: remove it (if the brick still listens), so no partial program is left to start.
  const auto abandon = [&](std::string_view why) {
    const std::string reason = lastError_.empty() ? std::string(why) : lastError_;
    if (begun) {
      const Instruction remove = kind == Assembler::BodyKind::kTask ? encoder_.DeleteTask(number)
                                                                    : encoder_.DeleteSub(number);
      if (remove.ok()) Exchange(remove.bytes(), Traffic::kDownload);
    }
    return Failed(reason);
  };
  for (const auto& request : sequence.requests) {
    lastError_.clear();
    const auto reply = Exchange(request, Traffic::kDownload);
    if (!reply) return abandon(text::kNoAnswer);
    if (reply->empty() || (*reply)[0] != 0) return abandon(text::kBrickRefused);
    begun = true;
    if ((request[0] & ~protocol::kToggleBit) == protocol::op::kTransfer && request.size() > 5) {
      done += request.size() - 6;  // index, length and checksum around the data
      if (screen_ != nullptr) screen_->SetProgress(done, total);
    }
  }
  return true;
}

std::vector<RcxLink::SentBody> RcxLink::TakeAssembledBodies() {
  return std::exchange(assembled_, {});
}

// ---- Firmware --------------------------------------------------------------------------------

// Sends the image and the unlock that makes the ROM check and start it; answers the
// DownloadDone code, or -1 when nothing was sent (the file could not be used). A later
// UnlockFirmware is answered by the running firmware with the same text.
int16_t RcxLink::TransferFirmware(const std::string& fileName) {
  namespace code = download_code;
  const protocol::FirmwareRead read = protocol::ReadFirmwareFile(fileName);
  if (!read.ok()) {
    Failed(read.error);
    return -1;
  }
  protocol::Requests sequence =
      protocol::FirmwareDownload(encoder_, read.image, options_.firmwareBlock);
  if (!sequence.ok()) {
    Failed(sequence.error);
    return -1;
  }
  const auto& requests = sequence.requests;
  if (!Exchange(encoder_.Ping().bytes(), Traffic::kDownload)) return code::kNoReply;
  int64_t total = 0;
  for (const auto& request : requests) {
    if (request[0] == protocol::op::kTransfer) total += static_cast<int64_t>(request.size()) - 6;
  }
  int64_t done = 0;
  for (const auto& request : requests) {
    const uint8_t op = request[0];
    // The ROM checks the whole image before it answers the unlock.
    const int64_t timeout = op == protocol::op::kUnlock ? options_.unlockTimeoutMicros : 0;
    const auto reply = Exchange(request, Traffic::kDownload, timeout);
    if (!reply) {
      Failed(std::string(text::kNoAnswer));
      return code::kNoReply;
    }
    const uint8_t status = reply->empty() || op == protocol::op::kUnlock ? 0 : (*reply)[0];
    if (status != 0) {
      Failed(std::string(text::kBrickRefused));
      if (op == protocol::op::kStartFirmware) return code::kStartRefused;
      return status <= 9 ? status : code::kNoReply;
    }
    if (op == protocol::op::kTransfer) {
      done += static_cast<int64_t>(request.size()) - 6;
      if (screen_ != nullptr) screen_->SetProgress(done, total);
    }
  }
  return code::kOk;
}

bool RcxLink::DownloadFirmware(const std::string& fileName) {
  if (kind_ != BrickKind::kRcx) return Failed(std::string(text::kRcxOnly));
  if (inBody_ || busy_) return Failed(std::string(text::kLinkBusy));
  const int16_t result = TransferFirmware(fileName);
  if (result < 0) return false;  // nothing was sent
  if (events_ != nullptr) events_->DownloadDone(result, 0);
  return result == download_code::kOk;
}

std::string RcxLink::UnlockFirmware(std::string_view /*phrase*/) {
  // The RCX checks its own key whatever the station's phrase says; a CyberMaster gets its
  // unlock text.
  const auto reply =
      Exchange(encoder_.UnlockFirmware(), Traffic::kImmediate, options_.unlockTimeoutMicros);
  if (!reply) return {};
  if (kind_ == BrickKind::kCyberMaster) cyberMasterUnlocked_ = true;
  return protocol::DecodeText(*reply);
}

}  // namespace tolle::link
