// RcxLink: the brick-control component over a transport.
//
// Outside a body every operation is one request/reply exchange: the request is framed, sent
// with the alternating bit of repeated commands, and its reply awaited for a bounded time;
// a missing or damaged reply is retried up to the retry count, then the operation fails.
// Between BeginOfTask/BeginOfSub and the matching end, operations are assembled into the
// body instead, and the end operation downloads it (begin, then the body in blocks); the
// NoDownload ends assemble and check the body without sending anything.
//
// While it waits for bytes the link lets pending events run through the screen port, and
// long transfers report their progress there. A call made from inside those events while an
// exchange is in progress fails at once instead of mixing its bytes into the running exchange,
// unless that exchange is a watch poll (see Tick).
//
// The link keeps the retransmission statistics itself (see RetransmitCounters) and watches
// values by polling them when Tick() finds them due; nothing runs on another thread.
//
// The class is written along its seams: set-up, operations and bodies in rcx_link.cpp, the
// request channel in request_channel.cpp, the value watch in value_watch.cpp and the firmware
// transfer in firmware_transfer.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "brick/link/retransmit_counters.h"
#include "brick/link/transport.h"
#include "brick/protocol/assembler.h"
#include "brick/protocol/download.h"
#include "brick/protocol/frame.h"
#include "brick/protocol/instructions.h"
#include "brick/protocol/wire_values.h"
#include "shared/brick_control.h"
#include "shared/screen_port.h"

namespace tolle::link {

// What the link reports on its own, between calls.
class LinkEvents {
 public:
  virtual ~LinkEvents() = default;
  // A firmware transfer has ended: 0 when it succeeded, else a DownloadDoneCode.
  virtual void DownloadDone(int16_t errorCode, int16_t unused) = 0;
  // A watched value changed.
  virtual void VariableChange(int16_t source, int16_t number) = 0;
  // A watch poll has been made: whether the brick answered it. A watch keeps polling a brick
  // that stopped answering; this lets its owner show that meanwhile.
  virtual void WatchPolled(int16_t /*source*/, int16_t /*number*/, bool /*answered*/) {}
};

// The codes DownloadDone reports for a failed firmware transfer. 3, 4 and 6 are the brick's
// own transfer statuses, passed through.
namespace download_code {
inline constexpr int16_t kOk = 0;
inline constexpr int16_t kNoReply = 1;       // the brick stopped answering
inline constexpr int16_t kStartRefused = 2;  // the brick refused to begin the download
inline constexpr int16_t kBlockChecksum = protocol::status::kBlockChecksum;
inline constexpr int16_t kImageChecksum = protocol::status::kImageChecksum;
inline constexpr int16_t kNoDownloadStart = protocol::status::kNoDownload;
}  // namespace download_code

// Names the device behind a port number 1..4; "" when the port has none.
using PortDevices = std::function<std::string(int16_t port)>;
// Makes the transport for a device name; nullptr when it cannot serve it.
using TransportFactory =
    std::function<std::unique_ptr<Transport>(const std::string& device, protocol::BrickKind kind)>;

struct LinkOptions {
  // Bytes per block of a program body; 20 is what real bricks are known to take.
  size_t programChunk = protocol::kDefaultProgramChunk;
  size_t firmwareBlock = protocol::kDefaultFirmwareBlock;
  // Retries after the first attempt (0..10).
  int16_t immediateRetries = 3;
  int16_t downloadRetries = 3;
  // A request of a download under way (begin, blocks, firmware set-up) and a datalog upload
  // are also retried until both this long has passed since their first attempt and they have
  // had this many attempts, so a brick that is out of reach for a moment (a hand in the beam)
  // does not break the transfer off, and a long firmware block gets as many attempts as
  // brickOS's firmdl3 gives it.
  int64_t downloadPatienceMicros = 5'000'000;
  int downloadPatienceAttempts = 10;
  // Time allowed for a reply beyond the time its request and reply take on the line.
  int64_t replyMarginMicros = 250'000;
  // The ROM checks the whole firmware before it answers the unlock.
  int64_t unlockTimeoutMicros = 5'000'000;
  // Quiet time after the brick's reply before the next request. Some ROMs are reported to
  // miss a request that follows their reply too closely; the gap is kept from the first
  // request that went unanswered on until the link is opened again, and from the start when
  // quietGapFromStart is set. A brick that never misses a request pays nothing for it.
  int64_t quietGapMicros = 30'000;
  bool quietGapFromStart = false;
  // The longest a single read waits before events get their turn.
  int64_t readSliceMicros = 20'000;
};

class RcxLink : public BrickControl {
 public:
  // A link that opens the device of its port through the factory, afresh when the port's
  // device or the brick kind has changed since.
  RcxLink(ScreenPort* screen, PortDevices devices, TransportFactory factory,
          LinkOptions options = {});
  // A link over the given transport, whatever the port (tests, benchmarks, tools).
  RcxLink(ScreenPort* screen, Transport& transport, LinkOptions options = {});
  ~RcxLink() override;

