/*
 * Builds a task or subroutine body in two stages. Add, If, Else, While, Loop and their closers
 * record straight-line code and branch placeholders as a list of pieces with numbered labels;
 * Finish then lays the pieces out, picks the near or far form of each branch, and emits the bytes
 * with a map from code offsets to source lines. Every method returns an empty string on success or
 * the reason it refused. The size limit is checked while adding, counting each branch in its
 * smallest form, and again after layout. Begin resets the builder and must come before each new
 * body.
 */
#include "brick/protocol/assembler.h"

#include <algorithm>
#include <iterator>

#include "brick/protocol/wire_values.h"

namespace tolle::protocol {
namespace {

// Sizes of the two forms of each branch, and where its offset counts from.
constexpr uint32_t kTestSize[] = {7, 8};  // near 85, far 95
// Index 0 is the near form and 1 the far form; Finish indexes both tables by a branch's far flag.
constexpr uint32_t kJumpSize[] = {2, 3};  // near 27, far 72; also 37 / 92

// Station relation codes: 0 greater, 1 less, 2 equal, anything else not equal; used only to settle
// a comparison of two constants at assembly time.
bool StationRelation(int relOp, int a, int b) {
  switch (relOp) {
    case 0:
      return a > b;
    case 1:
      return a < b;
    case 2:
      return a == b;
    default:
      return a != b;
  }
}

}  // namespace

int LineAt(const LineMap& map, int offset) {
  auto after = std::upper_bound(map.begin(), map.end(), offset,
                                [](int at, const LineMark& mark) { return at < mark.offset; });
  return after == map.begin() ? -1 : std::prev(after)->line;
}

Assembler::Assembler(BrickKind brick, size_t maxBodyBytes)
    : encoder_(brick), maxBodyBytes_(maxBodyBytes) {}

// line_ and alwaysLong_ are left as they are; everything built for the previous body is dropped.
void Assembler::Begin(BodyKind kind, int16_t number) {
  kind_ = kind;
  number_ = number;
  code_.clear();
  codeLines_.clear();
  pieces_.clear();
  labelPiece_.clear();
  blocks_.clear();
  minSize_ = 0;
  openLabel_ = false;
}

std::string Assembler::TooLarge(size_t size) const {
  return "the body needs " + std::to_string(size) + " bytes; the brick holds at most " +
         std::to_string(maxBodyBytes_);
}

// Looks up the opcode in the first code byte for the encoder's brick and refuses requests the
// table does not allow inside a program body.
std::string Assembler::Add(const Instruction& inst) {
  if (!inst.ok()) return inst.error;
  const Opcode* row = FindOpcode(inst.code[0], encoder_.brick());
  if (row == nullptr || (row->use & kProgram) == 0) {
    return std::string(row != nullptr ? row->mnemonic : "this request") +
           " cannot stand in a task or subroutine";
  }
  // On the brick a subroutine that calls another one stops all tasks when it returns.
  if (row->code == op::kGoSub && kind_ == BodyKind::kSub) {
    return "a subroutine cannot call a subroutine";
  }
  return Append(inst);
}

// Appends to the open code piece, or starts a new one after a branch or a placed label. minSize_
// grows by the instruction's size and equals the body's size if every branch keeps its near form.
std::string Assembler::Append(const Instruction& inst) {
  if (!inst.ok()) return inst.error;
  if (minSize_ + inst.size > maxBodyBytes_) return TooLarge(minSize_ + inst.size);
  if (pieces_.empty() || pieces_.back().branch || openLabel_) {
    Piece piece;
    piece.codeStart = static_cast<uint32_t>(code_.size());
    pieces_.push_back(piece);
    openLabel_ = false;
  }
  // The offset recorded here is the instruction's place in code_, not its final address; Finish
  // shifts it once the branches are sized.
  codeLines_.push_back({static_cast<uint16_t>(code_.size()), line_});
  code_.insert(code_.end(), inst.code.begin(), inst.code.begin() + inst.size);
  pieces_.back().codeSize += inst.size;
  minSize_ += inst.size;
  return {};
}

// A label is an index into labelPiece_; it points at piece 0 until PlaceLabel sets it.
int Assembler::NewLabel() {
  labelPiece_.push_back(0);
  return static_cast<int>(labelPiece_.size() - 1);
}

void Assembler::PlaceLabel(int label) {
  // The label points at the index the next piece will take, that is, the first piece added after
  // it.
  labelPiece_[static_cast<size_t>(label)] = static_cast<uint32_t>(pieces_.size());
  openLabel_ = true;  // code that follows must start a new piece, or it would precede the label
}

// A branch is a piece of its own with no bytes yet; its size counts in the near form here and may
// grow in Finish.
std::string Assembler::AddBranch(BranchKind kind, int label, const std::array<uint8_t, 5>& test) {
  uint32_t size = kind == BranchKind::kTest ? kTestSize[0] : kJumpSize[0];
  if (minSize_ + size > maxBodyBytes_) return TooLarge(minSize_ + size);
  Piece piece;
  piece.branch = true;
  piece.kind = kind;
  piece.test = test;
  piece.label = label;
  piece.line = line_;
  pieces_.push_back(piece);
  minSize_ += size;
  return {};
}

// Adds a branch to label that is taken when the station's relation does not hold, so the code
// right after it runs only when it does.
std::string Assembler::AddSkipTest(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                                   int16_t number2, int label) {
  if (relOp < 0 || relOp > 3)
    return "relational operator " + std::to_string(relOp) + " is outside 0..3";
  // Two constants are decided now: a true relation adds nothing, and a false one becomes an
  // unconditional jump.
  if (source1 == source::kConstant && source2 == source::kConstant) {
    if (StationRelation(relOp, number1, number2)) return {};
    return AddBranch(BranchKind::kJump, label);
  }
  int rel = relOp;  // the brick's code: the negation of the station's relation
  // The test carries its first number as a full 16-bit value and its second as one byte, so a
  // constant second operand is moved to the front; swapping sides exchanges codes 0 and 1 (station
  // a > 5 becomes 5 < a), while equal and not equal are symmetric.
  if (source2 == source::kConstant) {
    std::swap(source1, source2);
    std::swap(number1, number2);
    if (rel < 2) rel ^= 1;  // "<=" <-> ">="
  }
  // The brick cannot compare a random number or the program slot.
  for (int src : {source1, source2}) {
    if (src == source::kRandom || src == source::kProgramSlot ||
        !SourceOnBrick(src, encoder_.brick())) {
      return "source " + std::to_string(src) + " cannot be compared";
    }
  }
  if (std::string error = CheckOperand(source1, number1, encoder_.brick()); !error.empty()) {
    return error;
  }
  if (std::string error = CheckOperand(source2, number2, encoder_.brick()); !error.empty()) {
    return error;
  }
  // The first byte packs the relation code into bits 6 and 7 above the first source; for example
  // code 1 with source 2 gives 0x42.
  std::array<uint8_t, 5> test = {static_cast<uint8_t>(rel << 6 | source1),
                                 static_cast<uint8_t>(source2), LowByte(number1), HighByte(number1),
                                 static_cast<uint8_t>(number2)};
  return AddBranch(BranchKind::kTest, label, test);
}

// Only open Loop blocks count, since they alone take one of the brick's loop counters.
int Assembler::LoopDepth() const {
  int depth = 0;
  for (const Block& b : blocks_) depth += b.kind == BlockKind::kLoop ? 1 : 0;
  return depth;
}

// On failure the label just made is popped so the next label reuses its index.
std::string Assembler::If(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                          int16_t number2) {
  int exit = NewLabel();
  std::string error = AddSkipTest(source1, number1, relOp, source2, number2, exit);
  if (!error.empty()) {
    labelPiece_.pop_back();
    return error;
  }
  blocks_.push_back({BlockKind::kIf, exit, -1, -1});
  return {};
}

// Ends the then-part with a jump over the else-part, then places the If's exit label after that
// jump, so a failed test lands at the start of the else-part.
std::string Assembler::Else() {
  if (blocks_.empty() || blocks_.back().kind != BlockKind::kIf) return "Else without If";
  int end = NewLabel();
  std::string error = AddBranch(BranchKind::kJump, end);
  if (!error.empty()) {
    labelPiece_.pop_back();
    return error;
  }
  Block& block = blocks_.back();
  PlaceLabel(block.exitLabel);
  block.kind = BlockKind::kElse;
  block.endLabel = end;
  return {};
}

std::string Assembler::EndIf() {
  if (blocks_.empty()) return "EndIf without If";
  Block block = blocks_.back();
  if (block.kind != BlockKind::kIf && block.kind != BlockKind::kElse) return "EndIf without If";
  // Without Else the test's exit lands here; with Else the exit label is already placed, and the
  // then-part's jump lands here instead.
  PlaceLabel(block.kind == BlockKind::kIf ? block.exitLabel : block.endLabel);
  blocks_.pop_back();
  return {};
}

std::string Assembler::While(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                             int16_t number2) {
  int start = NewLabel();
  int exit = NewLabel();
  // PlaceLabel sets openLabel_, so its earlier value is saved and restored on failure, along with
  // dropping both new labels.
  bool openBefore = openLabel_;
  PlaceLabel(start);
  std::string error = AddSkipTest(source1, number1, relOp, source2, number2, exit);
  if (!error.empty()) {
    labelPiece_.resize(labelPiece_.size() - 2);
    openLabel_ = openBefore;
    return error;
  }
  // The start label sits before the test, so EndWhile's jump back evaluates the condition again on
  // every pass.
  blocks_.push_back({BlockKind::kWhile, exit, start, -1});
  return {};
}

std::string Assembler::EndWhile() {
  if (blocks_.empty() || blocks_.back().kind != BlockKind::kWhile) return "EndWhile without While";
  Block block = blocks_.back();
  // Jumps back to the test and places the exit after that jump, so a failed test leaves the loop;
  // if the jump does not fit, the block stays open.
  std::string error = AddBranch(BranchKind::kJump, block.startLabel);
  if (!error.empty()) return error;
  PlaceLabel(block.exitLabel);
  blocks_.pop_back();
  return {};
}

// Sets the brick's loop counter from src and number, then places the start label in front of a
// loop-exit branch to exit; EndLoop jumps back to that branch.
std::string Assembler::Loop(int16_t src, int16_t number) {
  if (LoopDepth() >= kMaxLoopNesting) {
    return "loops nest deeper than the brick's " + std::to_string(kMaxLoopNesting) +
           " loop counters";
  }
  Instruction set = encoder_.SetLoopCounter(src, number);
  if (!set.ok()) return set.error;
  // The size of both the counter instruction and the smallest loop-exit branch is checked before
  // either is added, so the two calls below cannot fail on size and their results are not needed.
  if (minSize_ + set.size + kJumpSize[0] > maxBodyBytes_) {
    return TooLarge(minSize_ + set.size + kJumpSize[0]);
  }
  Append(set);
  int start = NewLabel();
  int exit = NewLabel();
  PlaceLabel(start);
  AddBranch(BranchKind::kLoopExit, exit);
  blocks_.push_back({BlockKind::kLoop, exit, start, -1});
  return {};
}

std::string Assembler::EndLoop() {
  if (blocks_.empty() || blocks_.back().kind != BlockKind::kLoop) return "EndLoop without Loop";
  Block block = blocks_.back();
  std::string error = AddBranch(BranchKind::kJump, block.startLabel);
  if (!error.empty()) return error;
  PlaceLabel(block.exitLabel);
  blocks_.pop_back();
  return {};
}

// Only the innermost unclosed block is reported when several are open.
Assembler::Result Assembler::Finish() const {
  Result result;
  if (!blocks_.empty()) {
    switch (blocks_.back().kind) {
      case BlockKind::kIf:
      case BlockKind::kElse:
        result.error = "If without EndIf";
        break;
      case BlockKind::kWhile:
        result.error = "While without EndWhile";
        break;
      case BlockKind::kLoop:
        result.error = "Loop without EndLoop";
        break;
    }
    return result;
  }

  // Lay out: widen branches until every offset fits its form.
  const size_t n = pieces_.size();
  // Branches start near, or far when alwaysLong_ is set, and only ever go from near to far, so
  // each pass that changes something widens at least one branch and the loop ends.
  std::vector<uint8_t> far(n, alwaysLong_ ? 1 : 0);
  std::vector<uint32_t> addr(n + 1, 0);
  auto size = [&](size_t i) {
    const Piece& p = pieces_[i];
    if (!p.branch) return p.codeSize;
    return p.kind == BranchKind::kTest ? kTestSize[far[i]] : kJumpSize[far[i]];
  };
  auto target = [&](const Piece& p) {
    return static_cast<int32_t>(addr[labelPiece_[static_cast<size_t>(p.label)]]);
  };
  for (bool changed = true; changed;) {
    changed = false;
    // addr[i] is where piece i starts and addr[n] is the total size; this is recomputed each pass
    // because widening one branch shifts everything after it.
    for (size_t i = 0; i < n; ++i) addr[i + 1] = addr[i] + size(i);
    for (size_t i = 0; i < n; ++i) {
      const Piece& p = pieces_[i];
      if (!p.branch || far[i]) continue;
      // The offset counts from the near form's offset byte: byte 6 of a test, byte 1 of a jump or
      // loop exit. For example, a jump at 10 to a label at 40 gets 40 - 11 = 29.
      int32_t from = static_cast<int32_t>(addr[i]) + (p.kind == BranchKind::kTest ? 6 : 1);
      int32_t offset = target(p) - from;
      // A near jump holds sign and magnitude in one byte, so ±127; a near test or loop exit takes
      // one unsigned byte, 0 to 255, so any backward target forces its far form.
      bool fits = p.kind == BranchKind::kJump ? offset >= -127 && offset <= 127
                                              : offset >= 0 && offset <= 255;
      if (!fits) {
        far[i] = 1;
        changed = true;
      }
    }
  }
  // Widening can push a body that fit at its minimum size over the limit, so the size is checked
  // again here.
  if (addr[n] > maxBodyBytes_) {
    result.error = TooLarge(addr[n]);
    return result;
  }

  std::vector<uint8_t>& out = result.code;
  out.reserve(addr[n]);
  auto mark = codeLines_.begin();
  for (size_t i = 0; i < n; ++i) {
    const Piece& p = pieces_[i];
    if (!p.branch) {
      // Moves each recorded instruction offset from its place in code_ to its final address; the
      // marks stay in step because pieces are laid out in the order they were recorded.
      for (; mark != codeLines_.end() && mark->offset < p.codeStart + p.codeSize; ++mark) {
        result.lines.push_back(
            {static_cast<uint16_t>(addr[i] + (mark->offset - p.codeStart)), mark->line});
      }
      out.insert(out.end(), code_.begin() + p.codeStart, code_.begin() + p.codeStart + p.codeSize);
      continue;
    }
    int32_t from = static_cast<int32_t>(addr[i]) + (p.kind == BranchKind::kTest ? 6 : 1);
    int32_t offset = target(p) - from;
    // A branch maps to the line that was current when it was added.
    result.lines.push_back({static_cast<uint16_t>(addr[i]), p.line});
    switch (p.kind) {
      case BranchKind::kTest:
        out.push_back(far[i] ? op::kTestFar : op::kTestNear);
        out.insert(out.end(), p.test.begin(), p.test.end());
        // Tests and loop exits write the offset low byte first, with a high byte only in the far
        // form.
        out.push_back(LowByte(offset));
        if (far[i]) out.push_back(HighByte(offset));
        break;
      case BranchKind::kLoopExit:
        out.push_back(far[i] ? op::kLoopExitFar : op::kLoopExitNear);
        out.push_back(LowByte(offset));
        if (far[i]) out.push_back(HighByte(offset));
        break;
      case BranchKind::kJump: {
        // Sign and magnitude: the sign in bit 7 of the first offset byte.
        uint32_t magnitude = static_cast<uint32_t>(offset < 0 ? -offset : offset);
        uint8_t sign = offset < 0 ? 0x80 : 0x00;
        if (far[i]) {
          out.push_back(op::kJumpFar);
          out.push_back(static_cast<uint8_t>(sign | (magnitude & 0x7F)));
          out.push_back(static_cast<uint8_t>(magnitude >> 7));
        } else {
          out.push_back(op::kJumpNear);
          out.push_back(static_cast<uint8_t>(sign | magnitude));
        }
        break;
      }
    }
  }
  return result;
}

}  // namespace tolle::protocol
