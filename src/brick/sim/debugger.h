// Stepping through a program on the simulated brick.
//
// The debugger pauses the brick's VM (vm.h) before an instruction: at a breakpoint, given as
// a body (task or subroutine) and an offset in it, or after a step. A pause holds every task
// at once, so the state seen at a stop (variables, outputs, the other tasks) is the state of
// one moment; the brick's clock goes on meanwhile, as a real brick's timers would.
//
// Lines come from the line maps of the download (protocol/assembler.h). A task stops at a
// breakpoint only when it arrives at the breakpoint's line from another one, so a line made of
// several instructions (a loop's counter and its exit) stops once per pass, and resuming from
// a breakpoint does not stop on it again at once.
//
// Step runs until the task that stopped reaches another line; it goes into a subroutine that
// line calls and stops at the subroutine's first line. A breakpoint of another task met on the
// way stops the step there. When the stepping task ends, the next instruction of any task stops.
//
// The debugger only watches the VM while it has breakpoints or a step under way, so a brick
// without them runs at full speed.
#pragma once

#include <array>
#include <compare>
#include <map>
#include <optional>
#include <set>

#include "brick/protocol/assembler.h"
#include "brick/sim/sim_brick.h"

namespace tolle::sim {

// A task or subroutine of the current program slot.
struct BodyRef {
  BodyKind kind = BodyKind::kTask;
  int number = 0;
  friend auto operator<=>(const BodyRef&, const BodyRef&) = default;
};

struct Breakpoint {
  BodyRef body;
  int offset = 0;
  friend auto operator<=>(const Breakpoint&, const Breakpoint&) = default;
};

class Debugger : public Vm::StopHook {
 public:
  explicit Debugger(SimBrick& brick);
  ~Debugger() override;
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  // The line maps of the bodies downloaded (a body without one has no lines: each of its
  // instructions counts as a line of its own).
  void SetLineMaps(std::map<BodyRef, protocol::LineMap> maps);
  const std::map<BodyRef, protocol::LineMap>& LineMaps() const { return maps_; }
  // The line of an instruction (-1 when unknown).
  int LineOf(const BodyRef& body, int offset) const;
  // Every instruction of a line, in every body: the breakpoints that stop at that line.
  std::vector<Breakpoint> BreakpointsOfLine(int line) const;

  void SetBreakpoints(std::set<Breakpoint> breakpoints);
  const std::set<Breakpoint>& Breakpoints() const { return breakpoints_; }

  // Where the brick stands while paused.
  struct Stop {
    int task = 0;
    BodyRef body;
    int offset = 0;
    int line = -1;
  };
  std::optional<Stop> Stopped() const;

  // Runs on to the next breakpoint.
  void Continue();
  // Runs the stopped task to its next line (when not paused: stops at the next line any
  // task reaches).
  void Step();
  // Halts the program: every task stops, and so does a step under way.
  void Halt();

  bool StopBefore(int task, BodyKind kind, int number, int pc) override;

 private:
  void Watch();

  SimBrick& brick_;
  std::map<BodyRef, protocol::LineMap> maps_;
  std::set<Breakpoint> breakpoints_;
  bool stepping_ = false;
  int stepTask_ = -1;  // -1: any task
  int resumed_ = -1;   // the task resumed from a pause, not to stop before its first instruction
  // Per task, the body and line of the instruction it was last seen at (-2: not seen).
  struct Seen {
    BodyRef body;
    int line = -2;
  };
  std::array<Seen, Vm::kMaxTasks> seen_{};
};

}  // namespace tolle::sim