  void SetEvents(LinkEvents* events) { events_ = events; }
  const LinkOptions& Options() const { return options_; }
  // The reason of the last failure, as a line for a person ("" when none is known).
  const std::string& LastError() const { return lastError_; }
  // The transport in use (nullptr before the link was opened).
  Transport* CurrentTransport() { return transport_; }
  protocol::BrickKind Kind() const { return kind_; }
  bool Busy() const override { return busy_; }

  // Polls the watched values that are due (raising VariableChange on a change) and keeps a
  // serial tower awake. The owner calls it from its idle time, as often as the shortest watch
  // interval asks for. A watch poll is made only while no other exchange runs, is tried once
  // (a missed poll is simply made again at the next interval) and the next one is due one
  // interval after the last was due, never sooner than one interval after it ended.
  //
  // While a watch poll waits for its reply, every pending event runs, the person's input
  // included. An exchange the person starts meanwhile does not fail for the busy link: it
  // first waits out the poll's reply (the line is half duplex; the poll keeps its result),
  // then goes out itself.
  void Tick();

  // The bytes of each body downloaded so far, in order (for listings): kind, number, code.
  struct SentBody {
    protocol::Assembler::BodyKind kind;
    int16_t number;
    std::vector<uint8_t> code;
    protocol::LineMap lines;  // where its instructions start, and their program lines
  };
  // Bodies assembled by the end operations since the last call (downloaded or not).
  std::vector<SentBody> TakeAssembledBodies();
  // The program slot of the last SelectPrgm request the brick took since the last call.
  std::optional<int16_t> TakeSelectedProgram() { return std::exchange(selectedProgram_, {}); }

  // --- BrickControl ---
  void BrickComPort(int16_t port) override { port_ = port; }
  void BrickKind(int32_t kind) override;
  void BrickLinkType(int32_t type) override { linkType_ = type; }
  bool OpenLink() override;
  void SourceLine(int32_t line) override { assembler_.SetLine(line); }
  bool IsBrickAlive() override;

  std::optional<int16_t> Poll(int16_t source, int16_t number) override;
  std::optional<int16_t> PBBattery() override;
  std::optional<std::string> FirmwareVersion() override;
  std::optional<std::vector<int16_t>> MemMap() override;
  std::optional<std::vector<DatalogEntry>> UploadDatalog(int16_t from, int16_t size) override;
  std::optional<RetransmitStats> GetShortTermRetransStatistics() override;
  std::optional<RetransmitStats> GetLongTermRetransmitStatistics() override;
  std::string UnlockFirmware(std::string_view phrase) override;
  bool DownloadFirmware(const std::string& fileName) override;
  void CancelTransfer() override;
  void StartValueWatch(int16_t source, int16_t number, int32_t intervalMs) override;
  void StopValueWatch(int16_t source, int16_t number) override;
  bool SetPowerDownTime(int16_t minutes) override;
  bool SetRetransmitRetries(int16_t immediateRetries, int16_t downloadRetries) override;
  bool TowerAlive() override;
  bool TowerAndCableConnected() override;
  std::string_view FailureCause() const override { return lastError_; }

  bool SetVar(int16_t varNo, int16_t source, int16_t number) override;
  bool SumVar(int16_t varNo, int16_t source, int16_t number) override;
  bool SubVar(int16_t varNo, int16_t source, int16_t number) override;
  bool MulVar(int16_t varNo, int16_t source, int16_t number) override;
  bool DivVar(int16_t varNo, int16_t source, int16_t number) override;
  bool SgnVar(int16_t varNo, int16_t source, int16_t number) override;
  bool AbsVar(int16_t varNo, int16_t source, int16_t number) override;
  bool AndVar(int16_t varNo, int16_t source, int16_t number) override;
  bool OrVar(int16_t varNo, int16_t source, int16_t number) override;

