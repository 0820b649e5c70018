// The serial IR tower through QSerialPort: 2400 baud, 8 data bits, odd parity, 1 stop bit, no
// flow control.
//
// The tower hears its own infrared light, so every byte sent comes back as an echo before the
// brick's reply; Write reads the echo back and checks it byte for byte (a tower that is
// missing, asleep or unplugged shows up here). The tower switches itself off a few seconds
// after it last sent: a keep-alive byte goes out when 4 s have passed without one. Every wait
// has a time-out; there is no event loop and no thread. The program needs a QCoreApplication
// (QSerialPort watches its device through it).
#pragma once

#include <QSerialPort>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "brick/link/transport.h"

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
  bool WriteRaw(std::span<const uint8_t> bytes);
  // Reads exactly `count` bytes into `out` within the time-out; false when they did not come.
  bool ReadExactly(size_t count, std::vector<uint8_t>& out, int64_t timeoutMicros);
  bool Pump(int timeoutMs);
  bool DeviceFailed();

  std::string device_;
  std::unique_ptr<QSerialPort> port_;
  std::vector<uint8_t> pending_;  // received, not yet read
  std::chrono::steady_clock::time_point lastSent_;
};

}  // namespace tolle::serial
