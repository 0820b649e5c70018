// The terminal settings of a serial device around our use of it.
//
// A device keeps whatever settings its last user left: another tool may have left it in a
// state that QSerialPort refuses to start from (a pseudo-terminal with odd parity but no parity
// bit fails every set-up with "Invalid argument"). So the line is first put into a plain raw
// state of our own, and the settings found are put back when we let the device go. A process
// ended by SIGINT or SIGTERM puts them back too (see RestoreLinesOnSignals), so an interrupted
// command leaves the device as it found it.
#pragma once

#include <termios.h>

#include <string>

#include "brick/link/transport.h"

namespace tolle::serial {

class LineSettings {
 public:
  LineSettings() = default;
  ~LineSettings() { Release(); }
  LineSettings(const LineSettings&) = delete;
  LineSettings& operator=(const LineSettings&) = delete;

  // Opens the device and keeps its settings, changing nothing yet. False, with the reason in
  // `kind` and `error`, when the device cannot be opened or is not a terminal.
  bool Take(const std::string& device, link::TransportError& kind, std::string& error);
  // Gives the line the plain raw state (once the device is ours: QSerialPort has locked it).
  bool MakePlain(std::string& error);
  // Puts the found settings back, if they were changed, and closes the device.
  void Release();

 private:
  int fd_ = -1;
  int slot_ = -1;
  bool changed_ = false;
  termios found_{};
};

// Puts back the found settings of every line taken and not yet released. Only calls that are
// safe in a signal handler.
void RestoreTakenLines();

// SIGINT and SIGTERM put the taken lines back, then end the process as the signal would have.
void RestoreLinesOnSignals();

}  // namespace tolle::serial