  bool BeginOfTask(int16_t number) override;
  bool EndOfTask() override;
  bool EndOfTaskNoDownload() override;
  bool BeginOfSub(int16_t number) override;
  bool EndOfSub() override;
  bool EndOfSubNoDownload() override;
  bool GoSub(int16_t number) override;
  bool If(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
          int16_t number2) override;
  bool Else() override;
  bool EndIf() override;
  bool While(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
             int16_t number2) override;
  bool EndWhile() override;
  bool Loop(int16_t source, int16_t number) override;
  bool EndLoop() override;
  bool Wait(int16_t source, int16_t number) override;
  bool SelectPrgm(int16_t number) override;
  bool StartTask(int16_t number) override;
  bool StopTask(int16_t number) override;
  bool StopAllTasks() override;
  bool DeleteTask(int16_t number) override;
  bool DeleteAllTasks() override;
  bool DeleteSub(int16_t number) override;
  bool DeleteAllSubs() override;

  bool On(std::string_view motorList) override;
  bool Off(std::string_view motorList) override;
  bool Float(std::string_view motorList) override;
  bool SetFwd(std::string_view motorList) override;
  bool SetRwd(std::string_view motorList) override;
  bool AlterDir(std::string_view motorList) override;
  bool SetPower(std::string_view motorList, int16_t source, int16_t number) override;
  bool Drive(int16_t number0, int16_t number1) override;
  bool OnWait(std::string_view motorList, int16_t number, int16_t time) override;
  bool OnWaitDifferent(std::string_view motorList, int16_t number0, int16_t number1,
                       int16_t number2, int16_t time) override;
  bool ClearTachoCounter(std::string_view motorList) override;
  bool SetSensorType(int16_t number, int16_t type) override;
  bool SetSensorMode(int16_t number, int16_t mode, int16_t slope) override;
  bool ClearSensorValue(int16_t number) override;
  bool ClearTimer(int16_t number) override;
  bool PlayTone(int16_t frequency, int16_t time) override;
  bool PlaySystemSound(int16_t number) override;
  bool SendPBMessage(int16_t source, int16_t number) override;
  bool ClearPBMessage() override;
  bool SelectDisplay(int16_t source, int16_t number) override;
  bool SetWatch(int16_t hours, int16_t minutes) override;
  bool PBTxPower(int16_t number) override;
  bool PBTurnOff() override;
  bool SetDataLog(int16_t size) override;
  bool DatalogNext(int16_t source, int16_t number) override;

 private:
  using Traffic = RetransmitCounters::Traffic;
  using Assembler = protocol::Assembler;
  using Encoder = protocol::Encoder;
  using Instruction = protocol::Instruction;

  struct Watch {
    int16_t source;
    int16_t number;
    int32_t intervalMs;
    uint32_t dueMs;
    std::optional<int16_t> last;
  };

  // Set-up, operations and bodies (rcx_link.cpp).
  bool EnsureOpen();
  // A fresh start on a just opened transport: toggle, long-term statistics, line timing.
  void StartSession();
  // An operation that is an instruction: assembled in a body, a request outside one.
  bool Operation(const Instruction& instruction);
  // A structure operation (If, Loop, ...): only in a body.
  bool Structure(const std::function<std::string(Assembler&)>& assemble);
  bool Immediate(const Instruction& instruction);
  bool Begin(Assembler::BodyKind kind, int16_t number);
  bool End(Assembler::BodyKind kind, bool download);
  bool DownloadBody(Assembler::BodyKind kind, int16_t number, std::span<const uint8_t> code);
  // Whether the brick's memory map shows the body in the current program slot with exactly
  // `size` bytes.
  bool BodyHeld(Assembler::BodyKind kind, int16_t number, size_t size);
  bool Failed(std::string text);

