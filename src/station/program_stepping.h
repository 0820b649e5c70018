// Stepping through the program of the editor on the built-in simulated brick: the main
// window's breakpoint margin, its Run/Step/Continue/Stop controls and the stopped line.
//
// A download keeps, for each task and subroutine, the map from its bytecode offsets back to
// the lines of the text sent (protocol/assembler.h). The text sent is the editor's text after
// #INCLUDE and #DEFINE have been worked in, so its lines are turned back into editor lines:
// lines that came from an included file have no editor line, and a breakpoint cannot be set
// on them.
//
// Breakpoints are editor lines; each stands for every instruction of that line in every body
// (sim/debugger.h stops a task once each time it arrives at the line). They stay on their
// line numbers when the text is edited, and meet the new program at the next download.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "brick/link/rcx_link.h"
#include "brick/sim/debugger.h"

namespace tolle::station {

// For each line of the text sent (0-based), the editor line it came from (-1: none, a line of
// an included file). The text sent holds the editor's lines in order, less the #DEFINE lines,
// with each #INCLUDE line replaced by the included text.
std::vector<int> EditorLines(std::string_view editorText, std::string_view sentText);

// The line maps of a download in editor lines: the last version of each body sent (the one
// the brick keeps), its lines turned through `editorLines`.
std::map<sim::BodyRef, protocol::LineMap> EditorLineMaps(
    const std::vector<link::RcxLink::SentBody>& bodies, const std::vector<int>& editorLines);

class ProgramStepping {
 public:
  // The brick time a step may run ahead of the clock to reach its line at once.
  static constexpr int64_t kStepAheadMicros = 50'000;

  ProgramStepping();
  ~ProgramStepping();

  // The simulated brick in use (nullptr: a real brick, or none; stepping is off).
  void Use(sim::SimBrick* brick);
  bool Available() const { return brick_ != nullptr; }

  // The maps of the last download to the simulated brick.
  void SetLineMaps(std::map<sim::BodyRef, protocol::LineMap> maps);
  bool HasProgram() const { return !maps_.empty(); }

  // Breakpoints, as 0-based editor lines.
  void ToggleBreakpoint(int line);
  const std::set<int>& BreakpointLines() const { return lines_; }
  // Whether some instruction of the downloaded program stands on the line.
  bool HasCode(int line) const;

  // Run starts the program (task 0) afresh; Step runs the stopped task to its next line, or
  // starts the program and stops at its first line; Continue runs to the next breakpoint;
  // Stop halts every task.
  void Run();
  void Step();
  void Continue();
  void Stop();

  // What the main window shows.
  struct View {
    bool run = false;
    bool step = false;
    bool cont = false;
    bool stop = false;
    int stoppedLine = -1;  // 0-based editor line; -1 when not stopped at a line
    std::string status;
  };
  View Look() const;

 private:
  void ApplyBreakpoints();

  sim::SimBrick* brick_ = nullptr;
  std::unique_ptr<sim::Debugger> debugger_;
  std::map<sim::BodyRef, protocol::LineMap> maps_;
  std::set<int> lines_;
};

}  // namespace tolle::station
