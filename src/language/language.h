// The command language's context: the state, the screen and the brick that every handler,
// validator and preprocessing pass works on. One per station; tests make their own.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/brick_control.h"
#include "shared/globals.h"
#include "shared/screen_port.h"

namespace tolle {

class BodyCheck;

class Language {
 public:
  Language(Globals& globals, ScreenPort& screen, BrickControl& brick)
      : g(globals), screen(screen), brick(brick) {}

  // Dispatches one line (leading blanks already removed by the caller) to its command's
  // handler. True: a comment, or a command that passed every check (and, when sending,
  // was accepted by the brick).
  bool DoCommand(std::string_view line);
  // Identifies a line only: true when it starts with a known command or is a comment;
  // gsCmdSyntax then holds that command's syntax template. Reports nothing.
  bool IsCommand(std::string_view line);

  // Empties the define table (not its count).
  void ClearDefines();
  // Replaces each #INCLUDE line of the text by the included file's text (relative names are
  // looked up in programDir, then in the current folder). False when a line failed.
  bool ExpandIncludes(std::string& text, const std::filesystem::path& programDir);
  // Registers and removes each #DEFINE line of the text. False when a line failed.
  bool RegisterDefines(std::string& text);

  // Shows gsErrorText: a "Program Flow Error" box in the debug console, else the results
  // window in the error colour.
  void ReportError();
  // Appends message and a line break to gsErrorText, reports it; always false, so a check
  // can `return lang.Fail(...)`.
  bool Fail(std::string_view message);
  // The same with a message made of several pieces, joined without copying them first.
  bool Fail(std::initializer_list<std::string_view> pieces);

  Globals& g;
  ScreenPort& screen;
  BrickControl& brick;
  // Folder that relative #INCLUDE names are looked up in first (set by ExpandIncludes).
  std::filesystem::path programDir;
  // Text of the file read by the last #INCLUDE command.
  std::string includeText;
  // During a check pass, where the lines that passed go to have their bodies assembled
  // (see body_check.h); nullptr otherwise.
  BodyCheck* bodies = nullptr;
  // A dry run (a listing) goes through the lines as a download would and changes nothing on
  // this computer: result files are judged but never created or written, and no program is
  // started. The brick operations still go to the brick control.
  bool dryRun = false;
};

// Removes leading spaces and tabs in place; always true.
bool StripLeadingBlanks(std::string& line);

}  // namespace tolle