  // The request channel (request_channel.cpp).
  // How long a request is retried: its traffic's retry count, or also for as long as the
  // download patience lasts (requests of a download under way, datalog uploads).
  enum class Patience : uint8_t { kRetries, kDownload, kOnce };
  // One request and its reply data (empty for a request the brick never answers); nullopt
  // when no usable reply came after all attempts, with the cause in lastError_. lastAttempts_
  // tells how many attempts it made.
  std::optional<std::vector<uint8_t>> Exchange(std::span<const uint8_t> payload, Traffic traffic,
                                               int64_t timeoutMicros = 0,
                                               Patience patience = Patience::kRetries);
  // One attempt: sends the frame and awaits the reply; on no usable reply, `cause` says why.
  // `watchPoll` marks the attempt of the watch poll under way, whose reply wait another
  // exchange may take over (see FinishWatchPoll).
  std::optional<std::vector<uint8_t>> Attempt(std::span<const uint8_t> frame,
                                              std::span<const uint8_t> request,
                                              int64_t timeoutMicros, std::string& cause,
                                              bool watchPoll = false);
  std::optional<std::vector<uint8_t>> AwaitReply(int64_t timeoutMicros, bool watchPoll);
  // Reads until a reply frame is complete or the deadline has passed, events run between the
  // slices. The read of the watch poll under way ends early once another exchange took it over.
  std::optional<std::vector<uint8_t>> ReadReply(int64_t deadline, bool watchPoll);
  // Called by an exchange that finds the link busy with a watch poll: waits out the poll's
  // reply here (events run meanwhile, but further exchanges meet a busy link, as during any
  // exchange the person started) and keeps it for the poll, then frees the link.
  void FinishWatchPoll();
  // Whether the link is busy only with a watch poll that an exchange may take over; if so, takes
  // it over, so that the link is free afterwards.
  bool TakeOverWatchPoll();
  // Whether the brick runs firmware, asked of its ROM with one version request: nullopt when
  // the brick did not answer that either.
  std::optional<bool> FirmwareRuns();
  void QuietGap();
  void DoEvents();

  // The value watch (value_watch.cpp).
  uint32_t NowMs();
  // One attempt at polling a watched value.
  std::optional<int16_t> WatchPoll(int16_t source, int16_t number);
  // A poll of one value, the watch shown as hours and minutes: a person's (with retries) or a
  // watch poll's single attempt.
  std::optional<int16_t> PollValue(int16_t source, int16_t number, Patience patience);

  // The firmware transfer (firmware_transfer.cpp).
  int16_t TransferFirmware(const std::string& fileName);
  // Whether a cancel asked for during a firmware transfer stops the request under way.
  bool TransferCancelled() const { return cancelRequested_; }

  ScreenPort* screen_;
  PortDevices devices_;
  TransportFactory factory_;
  LinkOptions options_;
  LinkEvents* events_ = nullptr;

  // Link set-up.
  int16_t port_ = 1;
  protocol::BrickKind kind_ = protocol::BrickKind::kRcx;
  int32_t linkType_ = 0;

  // The open transport: owned (opened through the factory) or borrowed.
  std::unique_ptr<Transport> owned_;
  Transport* borrowed_ = nullptr;
  Transport* transport_ = nullptr;
  std::string openDevice_;
  protocol::BrickKind openKind_ = protocol::BrickKind::kRcx;
  bool cyberMasterUnlocked_ = false;

  protocol::CommandToggle toggle_;
  protocol::FrameDecoder decoder_;
  std::vector<protocol::DecodedFrame> frames_;
  bool busy_ = false;
  bool deviceFailed_ = false;
  int lastAttempts_ = 0;
  bool replyDamaged_ = false;
  // What this session has learnt of the brick: that it answers, and that it runs firmware.
  bool brickAnswered_ = false;
  bool firmwareSeen_ = false;
  bool haveReplyEnd_ = false;
  int64_t replyEnd_ = 0;
  bool quietGapOn_ = false;

  RetransmitCounters counters_;
  std::vector<Watch> watches_;
  // The watch poll under way (from its request until its caller has its result), whether
  // another exchange has taken its reply wait over, whether the reply wait is over already,
  // and what it brought.
  bool watchPolling_ = false;
  bool watchTakenOver_ = false;
  bool watchReplyOver_ = false;
  int64_t watchDeadline_ = 0;
  std::optional<std::vector<uint8_t>> watchReply_;
  bool watchReplyDamaged_ = false;

  Encoder encoder_;
  Assembler assembler_;
  bool inBody_ = false;
  std::vector<SentBody> assembled_;
  std::optional<int16_t> selectedProgram_;

  std::string lastError_;
  bool transferring_ = false;
  bool cancelRequested_ = false;
};

}  // namespace tolle::link
