// The bytecode assembler for one task or subroutine body.
//
// Straight-line operations come encoded (Add); the structure operations have a method each,
// with the arguments of the brick-control operation of the same name, and keep a block stack
// (If/Else/EndIf, While/EndWhile, Loop/EndLoop) and leave their branches symbolic; Finish() lays
// the body out:
//
//   If       test that skips the then-part when the relation is false
//   Else     jump to EndIf; the If's test now lands after this jump
//   While    W: test that exits when the relation is false ... EndWhile: jump back to W
//   Loop     set loop counter; L: decrement-and-exit ... EndLoop: jump back to L
//
// Every branch starts in its short form (one offset byte) and is widened to the long form
// (two offset bytes) only when its distance does not fit; widening moves later code, so the
// layout is repeated until no branch changes (branches only grow, so this ends).
//
// Relations: the station's relational operator 0 = ">", 1 = "<", 2 = "=", 3 = "<>" (first
// operand against second). The brick's test branches when its relation holds, and its codes
// 0 "<=", 1 ">=", 2 "<>", 3 "=" are exactly the negations of the station's 0..3, so the code
// is written unchanged into the skip-test. The brick cannot hold a constant in the second
// operand: with a constant there the operands are exchanged and the relation mirrored
// ("<=" <-> ">="). With two constants the relation is decided here: a true If or While costs
// nothing, a false one becomes a plain jump, so the program behaves as written.
//
// Line map: SetLine names the program line the following operations come from; every
// instruction the body gets (branches included) is marked with the line current when it was
// added, and Finish answers, with the bytes, where each instruction starts and its line.
//
// Errors are values: every method answers an empty text when it took the operation, or the
// reason it did not (the body is unchanged then).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brick/protocol/instructions.h"

namespace tolle::protocol {

// The brick's user memory, shared by all programs and the datalog: no body can be larger.
inline constexpr size_t kMaxBodyBytes = 0x1800;
// The brick has four loop counters.
inline constexpr int kMaxLoopNesting = 4;

// Where an instruction of a body starts, and the program line it was made from (-1: none).
struct LineMark {
  uint16_t offset = 0;
  int line = -1;
  friend bool operator==(const LineMark&, const LineMark&) = default;
};
// The marks of one body in the order of their offsets.
using LineMap = std::vector<LineMark>;
// The line of the instruction that covers `offset` (-1 when none does).
int LineAt(const LineMap& map, int offset);

class Assembler {
 public:
  enum class BodyKind : uint8_t { kTask, kSub };

  explicit Assembler(BrickKind brick, size_t maxBodyBytes = kMaxBodyBytes);

  // Starts a new body (the previous one is dropped).
  void Begin(BodyKind kind, int16_t number);
  BodyKind kind() const { return kind_; }
  int16_t number() const { return number_; }

  // Lays the body out and answers its bytes, or an error (unclosed block, body too large).
  struct Result {
    std::vector<uint8_t> code;
    LineMap lines;
    std::string error;
    bool ok() const { return error.empty(); }
  };
  Result Finish() const;

  // Use the long branch forms everywhere (valid bytecode too; for comparisons with bodies that
  // were laid out that way).
  void SetAlwaysLong(bool alwaysLong) { alwaysLong_ = alwaysLong; }

  // The program line of the operations added from now on (kept across Begin).
  void SetLine(int line) { line_ = line; }

  // Appends a straight-line instruction, made by the encoder (the brick-control operation of
  // the same name); an instruction that cannot stand in a body, or a failed encoding, is
  // refused with its reason.
  std::string Add(const Instruction& inst);

  // Structure.
  std::string If(int16_t source1, int16_t number1, int16_t relOp, int16_t source2, int16_t number2);
  std::string Else();
  std::string EndIf();
  std::string While(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                    int16_t number2);
  std::string EndWhile();
  std::string Loop(int16_t src, int16_t number);
  std::string EndLoop();

  const Encoder& encoder() const { return encoder_; }

 private:
  enum class BranchKind : uint8_t { kTest, kJump, kLoopExit };
  // A run of straight-line code, or one branch to a label.
  struct Piece {
    uint32_t codeStart = 0;  // plain: range in code_
    uint32_t codeSize = 0;
    bool branch = false;
    BranchKind kind = BranchKind::kJump;
    std::array<uint8_t, 5> test{};  // test operands: rel<<6|src1, src2, num1 lo, num1 hi, num2
    int label = -1;
    int line = -1;  // branch: its line
  };
  enum class BlockKind : uint8_t { kIf, kElse, kWhile, kLoop };
  struct Block {
    BlockKind kind;
    int exitLabel;   // where the test or loop exit goes
    int startLabel;  // While/Loop: where the closing jump goes
    int endLabel;    // If with Else: after the else-part
  };

  std::string Append(const Instruction& inst);
  int NewLabel();
  void PlaceLabel(int label);
  std::string AddBranch(BranchKind kind, int label, const std::array<uint8_t, 5>& test = {});
  std::string TooLarge(size_t size) const;
  // Emits the test of If/While that goes to `label` when the station's relation is false.
  std::string AddSkipTest(int16_t source1, int16_t number1, int16_t relOp, int16_t source2,
                          int16_t number2, int label);
  std::string CloseBlock(BlockKind expected, std::string_view closer);
  int LoopDepth() const;

  Encoder encoder_;
  size_t maxBodyBytes_;
  BodyKind kind_ = BodyKind::kTask;
  int16_t number_ = 0;
  std::vector<uint8_t> code_;        // straight-line bytes of all plain pieces
  std::vector<LineMark> codeLines_;  // instruction starts in code_, with their lines
  int line_ = -1;
  std::vector<Piece> pieces_;
  std::vector<uint32_t> labelPiece_;  // label -> index of the piece it stands before
  std::vector<Block> blocks_;
  size_t minSize_ = 0;      // body size with every branch in its short form
  bool openLabel_ = false;  // a label stands at the current end of the body
  bool alwaysLong_ = false;
};

}  // namespace tolle::protocol
