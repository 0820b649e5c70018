// The USB IR tower through the Linux kernel driver's character device
// (/dev/usb/legousbtowerN). The tower does not echo. The driver allows one open at a time
// (a second gives EBUSY) and resets the tower on open; a read that finds nothing within the
// driver's own time-out fails with ETIMEDOUT, which only means "no data yet".
#pragma once

#include <string>

#include "brick/link/transport.h"

namespace tolle::link {

class UsbTowerTransport : public Transport {
 public:
  explicit UsbTowerTransport(std::string device) : device_(std::move(device)) {}
  ~UsbTowerTransport() override { Close(); }
  UsbTowerTransport(const UsbTowerTransport&) = delete;
  UsbTowerTransport& operator=(const UsbTowerTransport&) = delete;

  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool Write(std::span<const uint8_t> bytes) override;
  bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) override;
  void Discard() override;
  void Wait(int64_t micros) override;
  int64_t NowMicros() override;

 private:
  std::string device_;
  int fd_ = -1;
};

// Shared by the device transports: maps an errno of open() to the transport's reasons.
TransportError OpenErrorKind(int error);

}  // namespace tolle::link
