// The serial IR tower through QSerialPort: 2400 baud, 8 data bits, odd parity, 1 stop bit, no
// flow control.
//
// The tower hears its own infrared light, so every byte sent comes back as an echo before the
// brick's reply. Write reads as many bytes as it sent: no echo at all means no tower (missing,
// asleep or unplugged); an echo that came back damaged is noted (EchoDamaged) but is no
// failure, since only the brick's reply can tell whether the brick heard the request. The tower
// switches itself off a few seconds after it last sent: a keep-alive byte goes out when 4 s have
// passed without one. Every wait has a time-out; there is no event loop and no thread. The program
// needs a QCoreApplication (QSerialPort watches its device through it).
#pragma once

#include <QSerialPort>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "brick/link/transport.h"
#include "brick/serial/line_settings.h"

namespace tolle::serial {

class SerialTransport : public link::Transport {
 public:
  explicit SerialTransport(std::string device);
  ~SerialTransport() override;

  bool Open() override;
  void Close() override;
  bool IsOpen() const override;
  bool Write(std::span<const uint8_t> bytes) override;
  bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) override;
  void Discard() override;
  void Wait(int64_t micros) override;
  int64_t NowMicros() override;
  // Sends a probe that the brick ignores and checks that the tower repeats it.
  bool TowerAlive() override;
  void KeepAlive() override;

 private:
  enum class Echo : uint8_t { kExact, kDamaged, kMissing };
  // Sends the bytes and reads their echo. False when the device failed.
  bool WriteRaw(std::span<const uint8_t> bytes, Echo& echo);
  // Reads the echo of `sent` within the time-out (fewer bytes when no more came), dropping
  // late replies that came before it. False when the device failed.
  bool ReadEcho(std::span<const uint8_t> sent, std::vector<uint8_t>& echo, int64_t timeoutMicros);
  bool Pump(int timeoutMs);
  bool DeviceFailed();

  std::string device_;
  LineSettings line_;
  std::unique_ptr<QSerialPort> port_;
  std::vector<uint8_t> pending_;  // received, not yet read
  std::chrono::steady_clock::time_point lastSent_;
};

}  // namespace tolle::serial
