#include "brick/sim/debugger.h"

#include <utility>

namespace tolle::sim {

Debugger::Debugger(SimBrick& brick) : brick_(brick) {}

Debugger::~Debugger() {
  brick_.MutableTasks().SetStopHook(nullptr);
  brick_.MutableTasks().Resume();
}

void Debugger::SetLineMaps(std::map<BodyRef, protocol::LineMap> maps) {
  maps_ = std::move(maps);
  seen_.fill({});
}

int Debugger::LineOf(const BodyRef& body, int offset) const {
  const auto map = maps_.find(body);
  return map == maps_.end() ? -1 : protocol::LineAt(map->second, offset);
}

std::vector<Breakpoint> Debugger::BreakpointsOfLine(int line) const {
  std::vector<Breakpoint> out;
  for (const auto& [body, map] : maps_) {
    for (const protocol::LineMark& mark : map) {
      if (mark.line == line) out.push_back({body, mark.offset});
    }
  }
  return out;
}

void Debugger::SetBreakpoints(std::set<Breakpoint> breakpoints) {
  breakpoints_ = std::move(breakpoints);
  Watch();
}

// The hook costs a call per instruction: it is set only while there is something to watch.
void Debugger::Watch() {
  const bool watch = stepping_ || !breakpoints_.empty();
  if (!watch) seen_.fill({});
  brick_.MutableTasks().SetStopHook(watch ? this : nullptr);
}

std::optional<Debugger::Stop> Debugger::Stopped() const {
  const Vm& vm = brick_.Tasks();
  const int task = vm.PausedTask();
  const auto at = vm.PositionOf(task);
  if (!at) return std::nullopt;
  const BodyRef body{at->kind, at->number};
  return Stop{task, body, at->pc, LineOf(body, at->pc)};
}

void Debugger::Continue() {
  stepping_ = false;
  resumed_ = brick_.Tasks().PausedTask();
  Watch();
  brick_.MutableTasks().Resume();
}

void Debugger::Step() {
  stepping_ = true;
  stepTask_ = brick_.Tasks().PausedTask();
  resumed_ = stepTask_;
  Watch();
  brick_.MutableTasks().Resume();
}

void Debugger::Halt() {
  stepping_ = false;
  Vm& vm = brick_.MutableTasks();
  vm.StopAll();
  vm.Resume();
  Watch();
}

bool Debugger::StopBefore(int task, BodyKind kind, int number, int pc) {
  const BodyRef body{kind, number};
  const int line = LineOf(body, pc);
  Seen& seen = seen_[static_cast<size_t>(task)];
  // A task arrives at a line when it comes from another line or body, starts from the top,
  // or runs code without lines (there each instruction is a line).
  const bool arrives =
      line != seen.line || body != seen.body || line == -1 || (kind == BodyKind::kTask && pc == 0);
  seen = {body, line};
  if (task == resumed_) {  // the instruction it was paused before now runs
    resumed_ = -1;
    return false;
  }
  if (!arrives) return false;
  if (stepping_ && (stepTask_ < 0 || task == stepTask_ || !brick_.Tasks().Running(stepTask_))) {
    stepping_ = false;
    Watch();
    return true;
  }
  return breakpoints_.contains({body, pc});
}

}  // namespace tolle::sim
