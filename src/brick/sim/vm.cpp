/*
 * Interprets program bodies for up to kMaxTasks tasks, handing out turns of one instruction each
 * and charging every instruction kInstructionMicros of simulated time. Round and RunUntil share
 * the cursor_ so that turns pick up where the last round stopped, while RunInstructions walks the
 * tasks in plain index order. Step decodes one instruction through the opcode table and moves pc
 * past it; Execute then handles flow control itself and passes every other opcode to
 * ApplyOperation. Subroutine calls and returns keep a single saved return point per task, and
 * EndOfBody reloads the code for the body being returned to. runningCount_ must match the running
 * flags, so only StartTask and Stop change them.
 */
#include "brick/sim/vm.h"

#include <algorithm>
#include <limits>

#include "brick/sim/operations.h"

namespace tolle::sim {
namespace {

namespace op = protocol::op;

// CyberMaster OnWait times count tenths of a second.
constexpr int64_t kMicrosPerTenth = 100'000;
// Wait counts hundredths: a tick value of 5 sleeps 5 × 10,000 = 50,000 µs.
constexpr int64_t kMicrosPerHundredth = 10'000;

}  // namespace

// Only a pointer to the table is kept, so the table returned by ProgramOpcodes has to outlive the
// Vm.
Vm::Vm(BrickKind kind) : opcodes_(&ProgramOpcodes(kind)) {}

// Every later fetch of the task reads through task.code and task.size, so this must run again
// whenever the task moves to another body.
void Vm::Load(BrickState& state, Task& task, BodyKind kind, int number) {
  const auto& body = state.programs.Body(task.slot, kind, number);
  task.code = body.data();
  task.size = static_cast<int>(body.size());
}

void Vm::StartTask(BrickState& state, int number) {
  if (number < 0 || number >= kMaxTasks) return;
  const int slot = state.currentSlot;
  if (!state.programs.Defined(slot, BodyKind::kTask, number)) return;
  Task& task = tasks_[static_cast<size_t>(number)];
  // Counts only a task that was stopped, so restarting a running task leaves runningCount_
  // unchanged.
  if (!task.running) ++runningCount_;
  // The reset clears pc, loop counters, subroutine state and any pending OnWait outputs, so a
  // restart always begins at the top of the body.
  task = Task{};
  task.running = true;
  task.slot = slot;
  // A wake time of now makes the task eligible on the very next turn.
  task.wakeAt = state.nowMicros;
  Load(state, task, BodyKind::kTask, number);
}

void Vm::Stop(Task& task) {
  if (task.running) --runningCount_;
  task.running = false;
  if (runningCount_ == 0) paused_ = false;  // nothing is left to hold
}

std::optional<Vm::Position> Vm::PositionOf(int number) const {
  if (!Running(number)) return std::nullopt;
  const Task& task = tasks_[static_cast<size_t>(number)];
  // Inside a subroutine the reported pc is an offset into that subroutine, not into the task's own
  // body.
  if (task.inSub) return Position{BodyKind::kSub, task.sub, task.pc};
  return Position{BodyKind::kTask, number, task.pc};
}

bool Vm::StopsBefore(int t) {
  const Task& task = tasks_[static_cast<size_t>(t)];
  // Only reached when hook_ is set, because Round checks it first.
  const bool stop = task.inSub ? hook_->StopBefore(t, BodyKind::kSub, task.sub, task.pc)
                               : hook_->StopBefore(t, BodyKind::kTask, t, task.pc);
  if (stop) {
    paused_ = true;
    pausedTask_ = t;
  }
  return stop;
}

void Vm::StopTask(int number) {
  if (number >= 0 && number < kMaxTasks) Stop(tasks_[static_cast<size_t>(number)]);
}

void Vm::StopAll() {
  for (Task& task : tasks_) Stop(task);
}

bool Vm::Running(int number) const {
  return number >= 0 && number < kMaxTasks && tasks_[static_cast<size_t>(number)].running;
}

bool Vm::Uses(int slot, BodyKind kind, int number) const {
  for (size_t t = 0; t < tasks_.size(); ++t) {
    const Task& task = tasks_[t];
    if (!task.running || task.slot != slot) continue;
    if (kind == BodyKind::kTask && static_cast<int>(t) == number) return true;
    // A subroutine counts as used both when a task executes it and when a task's saved return
    // point leads back into it.
    if (kind == BodyKind::kSub && (task.inSub && task.sub == number)) return true;
    if (kind == BodyKind::kSub && task.inSub && task.returnToSub && task.returnSub == number)
      return true;
  }
  return false;
}

void Vm::StopAllIfUsed(int slot, BodyKind kind, int number) {
  if (Uses(slot, kind, number)) StopAll();
}

bool Vm::Round(BrickState& state, int64_t untilMicros, int64_t& earliest) {
  bool ran = false;
  int cursor = cursor_;  // a local: the compiler need not store it on every turn
  // Each task index is visited at most once per round, starting at the cursor: with cursor_ 7 the
  // order is 7, 8, 9, 0 … 6, unless the deadline comes first.
  for (int k = 0; k < kMaxTasks && state.nowMicros < untilMicros; ++k) {
    Task& task = tasks_[static_cast<size_t>(cursor)];
    const int at = cursor;
    cursor = cursor + 1 == kMaxTasks ? 0 : cursor + 1;
    if (!task.running) continue;
    if (task.wakeAt > state.nowMicros) {
      earliest = std::min(earliest, task.wakeAt);
      continue;
    }
    // Breaking off here ends the round; paused_ then also ends the loop in RunUntil.
    if (hook_ != nullptr && StopsBefore(at)) {
      cursor = at;  // the paused task goes first when the VM resumes
      ran = true;
      break;
    }
    Step(state, task);
    // The time is charged even when the instruction has just set a wait or ended the task.
    state.nowMicros += kInstructionMicros;
    ran = true;
  }
  cursor_ = cursor;
  return ran;
}

void Vm::RunUntil(BrickState& state, int64_t untilMicros) {
  while (state.nowMicros < untilMicros && state.poweredOn && runningCount_ > 0 && !paused_) {
    int64_t earliest = std::numeric_limits<int64_t>::max();
    // When no task could run, the clock jumps to the earliest wake-up, capped at the deadline: now
    // 1,000, earliest 51,000, until 20,000 gives 20,000. If no task waits, earliest stays at the
    // maximum and the cap applies.
    if (!Round(state, untilMicros, earliest) && state.nowMicros < untilMicros) {
      state.nowMicros = std::min(untilMicros, earliest);
    }
  }
  // Paused, powered off or idle, the clock still reaches the deadline, so simulated time keeps
  // moving.
  if (state.nowMicros < untilMicros) state.nowMicros = untilMicros;
}

// Not through Round: without a deadline and a cursor to keep, the plain pass in task order
// runs the benchmarks' instructions about a sixth faster.
uint64_t Vm::RunInstructions(BrickState& state, uint64_t count) {
  // The limit is only checked between passes, so one pass can exceed count by up to kMaxTasks − 1
  // instructions; the return value reports the actual number.
  const uint64_t start = executed_;
  while (executed_ - start < count && runningCount_ > 0 && state.poweredOn) {
    bool ran = false;
    int64_t earliest = std::numeric_limits<int64_t>::max();
    for (int k = 0; k < kMaxTasks; ++k) {
      Task& task = tasks_[static_cast<size_t>(k)];
      if (!task.running) continue;
      if (task.wakeAt > state.nowMicros) {
        earliest = std::min(earliest, task.wakeAt);
        continue;
      }
      Step(state, task);
      state.nowMicros += kInstructionMicros;
      ran = true;
    }
    // A pass with no awake task skips straight to the next wake-up.
    if (!ran) state.nowMicros = earliest;
  }
  return executed_ - start;
}

// Three outcomes: a task body ends the task; a subroutine whose return was lost stops every task;
// otherwise execution goes back to the saved caller.
void Vm::EndOfBody(BrickState& state, Task& task) {
  if (!task.inSub) {
    Stop(task);
    return;
  }
  if (task.returnLost) {
    // The outer subroutine's way back was overwritten by a nested call: the firmware gives
    // up and stops every task.
    StopAll();
    return;
  }
  // This is the inner return of a nested call. It resumes the outer subroutine and marks that
  // subroutine's own return as lost, so when it ends, EndOfBody stops every task.
  if (task.returnToSub) {
    task.sub = task.returnSub;
    task.returnToSub = false;
    task.returnLost = true;
    Load(state, task, BodyKind::kSub, task.sub);
  } else {
    task.inSub = false;
    // A task's number is its index in tasks_, recovered here from the task's address.
    const int number = static_cast<int>(&task - tasks_.data());
    Load(state, task, BodyKind::kTask, number);
  }
  // Both kinds of return resume at the instruction that follows the GoSub.
  task.pc = task.returnPc;
}

void Vm::Branch(BrickState& state, Task& task, int target) {
  // A target equal to size is allowed: jumping to the end finishes the body, the same as running
  // off its end.
  if (target < 0 || target > task.size) {
    Stop(task);
    return;
  }
  task.pc = target;
  if (target == task.size) EndOfBody(state, task);
}

void Vm::Step(BrickState& state, Task& task) {
  // Outputs started by an OnWait are switched off at the task's first step after the wait, before
  // the next instruction runs.
  if (task.onWaitMask != 0) {
    for (int m = 0; m < BrickState::kOutputs; ++m) {
      if (task.onWaitMask & (1 << m)) state.SetMotorMode(m, MotorMode::kOff);
    }
    task.onWaitMask = 0;
  }
  const int pc = task.pc;
  if (pc >= task.size) {
    EndOfBody(state, task);
    return;
  }
  // The 0x08 bit only tells repeated requests apart; in a body both forms are the same.
  const protocol::Opcode* row = (*opcodes_)[task.code[pc]];
  // The length is the opcode byte plus its parameter bytes; an opcode missing from the table gives
  // 0.
  const int length = row == nullptr ? 0 : 1 + row->params;
  if (length == 0 || pc + length > task.size) {
    Stop(task);
    return;
  }
  ++executed_;
  // pc moves past the instruction before Execute, so branches and calls overwrite it and Call
  // saves it as the return point.
  task.pc = pc + length;
  Execute(state, task, protocol::Operands(*row, {task.code + pc, static_cast<size_t>(length)}), pc);
}

void Vm::Execute(BrickState& state, Task& task, const protocol::Operands& in, int at) {
  switch (in.opcode()) {
    case op::kWait: {  // 1/100 s
      const int16_t ticks = state.Read(in.source(), in.number());
      // Zero or negative ticks add no wait beyond the instruction's own time.
      if (ticks > 0) task.wakeAt = state.nowMicros + ticks * kMicrosPerHundredth;
      break;
    }
    case op::kGoSub:
      Call(state, task, in.byte(0));
      break;
    case op::kReturn:  // in a task it ends the task
      EndOfBody(state, task);
      break;
    case op::kJumpNear:
    case op::kJumpFar:
      Branch(state, task, in.Target(at));
      break;
    case op::kSetLoop: {
      const int16_t count = state.Read(in.source(), in.number());
      // The depth stops at kLoopDepth, so a fifth nested SetLoop overwrites the counter at index
      // 3.
      if (task.loopDepth < kLoopDepth) ++task.loopDepth;
      task.loops[task.loopDepth - 1u] = count;
      break;
    }
    case op::kLoopExitNear:
    case op::kLoopExitFar:
      LoopExit(state, task, in.Target(at));
      break;
    case op::kTestNear:
    case op::kTestFar: {  // branch when the relation holds
      const int rel = in.relation();
      const int16_t a = state.Read(in.source(), in.number());
      const int16_t b = state.Read(in.source2(), in.number2());
      // Relation 0 tests a <= b, 1 tests a >= b, 2 tests a != b, and any other value tests a == b.
      const bool holds = rel == 0 ? a <= b : rel == 1 ? a >= b : rel == 2 ? a != b : a == b;
      if (holds) Branch(state, task, in.Target(at));
      break;
    }
    case op::kOnWait:
    case op::kOnWaitDifferent:
      RunFor(state, task, in);
      break;
    default:
      ApplyOperation(state, *this, in);
      break;
  }
}

void Vm::Call(BrickState& state, Task& task, int sub) {
  // A GoSub to an undefined subroutine does nothing, and the task goes on with the next
  // instruction.
  if (!state.programs.Defined(task.slot, BodyKind::kSub, sub)) return;
  // One saved way back: a call from a subroutine keeps the way into the caller and forgets
  // the caller's own way back to its task.
  task.returnToSub = task.inSub;
  // Example: a task in sub 3 calls sub 5, so returnToSub is true and returnSub is 3; the point
  // where sub 3 was entered from the task is forgotten.
  task.returnSub = task.sub;
  task.returnLost = false;
  task.returnPc = task.pc;
  task.inSub = true;
  task.sub = static_cast<uint8_t>(sub);
  task.pc = 0;
  Load(state, task, BodyKind::kSub, sub);
}

// Decrements the innermost loop counter; below zero the loop is popped and left.
void Vm::LoopExit(BrickState& state, Task& task, int target) {
  bool exit = true;
  // With no loop counter at all, the exit always branches.
  if (task.loopDepth > 0) {
    int16_t& counter = task.loops[task.loopDepth - 1u];
    // After SetLoop 2 the counter goes 1, 0, −1 on successive exits, so the third exit leaves the
    // loop and the first two fall through.
    counter = static_cast<int16_t>(counter - 1);
    exit = counter < 0;
    if (exit) --task.loopDepth;
  }
  if (exit) Branch(state, task, target);
}

// OnWait and OnWaitDifferent: run the outputs, wait, then stop them (at the task's next step).
void Vm::RunFor(BrickState& state, Task& task, const protocol::Operands& in) {
  const uint8_t mask = in.motors();
  const bool different = in.opcode() == op::kOnWaitDifferent;
  for (int m = 0; m < BrickState::kOutputs; ++m) {
    // OnWaitDifferent gives each output its own speed; OnWait applies speed 0 to every selected
    // output.
    if (mask & (1 << m)) DriveMotor(state, m, in.speed(different ? static_cast<size_t>(m) : 0));
  }
  task.onWaitMask = mask;
  // Time counts tenths: a value of 15 waits 1,500,000 µs.
  task.wakeAt = state.nowMicros + in.time() * kMicrosPerTenth;
}

}  // namespace tolle::sim
