#include "brick/sim/vm.h"

#include <algorithm>
#include <limits>

#include "brick/protocol/wire_values.h"
#include "brick/sim/instruction_length.h"
#include "brick/sim/operations.h"

namespace tolle::sim {
namespace {

namespace op = protocol::op;

int16_t Le16(const uint8_t* p) {
  return protocol::SignedLe16({p, 2}, 0);
}

// CyberMaster OnWait times count tenths of a second.
constexpr int64_t kMicrosPerTenth = 100'000;
constexpr int64_t kMicrosPerHundredth = 10'000;

}  // namespace

Vm::Vm(BrickKind kind) : lengths_(&InstructionLengths(kind)) {}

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
  if (!task.running) ++runningCount_;
  task = Task{};
  task.running = true;
  task.slot = slot;
  task.wakeAt = state.nowMicros;
  Load(state, task, BodyKind::kTask, number);
}

void Vm::Stop(Task& task) {
  if (task.running) --runningCount_;
  task.running = false;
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
    if (kind == BodyKind::kSub && (task.inSub && task.sub == number)) return true;
    if (kind == BodyKind::kSub && task.inSub && task.returnToSub && task.returnSub == number)
      return true;
  }
  return false;
}

void Vm::RunUntil(BrickState& state, int64_t untilMicros) {
  while (state.nowMicros < untilMicros && state.poweredOn) {
    if (runningCount_ == 0) break;
    int64_t earliest = std::numeric_limits<int64_t>::max();
    bool ran = false;
    for (int k = 0; k < kMaxTasks && state.nowMicros < untilMicros; ++k) {
      Task& task = tasks_[static_cast<size_t>(cursor_)];
      cursor_ = cursor_ + 1 == kMaxTasks ? 0 : cursor_ + 1;
      if (!task.running) continue;
      if (task.wakeAt > state.nowMicros) {
        earliest = std::min(earliest, task.wakeAt);
        continue;
      }
      Step(state, task);
      state.nowMicros += kInstructionMicros;
      ran = true;
    }
    if (!ran && state.nowMicros < untilMicros) {
      state.nowMicros = std::min(untilMicros, earliest);
    }
  }
  if (state.nowMicros < untilMicros) state.nowMicros = untilMicros;
}

uint64_t Vm::RunInstructions(BrickState& state, uint64_t count) {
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
    if (!ran) state.nowMicros = earliest;
  }
  return executed_ - start;
}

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
  if (task.returnToSub) {
    task.sub = task.returnSub;
    task.returnToSub = false;
    task.returnLost = true;
    Load(state, task, BodyKind::kSub, task.sub);
  } else {
    task.inSub = false;
    const int number = static_cast<int>(&task - tasks_.data());
    Load(state, task, BodyKind::kTask, number);
  }
  task.pc = task.returnPc;
}

void Vm::Branch(BrickState& state, Task& task, int target) {
  if (target < 0 || target > task.size) {
    Stop(task);
    return;
  }
  task.pc = target;
  if (target == task.size) EndOfBody(state, task);
}

void Vm::Step(BrickState& state, Task& task) {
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
  const uint8_t opcode = protocol::BaseOpcode(task.code[pc]);
  const int length = (*lengths_)[opcode];
  if (length == 0 || pc + length > task.size) {
    Stop(task);
    return;
  }
  ++executed_;
  task.pc = pc + length;
  Execute(state, task, opcode, task.code + pc + 1, pc);
}

