// A running `tollemarcher-sim --pty` for end-to-end tests: its pid, the path of its
// pseudo-terminal and its standard output. Ended with SIGTERM when the object goes.
#pragma once

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tolle::testing {

class SimProcess {
 public:
  // `input`: a file whose lines the simulator reads as inspection commands at its start.
  SimProcess(const std::string& executable, const std::string& flags,
             const std::string& input = "/dev/null") {
    const std::string command =
        "echo $$; exec '" + executable + "' --pty " + flags + " < '" + input + "'";
    out_ = popen(command.c_str(), "r");
    if (out_ == nullptr) return;
    pid_ = std::atoi(Line().c_str());
    device_ = Line();
  }
  ~SimProcess() {
    if (out_ == nullptr) return;
    if (pid_ > 0) kill(pid_, SIGTERM);
    pclose(out_);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  const std::string& Device() const { return device_; }
  int Pid() const { return pid_; }

  // Sends `signal` and collects the rest of the output; the exit status through `status`.
  std::string Stop(int& status, int signal = SIGTERM) {
    kill(pid_, signal);
    std::string rest;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, out_)) > 0) rest.append(buffer, n);
    status = pclose(out_);
    out_ = nullptr;
    return rest;
  }

 private:
  std::string Line() {
    char buffer[512];
    if (fgets(buffer, sizeof buffer, out_) == nullptr) return "";
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  FILE* out_ = nullptr;
  int pid_ = 0;
  std::string device_;
};

}  // namespace tolle::testing
