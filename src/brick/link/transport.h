// A byte pipe to a brick: the serial IR tower, the USB IR tower or the simulated brick.
//
// The link above it frames requests, matches replies and retries; a transport only moves
// bytes and keeps time. A serial tower's echo is the transport's business (read back inside
// Write, as many bytes as were sent), so the link never sees its own bytes come back; it only
// learns whether the echo came back damaged.
//
// Every wait has a bound: Read returns after at most its timeout whether or not bytes came,
// so a missing or silent device can never hang the station.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tolle::link {

// Why a transport cannot be used.
enum class TransportError : uint8_t {
  kNone,
  kNotFound,     // no such device
  kBusy,         // the device is held by someone else
  kNoAccess,     // permission denied
  kSetupFailed,  // opened but could not be set to the tower's line settings
  kEchoFailed,   // the tower repeated nothing of what was sent (serial)
  kGone,         // the device disappeared while open
  kIo,           // any other input/output failure
};

class Transport {
 public:
  virtual ~Transport() = default;

  // Opens the device. False with the reason (and a readable message) when it cannot be used.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  TransportError LastError() const { return error_; }
  const std::string& ErrorText() const { return errorText_; }

  // Sends all bytes (a serial tower's echo is read back before it returns). False when the
  // device failed or, on a serial tower, nothing came back as echo.
  virtual bool Write(std::span<const uint8_t> bytes) = 0;
  // Whether the echo of the last successful Write came back damaged. The request went out
  // all the same; whether the brick heard it, only its reply can tell.
  bool EchoDamaged() const { return echoDamaged_; }
  // Appends what arrives within timeoutMicros and returns as soon as something arrived (or the
  // time is up). False when the device failed.
  virtual bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) = 0;
  // Discards input that has arrived but was not read.
  virtual void Discard() = 0;
  // Lets micros pass (the line's quiet gap before a request).
  virtual void Wait(int64_t micros) = 0;
  // The transport's clock in microseconds (wall clock for devices, the simulated brick's clock
  // for an instant simulation).
  virtual int64_t NowMicros() = 0;

  // The tower answers (serial: a probe comes back as echo; USB and simulation: the device is
  // open).
  virtual bool TowerAlive() { return IsOpen(); }
  // Keeps a tower awake between user actions (serial only).
  virtual void KeepAlive() {}

 protected:
  bool Fail(TransportError error, std::string text) {
    error_ = error;
    errorText_ = std::move(text);
    return false;
  }
  void ClearError() {
    error_ = TransportError::kNone;
    errorText_.clear();
  }
  void NoteEcho(bool damaged) { echoDamaged_ = damaged; }

 private:
  TransportError error_ = TransportError::kNone;
  std::string errorText_;
  bool echoDamaged_ = false;
};

// Microseconds one byte takes on the 2400-baud line (8 data bits, odd parity, 1 stop bit).
inline constexpr int64_t kMicrosPerByte = 11 * 1'000'000 / 2400;

}  // namespace tolle::link
