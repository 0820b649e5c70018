/*
 * Drives the IR tower through a QSerialPort in blocking calls. Open first takes the device's
 * current line settings through LineSettings, then opens the port, puts the line in a plain raw
 * state and applies 2400 8O1. Every write goes through WriteRaw, which waits until the bytes are
 * out. ReadEcho then takes the tower's echo out of pending_, the buffer that Pump fills from the
 * port, so Read hands over what follows the echo. Any device error goes through DeviceFailed,
 * which closes the port and gives back the line settings.
 */
#include "brick/serial/serial_transport.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <optional>
#include <thread>

namespace tolle::serial {
namespace {

using link::TransportError;

// The keep-alive byte and the interval after which the tower needs it.
constexpr uint8_t kKeepAliveByte = 0xFF;
constexpr auto kKeepAliveInterval = std::chrono::seconds(4);
// The tower probe: no header, so a brick that hears it ignores it.
constexpr uint8_t kProbe[] = {0x10, 0xFE, 0x10, 0xFE};
// Time allowed beyond the bytes' own line time for the echo to come back.
constexpr int64_t kEchoMarginMicros = 150'000;
// The echo is found by the frame's first bytes (header and opcode): what comes before them
// is a late reply to an earlier request (a brick that was held up answers every copy of a
// request it got meanwhile).
constexpr size_t kEchoAnchor = 4;

// Any error not listed here, NoError included, maps to kIo.
TransportError ErrorKind(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return TransportError::kNotFound;
    case QSerialPort::PermissionError:
      return TransportError::kNoAccess;
    case QSerialPort::OpenError:
      return TransportError::kBusy;
    case QSerialPort::ResourceError:
      return TransportError::kGone;
    case QSerialPort::UnsupportedOperationError:
      return TransportError::kSetupFailed;
    default:
      return TransportError::kIo;
  }
}

// Rounds up to whole milliseconds and clamps to 0..60000. For example, 1500 µs gives
// (1500+999)/1000 = 2 ms, a negative time gives 0, and anything past a minute is cut to 60000.
int ToMs(int64_t micros) {
  return static_cast<int>(std::clamp<int64_t>((micros + 999) / 1000, 0, 60'000));
}

}  // namespace

SerialTransport::SerialTransport(std::string device) : device_(std::move(device)) {}

SerialTransport::~SerialTransport() {
  Close();
}

bool SerialTransport::IsOpen() const {
  return port_ && port_->isOpen();
}

bool SerialTransport::Open() {
  if (IsOpen()) return true;
  ClearError();
  // The settings found are kept before QSerialPort changes anything.
  TransportError lineError = TransportError::kNone;
  std::string lineWhy;
  // Take must come before QSerialPort opens the device, so the settings kept are those the last
  // user left, not ones QSerialPort has already changed.
  if (!line_.Take(device_, lineError, lineWhy)) return Fail(lineError, lineWhy);
  port_ = std::make_unique<QSerialPort>();
  port_->setPortName(QString::fromStdString(device_));
  if (!port_->open(QIODevice::ReadWrite)) {
    const auto kind = ErrorKind(port_->error());
    const std::string why = port_->errorString().toStdString();
    // The line has not been changed yet, so Release only closes its descriptor here.
    port_.reset();
    line_.Release();
    return Fail(kind, device_ + ": " + why);
  }
  // Runs only once QSerialPort holds the device. From here changed_ is set, so every later Close
  // puts the found settings back.
  if (!line_.MakePlain(lineWhy)) {
    Close();
    return Fail(TransportError::kSetupFailed, device_ + ": " + lineWhy);
  }
  const bool setUp =
      port_->setBaudRate(QSerialPort::Baud2400) && port_->setDataBits(QSerialPort::Data8) &&
      port_->setParity(QSerialPort::OddParity) && port_->setStopBits(QSerialPort::OneStop) &&
      port_->setFlowControl(QSerialPort::NoFlowControl);
  if (!setUp) {
    const std::string why = port_->errorString().toStdString();
    Close();
    return Fail(TransportError::kSetupFailed, device_ + ": " + why);
  }
  // Drops anything buffered before the port was ours. The zero lastSent_ makes KeepAlive treat the
  // line as long idle.
  port_->clear();
  pending_.clear();
  lastSent_ = std::chrono::steady_clock::time_point{};
  return true;
}

void SerialTransport::Close() {
  if (port_) port_->close();
  port_.reset();
  line_.Release();
  pending_.clear();
}

bool SerialTransport::DeviceFailed() {
  // Without a port the error counts as ResourceError, and a NoError found here is reported the
  // same way, so the kind becomes kGone.
  const auto error = port_ ? port_->error() : QSerialPort::ResourceError;
  const std::string why = port_ ? port_->errorString().toStdString() : "not open";
  Close();
  return Fail(ErrorKind(error == QSerialPort::NoError ? QSerialPort::ResourceError : error),
              device_ + ": " + why);
}

// Moves what the port has received into pending_, waiting up to timeoutMs for something.
bool SerialTransport::Pump(int timeoutMs) {
  // Waits only when nothing is buffered and a wait was asked for. A time-out is cleared and is no
  // failure; any other error closes the device through DeviceFailed. With timeoutMs 0 it only
  // collects what is already there.
  if (port_->bytesAvailable() == 0 && timeoutMs > 0) {
    if (!port_->waitForReadyRead(timeoutMs)) {
      const auto error = port_->error();
      if (error == QSerialPort::TimeoutError) {
        port_->clearError();
      } else if (error != QSerialPort::NoError) {
        return DeviceFailed();
      }
    }
  }
  const QByteArray bytes = port_->readAll();
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  return true;
}

bool SerialTransport::WriteRaw(std::span<const uint8_t> bytes, Echo& echo) {
  const auto written =
      port_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  // A short write is treated as a device failure.
  if (written != static_cast<qint64>(bytes.size())) return DeviceFailed();
  // The bytes' line time plus kEchoMarginMicros bounds both the wait for the bytes to leave and
  // the wait for their echo.
  const int64_t lineTime = static_cast<int64_t>(bytes.size()) * link::kMicrosPerByte;
  while (port_->bytesToWrite() > 0) {
    if (!port_->waitForBytesWritten(ToMs(lineTime + kEchoMarginMicros))) return DeviceFailed();
  }
  lastSent_ = std::chrono::steady_clock::now();
  std::vector<uint8_t> back;
  if (!ReadEcho(bytes, back, lineTime + kEchoMarginMicros)) return false;
  if (back.empty()) {
    echo = Echo::kMissing;
  } else if (std::equal(back.begin(), back.end(), bytes.begin(), bytes.end())) {
    echo = Echo::kExact;
  } else {
    echo = Echo::kDamaged;
  }
  return true;
}

bool SerialTransport::ReadEcho(std::span<const uint8_t> sent, std::vector<uint8_t>& echo,
                               int64_t timeoutMicros) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeoutMicros);
  // The anchor is the first min(size, 4) bytes. For a 9-byte frame the loop searches for those 4
  // bytes and stops once 9 bytes from there are buffered, or when the deadline passes.
  const auto anchor = sent.first(std::min(sent.size(), kEchoAnchor));
  std::optional<size_t> start;
  while (true) {
    if (!start) {
      // The search repeats on each pass until it succeeds, because the echo can arrive in pieces
      // across several Pump calls.
      const auto at = std::search(pending_.begin(), pending_.end(), anchor.begin(), anchor.end());
      if (at != pending_.end()) start = static_cast<size_t>(at - pending_.begin());
    }
    if (start && pending_.size() - *start >= sent.size()) break;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    if (!Pump(ToMs(left))) return false;
  }
  // Without its start the echo is taken to be the first bytes that came, as many as were
  // sent. Bytes of it that were lost on the way then make the reply's first bytes count as
  // echo.
  const size_t from = start.value_or(0);
  // Example: 9 bytes sent, the anchor found at 3, and 10 bytes pending. Then take = min(9, 7) = 7,
  // and the erase removes bytes 0..9, dropping the 3 late bytes together with the echo.
  const size_t take = std::min(sent.size(), pending_.size() - from);
  echo.assign(pending_.begin() + static_cast<ptrdiff_t>(from),
              pending_.begin() + static_cast<ptrdiff_t>(from + take));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(from + take));
  return true;
}

