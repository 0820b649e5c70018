// The syntax check and the download of a whole program text: the core of the station's
// Syntax and Download buttons, without windows. Both talk to the user only through the
// screen port (results window, progress window, message boxes) and to the brick through
// the brick control of the Language.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "language/language.h"

namespace tolle {

// Dispatches every line of the text, keeping gbProgramMode: True from a line starting
// "BEGIN" (any case) up to the next line starting "ENDOF". With stopAtFailure the walk ends
// at the first line that fails. Answers whether every dispatched line passed. afterLine (if
// set) runs after each dispatched line.
bool RunLineLoop(Language& lang, std::string_view text, bool stopAtFailure,
                 const std::function<void()>& afterLine = {});

// Checks every line of the program (folder: where relative #INCLUDE names are looked up
// first), and assembles each task and subroutine body without sending it, so a body the brick
// cannot take fails at its end line (see body_check.h). A byte-order mark before the first
// line is not part of the program. Nothing is sent. Afterwards the results window holds every
// error, or the OK line. Answers the preprocessed working copy of the text.
std::string RunSyntaxCheck(Language& lang, std::string programText,
                           const std::filesystem::path& programDir);

struct DownloadOutcome {
  bool brickAnswered = false;   // false: the brick did not answer; nothing was checked
  bool sendingStarted = false;  // the first pass was clean and the second pass ran
  bool allLinesValid = false;   // every dispatched line of every pass passed
  std::string workingCopy;      // the preprocessed text
};

// Checks the whole program as RunSyntaxCheck does, then sends it line by line when no line
// failed; the sending stops at the first line the brick refuses. autoSave, when set, runs first of
// all (the caller passes it when the user wants the program saved before every download).
DownloadOutcome RunDownload(Language& lang, std::string programText,
                            const std::filesystem::path& programDir,
                            const std::function<void()>& autoSave = {});

// The link set-up done before each exchange (shared/link_setup.h for giComPort and
// giBrickType), then OpenLink. Answers OpenLink's answer, which the download ignores.
bool OpenBrickLink(Language& lang);

}  // namespace tolle