void Vm::Execute(BrickState& state, Task& task, uint8_t opcode, const uint8_t* p, int at) {
  switch (opcode) {
    case op::kSetVar:
    case op::kSumVar:
    case op::kSubVar:
    case op::kDivVar:
    case op::kMulVar:
    case op::kSgnVar:
    case op::kAbsVar:
    case op::kAndVar:
    case op::kOrVar:  // variable arithmetic
      VariableOp(state, opcode, p[0], state.Read(p[1], Le16(p + 2)));
      break;
    case op::kOutput:
      OutputMode(state, p[0]);
      break;
    case op::kDirection:
      OutputDirection(state, p[0]);
      break;
    case op::kSetPower:  // SetPower: mask, source (variable, constant or random), number
      if (p[1] == kSrcVariable || p[1] == kSrcConstant || p[1] == kSrcRandom) {
        OutputPower(state, p[0], state.Read(p[1], p[2]));
      }
      break;
    case op::kPlayTone:
      PlayTone(state, static_cast<uint16_t>(Le16(p)), p[2]);
      break;
    case op::kSystemSound:
      PlaySystemSound(state, p[0]);
      break;
    case op::kClearTimer:
      state.ClearTimer(p[0]);
      break;
    case op::kDisplay:
      SelectDisplay(state, p[0], state.Read(p[0], Le16(p + 1)));
      break;
    case op::kSetWatch:
      state.SetWatch(p[0], p[1]);
      break;
    case op::kTxPower:
      SetIrPower(state, p[0]);
      break;
    case op::kPowerDownTime:
      state.powerDownMinutes = p[0];
      break;
    case op::kSensorType:
      SetSensorType(state, p[0], p[1]);
      break;
    case op::kSensorMode:
      SetSensorMode(state, p[0], p[1]);
      break;
    case op::kClearSensor:
      ClearSensorValue(state, p[0]);
      break;
    case op::kSetDatalog:
      SetDatalog(state, Le16(p));
      break;
    case op::kDatalogNext:
      DatalogNext(state, p[0], p[1]);
      break;
    case op::kSendMessage:  // SendPBMessage: variable or constant
      if (p[0] == kSrcVariable || p[0] == kSrcConstant) {
        BroadcastMessage(state, static_cast<uint8_t>(state.Read(p[0], p[1])));
      }
      break;
    case op::kClearMessage:
      state.message = 0;
      break;
    case op::kWait: {  // Wait in 1/100 s
      const int16_t ticks = state.Read(p[0], Le16(p + 1));
      if (ticks > 0) task.wakeAt = state.nowMicros + ticks * kMicrosPerHundredth;
      break;
    }
    case op::kStartTask:
      StartTask(state, p[0]);
      break;
    case op::kStopTask:
      StopTask(p[0]);
      break;
    case op::kStopAllTasks:
      StopAll();
      break;
    case op::kTurnOff:  // PBTurnOff, unless the power-down delay is 0 ("never")
      if (state.powerDownMinutes != 0) {
        state.poweredOn = false;
        StopAll();
      }
      break;
    case op::kSelectProgram:  // SelectPrgm: stops the program
      if (p[0] < state.programs.Limits().slots) state.currentSlot = p[0];
      StopAll();
      break;
    case op::kDeleteTask:
    case op::kDeleteAllTasks:
    case op::kDeleteSub:
    case op::kDeleteAllSubs:  // deleting code stops everything first
      StopAll();
      if (opcode == op::kDeleteTask)
        state.programs.Delete(state.currentSlot, BodyKind::kTask, p[0]);
      if (opcode == op::kDeleteAllTasks)
        state.programs.DeleteAll(state.currentSlot, BodyKind::kTask);
      if (opcode == op::kDeleteSub) state.programs.Delete(state.currentSlot, BodyKind::kSub, p[0]);
      if (opcode == op::kDeleteAllSubs) state.programs.DeleteAll(state.currentSlot, BodyKind::kSub);
      break;
    case op::kGoSub: {  // GoSub
      const int sub = p[0];
      if (!state.programs.Defined(task.slot, BodyKind::kSub, sub)) break;
      // One saved way back: a call from a subroutine keeps the way into the caller and
      // forgets the caller's own way back to its task.
      task.returnToSub = task.inSub;
      task.returnSub = task.sub;
      task.returnLost = false;
      task.returnPc = task.pc;
      task.inSub = true;
      task.sub = static_cast<uint8_t>(sub);
      task.pc = 0;
      Load(state, task, BodyKind::kSub, sub);
      break;
    }
    case op::kReturn:  // return from a subroutine; in a task it ends the task
      EndOfBody(state, task);
      break;
    case op::kJumpNear: {  // jump near: bit 7 sign, bits 0-6 distance from the offset byte
      const int m = p[0] & 0x7F;
      Branch(state, task, (p[0] & 0x80) ? at + 1 - m : at + 1 + m);
      break;
    }
    case op::kJumpFar: {  // jump far: (b0 & 7F) + 128 × b1, sign in bit 7 of b0
      const int m = (p[0] & 0x7F) + 128 * p[1];
      Branch(state, task, (p[0] & 0x80) ? at + 1 - m : at + 1 + m);
      break;
    }
    case op::kSetLoop: {  // set loop counter
      const int16_t count = state.Read(p[0], p[1]);
      if (task.loopDepth < kLoopDepth) ++task.loopDepth;
      task.loops[task.loopDepth - 1u] = count;
      break;
    }
    case op::kLoopExitNear:
    case op::kLoopExitFar: {  // decrement the loop counter; below zero: pop and leave the loop
      bool exit = true;
      if (task.loopDepth > 0) {
        int16_t& counter = task.loops[task.loopDepth - 1u];
        counter = static_cast<int16_t>(counter - 1);
        exit = counter < 0;
        if (exit) --task.loopDepth;
      }
      if (exit)
        Branch(state, task,
               at + 1 + (opcode == op::kLoopExitNear ? p[0] : static_cast<uint16_t>(Le16(p))));
      break;
    }
    case op::kTestNear:
    case op::kTestFar: {  // test and branch when the relation holds
      const int rel = p[0] >> 6;
      const int16_t a = state.Read(p[0] & 0x3F, Le16(p + 2));
      const int16_t b = state.Read(p[1], p[4]);
      const bool holds = rel == 0 ? a <= b : rel == 1 ? a >= b : rel == 2 ? a != b : a == b;
      if (holds) Branch(state, task, at + 6 + (opcode == op::kTestNear ? p[5] : Le16(p + 5)));
      break;
    }
    // CyberMaster drives.
    case op::kDrive:
      if (state.IsCyberMaster()) {
        DriveMotor(state, 0, p[0] & 0x0F);
        DriveMotor(state, 1, p[0] >> 4);
      }
      break;
    case op::kOnWait:  // OnWait(mask, speed, tenths): run, wait, then stop those outputs
      if (state.IsCyberMaster()) {
        const uint8_t mask = p[0] >> 4 & 0x07;
        for (int m = 0; m < BrickState::kOutputs; ++m) {
          if (mask & (1 << m)) DriveMotor(state, m, p[0] & 0x0F);
        }
        task.onWaitMask = mask;
        task.wakeAt = state.nowMicros + p[1] * kMicrosPerTenth;
      }
      break;
    case op::kOnWaitDifferent:  // OnWaitDifferent(mask, A, B, C, tenths)
      if (state.IsCyberMaster()) {
        const uint8_t mask = p[0] >> 4 & 0x07;
        const uint8_t nibbles[] = {static_cast<uint8_t>(p[0] & 0x0F),
                                   static_cast<uint8_t>(p[1] >> 4),
                                   static_cast<uint8_t>(p[1] & 0x0F)};
        for (int m = 0; m < BrickState::kOutputs; ++m) {
          if (mask & (1 << m)) DriveMotor(state, m, nibbles[m]);
        }
        task.onWaitMask = mask;
        task.wakeAt = state.nowMicros + p[2] * kMicrosPerTenth;
      }
      break;
    case op::kClearTacho:
      if (state.IsCyberMaster()) ClearTachoCounters(state, p[0]);
      break;
    default:  // requests without a meaning inside a program (ping, poll, ...) do nothing
      break;
  }
}

}  // namespace tolle::sim