bool SerialTransport::Write(std::span<const uint8_t> bytes) {
  if (!IsOpen()) return Fail(TransportError::kGone, device_ + " is not open");
  // A failed keep-alive closes the device through DeviceFailed, so IsOpen is checked again before
  // the real write.
  KeepAlive();
  if (!IsOpen()) return false;
  Echo echo = Echo::kMissing;
  if (!WriteRaw(bytes, echo)) return false;
  // Only a missing echo fails the write. A damaged one is passed to NoteEcho and the write still
  // succeeds.
  if (echo == Echo::kMissing) {
    return Fail(TransportError::kEchoFailed, device_ + ": the tower did not echo what was sent");
  }
  NoteEcho(echo == Echo::kDamaged);
  return true;
}

bool SerialTransport::Read(std::vector<uint8_t>& out, int64_t timeoutMicros) {
  if (!IsOpen()) return Fail(TransportError::kGone, device_ + " is not open");
  // Pumps only when nothing is pending, so bytes left over after an echo are returned at once
  // without waiting.
  if (pending_.empty() && !Pump(ToMs(timeoutMicros))) return false;
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  return true;
}

void SerialTransport::Discard() {
  if (!IsOpen()) return;
  // Pump(0) collects what has arrived without waiting, so that too is dropped.
  Pump(0);
  pending_.clear();
}

void SerialTransport::Wait(int64_t micros) {
  if (micros > 0) std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

int64_t SerialTransport::NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SerialTransport::TowerAlive() {
  if (!IsOpen()) return false;
  // Stale bytes are discarded first so they cannot be taken for the probe's echo, and only an
  // exact echo counts as alive.
  Discard();
  Echo echo = Echo::kMissing;
  return WriteRaw(kProbe, echo) && echo == Echo::kExact;
}

void SerialTransport::KeepAlive() {
  if (!IsOpen()) return;
  // Sends the byte only after 4 s or more without sending. WriteRaw updates lastSent_, and its
  // result and echo are ignored.
  if (std::chrono::steady_clock::now() - lastSent_ < kKeepAliveInterval) return;
  const uint8_t byte = kKeepAliveByte;
  Echo ignored = Echo::kMissing;
  WriteRaw({&byte, 1}, ignored);
}

}  // namespace tolle::serial
