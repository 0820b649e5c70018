// Starting another program on this computer (the ExeStart command and the event controller).
#pragma once

#include <string>

namespace tolle {

// Starts the program file as its own process, directly (no shell reads the name, so blanks
// and shell characters in it are plain characters), in a session of its own, and returns at
// once without waiting for it. The program's only argument is its own path; it inherits the
// environment and the current folder. A background thread collects its exit status so no
// finished process lingers. False (with the reason in `error` when given) when the file could
// not be started, for example because it is missing or not executable.
bool StartProcess(const std::string& path, std::string* error = nullptr);

}  // namespace tolle
