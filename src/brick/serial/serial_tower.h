// The serial IR tower as the rest of the station sees it, without Qt: the maker of its
// transport and what a program holds while it may use one.
//
// Where Qt Serial Port is missing the build links a stand-in (no_serial_tower.cpp) whose
// tower never opens and says why, so callers read the same in every build, without a build
// switch of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brick/link/transport.h"

namespace tolle::serial {

// The transport of a serial tower on the device (opened by the link).
std::unique_ptr<link::Transport> MakeSerialTower(const std::string& device);

// The serial ports of this computer, by device path.
std::vector<std::string> FoundSerialPorts();

// Runs the jobs side by side, each on a thread that serial towers can be made and used on (a
// toolkit thread), and returns when all are done.
void RunOnSerialThreads(std::vector<std::function<void()>>& jobs);

// From here on, SIGINT and SIGTERM put every serial line in use back as it was found before
// they end the process.
void PutLinesBackOnSignals();

// Serial towers need Qt's application object: this makes one for its lifetime unless the
// program has one already (the station's QApplication is one).
class SerialRuntime {
 public:
  SerialRuntime(int& argc, char** argv);
  ~SerialRuntime();
  SerialRuntime(const SerialRuntime&) = delete;
  SerialRuntime& operator=(const SerialRuntime&) = delete;

 private:
  void* application_ = nullptr;
};

}  // namespace tolle::serial
