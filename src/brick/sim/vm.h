// The bytecode interpreter of the simulated brick: up to ten tasks of the current program
// slot run round-robin, one instruction each in turn.
//
// Speed: the firmware executes a few thousand instructions a second; here every instruction
// takes kInstructionMicros of simulated time, so timers and waits see the same pace as on a
// brick. A waiting task is skipped; when every task waits the clock jumps to the next wake-up,
// which makes long waits cost nothing.
//
// The VM keeps only flow control (tests, jumps, loops, waits, subroutine calls, the
// CyberMaster's timed drives); every other instruction is applied by ApplyOperation, the same
// function that serves the requests (operations.h).
//
// Limits as on the brick: four nested loop counters per task (a fifth replaces the innermost),
// one level of subroutine call (a subroutine that calls another loses its own way back, and
// when it ends all tasks stop). An instruction the firmware does not know, or one cut off at
// the end of its body, ends the task; so does a branch outside the body.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "brick/protocol/operands.h"
#include "brick/sim/brick_state.h"
#include "brick/sim/program_opcodes.h"

namespace tolle::sim {

class Vm {
 public:
  // Debugging: a hook, while one is set, is asked before each instruction a task is about to
  // execute; when it answers true the whole VM pauses before that instruction (every task
  // stands still, the clock goes on) until Resume. RunInstructions (benchmarks) does not ask.
  class StopHook {
   public:
    virtual ~StopHook() = default;
    virtual bool StopBefore(int task, BodyKind kind, int number, int pc) = 0;
  };
  // What a running task executes next: its body (its own or a subroutine) and offset.
  struct Position {
    BodyKind kind = BodyKind::kTask;
    int number = 0;
    int pc = 0;
  };

  explicit Vm(BrickKind kind);

  static constexpr int kMaxTasks = 10;
  static constexpr int kLoopDepth = 4;
  // 2,500 instructions per second.
  static constexpr int64_t kInstructionMicros = 400;

  // Starts (or restarts from the top) task `task` of the current slot. A task that is not
  // defined is not started.
  void StartTask(BrickState& state, int task);
  void StopTask(int task);
  void StopAll();
  bool Running(int task) const;
  int RunningCount() const { return runningCount_; }
  // True when some task executes the given body (its own or a subroutine it is in).
  bool Uses(int slot, BodyKind kind, int number) const;
  // Stops every task when some task executes the given body. The firmware moves code to
  // make or close room for a body, so nothing may run while code that runs is moved.
  void StopAllIfUsed(int slot, BodyKind kind, int number);

  // Runs the tasks until the clock reaches `untilMicros`.
  void RunUntil(BrickState& state, int64_t untilMicros);
  // Executes at most `count` instructions as fast as possible, each still advancing the
  // clock by kInstructionMicros (used by benchmarks). Returns the number executed.
  uint64_t RunInstructions(BrickState& state, uint64_t count);

  uint64_t Executed() const { return executed_; }

  void SetStopHook(StopHook* hook) { hook_ = hook; }
  StopHook* Hook() const { return hook_; }
  bool Paused() const { return paused_; }
  // The task the VM paused before (-1 when not paused).
  int PausedTask() const { return paused_ ? pausedTask_ : -1; }
  void Resume() { paused_ = false; }
  // Where a running task stands (nullopt when it does not run).
  std::optional<Position> PositionOf(int task) const;

 private:
  struct Task {
    bool running = false;
    bool inSub = false;
    bool returnLost = false;   // the way back from the current subroutine was overwritten
    bool returnToSub = false;  // the saved way back leads into a subroutine
    uint8_t sub = 0;           // subroutine being executed
    uint8_t returnSub = 0;
    uint8_t loopDepth = 0;
    uint8_t onWaitMask = 0;  // outputs to switch off when an OnWait ends
    int slot = 0;
    int pc = 0;
    int returnPc = 0;
    int64_t wakeAt = 0;
    const uint8_t* code = nullptr;
    int size = 0;
    std::array<int16_t, kLoopDepth> loops{};
  };

  // One round robin from the cursor on: each running task that is awake executes one
  // instruction, while the clock is before `untilMicros`. True when any ran; `earliest` gets
  // the first wake-up of the tasks that wait.
  bool Round(BrickState& state, int64_t untilMicros, int64_t& earliest);
  void Step(BrickState& state, Task& task);
  void Load(BrickState& state, Task& task, BodyKind kind, int number);
  void EndOfBody(BrickState& state, Task& task);
  void Branch(BrickState& state, Task& task, int target);
  void Stop(Task& task);
  // Flow control here; every other instruction is an operation shared with the requests.
  void Execute(BrickState& state, Task& task, const protocol::Operands& in, int at);
  void Call(BrickState& state, Task& task, int sub);
  void LoopExit(BrickState& state, Task& task, int target);
  void RunFor(BrickState& state, Task& task, const protocol::Operands& in);

  // Asks the hook before task `t` steps; true when the VM paused.
  bool StopsBefore(int t);

  const ProgramOpcodeTable* opcodes_;
  StopHook* hook_ = nullptr;
  bool paused_ = false;
  int pausedTask_ = -1;
  std::array<Task, kMaxTasks> tasks_{};
  int runningCount_ = 0;
  int cursor_ = 0;
  uint64_t executed_ = 0;
};

}  // namespace tolle::sim
