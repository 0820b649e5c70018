// The bytecode assembler: block shapes as golden disassembly, short and long branch forms at
// their limits, relational operators, constant conditions, and the errors.
#include "brick/protocol/assembler.h"

#include <gtest/gtest.h>

#include <functional>

#include "brick/protocol/disassembler.h"
#include "brick/protocol/hex.h"

namespace tolle::protocol {
namespace {

using testing::ToHex;
using K = Assembler::BodyKind;

constexpr BrickKind kRcx = BrickKind::kRcx;
// Source codes as these tests use them in If and While: 0 is a variable, 2 a constant and 9 a
// sensor. The listings print them as "var", "const" and "sensor".
constexpr int16_t kVar = 0, kConst = 2, kSensor = 9;
// Relation codes 0..3. A test branches past its body when the condition fails, so the listing
// shows each relation inverted. For example, If var 0 > var 1 appears as "chk var 0 <= var 1".
constexpr int16_t kGreater = 0, kLess = 1, kEqual = 2, kNotEqual = 3;

// Assembles a task body, failing the test on any statement error.
Assembler::Result Assemble(const std::function<void(Assembler&)>& body, bool alwaysLong = false,
                           K kind = K::kTask) {
  // Each call uses a fresh assembler with body number 0. When alwaysLong is true, every branch
  // takes its long form even where a short one would fit. The layout and any error come from
  // Finish.
  Assembler a(kRcx);
  a.SetAlwaysLong(alwaysLong);
  a.Begin(kind, 0);
  body(a);
  return a.Finish();
}

// Statement methods answer an empty string on success and error text otherwise. Because ASSERT_EQ
// returns from the enclosing function, a failed statement ends the body builder at once, so the
// macro only works inside functions and lambdas that return void.
#define OK(statement) ASSERT_EQ(statement, "")

// The station-style body whose long-form assembly was checked byte for byte against NQC's
// listing and downloaded to a brick.
void StationExample(Assembler& a) {
  // The arguments are source, number and value, as the listing shows: variable 1 gets constant 3.
  OK(a.Add(a.encoder().SetVar(1, 2, 3)));
  OK(a.Loop(2, 3));
  OK(a.Add(a.encoder().PlaySystemSound(1)));
  OK(a.EndLoop());
  // The condition var 1 > const 5 is listed with the constant first and the relation mirrored and
  // inverted: "chk const 5 >= var 1".
  OK(a.If(0, 1, 0, 2, 5));
  OK(a.Add(a.encoder().On("0")));
  OK(a.Else());
  OK(a.Add(a.encoder().Off("0")));
  OK(a.EndIf());
  // The condition sensor 0 != const 1 becomes "chk const 1 == sensor 0", which leaves the loop
  // when the sensor reads 1.
  OK(a.While(9, 0, 3, 2, 1));
  OK(a.Add(a.encoder().Wait(2, 50)));
  OK(a.EndWhile());
  OK(a.Add(a.encoder().GoSub(0)));
}

TEST(Assembler, StationExampleInLongForms) {
  // The second argument forces long forms. The golden bytes below are the ones the file comment
  // says were checked against NQC.
  Assembler::Result r = Assemble([](Assembler& a) { StationExample(a); }, true);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(ToHex(r.code),
            "14 01 02 03 00 82 02 03 92 07 00 51 01 72 86 00 95 42 00 05 00 01 07 00 21 81 72 04 "
            "00 21 41 95 c2 09 01 00 00 09 00 43 02 32 00 72 8d 00 17 00");
}

TEST(Assembler, StationExampleInShortForms) {
  // The addresses give each instruction's size in short form: setv 5, setloop 3, loopexit 2, sound
  // 2, jmp 2, chk 7, out 2 and wait 4 bytes. The loop's closing jmp goes back to loopexit rather
  // than setloop, so the counter is set only once.
  Assembler::Result r = Assemble([](Assembler& a) { StationExample(a); });
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(Disassemble(r.code, kRcx),
            "000 setv var 1, const 3\n"
            "005 setloop const 3\n"
            "008 loopexit -> 014\n"
            "010 sound 1\n"
            "012 jmp -> 008\n"
            "014 chk const 5 >= var 1 -> 025\n"
            "021 out on A\n"
            "023 jmp -> 027\n"
            "025 out off A\n"
            "027 chk const 1 == sensor 0 -> 040\n"
            "034 wait const 50\n"
            "038 jmp -> 027\n"
            "040 gosub 0\n");
}

// name becomes the test's name suffix, body builds the statements, and listing is the expected
// Disassemble output, one line per instruction with its three-digit address.
struct ShapeCase {
  const char* name;
  std::function<void(Assembler&)> body;
  const char* listing;
};

const ShapeCase kShapes[] = {
    {"IfWithoutElse",
     [](Assembler& a) {
       OK(a.If(kVar, 0, kGreater, kConst, 5));
       OK(a.Add(a.encoder().SetVar(1, kConst, 1)));
       OK(a.EndIf());
     },
     "000 chk const 5 >= var 0 -> 012\n"
     "007 setv var 1, const 1\n"},
    {"EmptyIfAndElse",
     [](Assembler& a) {
       OK(a.If(kVar, 0, kEqual, kVar, 1));
       OK(a.Else());
       OK(a.EndIf());
     },
     "000 chk var 0 <> var 1 -> 009\n"
     "007 jmp -> 009\n"},
    {"EveryRelationAgainstAVariable",
     [](Assembler& a) {
       for (int16_t rel : {kGreater, kLess, kEqual, kNotEqual}) {
         OK(a.If(kVar, 0, rel, kVar, 1));
         OK(a.EndIf());
       }
     },
     "000 chk var 0 <= var 1 -> 007\n"
     "007 chk var 0 >= var 1 -> 014\n"
     "014 chk var 0 <> var 1 -> 021\n"
     "021 chk var 0 == var 1 -> 028\n"},
    {"EveryRelationAgainstAConstantIsMirrored",
     [](Assembler& a) {
       for (int16_t rel : {kGreater, kLess, kEqual, kNotEqual}) {
         OK(a.If(kVar, 0, rel, kConst, -7));
         OK(a.EndIf());
       }
     },
     "000 chk const -7 >= var 0 -> 007\n"
     "007 chk const -7 <= var 0 -> 014\n"
     "014 chk const -7 <> var 0 -> 021\n"
     "021 chk const -7 == var 0 -> 028\n"},
    {"ConstantFirstStaysFirst",
     [](Assembler& a) {
       OK(a.If(kConst, 300, kLess, kSensor, 2));
       OK(a.EndIf());
     },
     "000 chk const 300 >= sensor 2 -> 007\n"},
    {"WhileLoop",
     [](Assembler& a) {
       OK(a.While(kVar, 0, kLess, kConst, 10));
       OK(a.Add(a.encoder().SumVar(0, kConst, 1)));
       OK(a.EndWhile());
       OK(a.Add(a.encoder().PlaySystemSound(2)));
     },
     "000 chk const 10 <= var 0 -> 014\n"
     "007 sumv var 0, const 1\n"
     "012 jmp -> 000\n"
     "014 sound 2\n"},
    {"LoopFromVariable",
     [](Assembler& a) {
       OK(a.Loop(kVar, 4));
       OK(a.EndLoop());
     },
     "000 setloop var 4\n"
     "003 loopexit -> 007\n"
     "005 jmp -> 003\n"},
    {"NestedIfInWhileInLoop",
     [](Assembler& a) {
       OK(a.Loop(kConst, 4));
       OK(a.While(kVar, 0, kLess, kConst, 3));
       OK(a.If(kVar, 0, kEqual, kConst, 1));
       OK(a.Add(a.encoder().SumVar(1, kConst, 1)));
       OK(a.Else());
       OK(a.Add(a.encoder().SumVar(2, kConst, 1)));
       OK(a.EndIf());
       OK(a.EndWhile());
       OK(a.EndLoop());
     },
     "000 setloop const 4\n"
     "003 loopexit -> 035\n"
     "005 chk const 3 <= var 0 -> 033\n"
     "012 chk const 1 <> var 0 -> 026\n"
     "019 sumv var 1, const 1\n"
     "024 jmp -> 031\n"
     "026 sumv var 2, const 1\n"
     "031 jmp -> 005\n"
     "033 jmp -> 003\n"},
    {"ConstantConditions",
     [](Assembler& a) {
       OK(a.If(kConst, 3, kGreater, kConst, 2));  // true: no test at all
       OK(a.Add(a.encoder().SetVar(0, kConst, 1)));
       OK(a.Else());
       OK(a.Add(a.encoder().SetVar(0, kConst, 2)));
       OK(a.EndIf());
       OK(a.If(kConst, 2, kGreater, kConst, 3));  // false: straight to the else-part
       OK(a.Add(a.encoder().SetVar(0, kConst, 3)));
       OK(a.Else());
       OK(a.Add(a.encoder().SetVar(0, kConst, 4)));
       OK(a.EndIf());
       OK(a.While(kConst, 1, kNotEqual, kConst, 1));  // false: never entered
       OK(a.Add(a.encoder().SetVar(0, kConst, 5)));
       OK(a.EndWhile());
     },
     "000 setv var 0, const 1\n"
     "005 jmp -> 012\n"
     "007 setv var 0, const 2\n"
     "012 jmp -> 021\n"
     "014 setv var 0, const 3\n"
     "019 jmp -> 026\n"
     "021 setv var 0, const 4\n"
     "026 jmp -> 035\n"
     "028 setv var 0, const 5\n"
     "033 jmp -> 026\n"},
};

class Shape : public ::testing::TestWithParam<ShapeCase> {};

// Assembles each shape in short forms and compares the whole listing.
TEST_P(Shape, Disassembly) {
  Assembler::Result r = Assemble(GetParam().body);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(Disassemble(r.code, kRcx), GetParam().listing);
}

INSTANTIATE_TEST_SUITE_P(Blocks, Shape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Short and long forms at their limits ---

// n statements of 5 bytes, then `tail` statements of 2 bytes (to reach odd sizes).
void Filler(Assembler& a, int fives, int twos) {
  // SumVar encodes to 5 bytes and PlaySystemSound to 2, so fives * 5 + twos * 2 gives the exact
  // filler size.
  for (int i = 0; i < fives; ++i) OK(a.Add(a.encoder().SumVar(0, kConst, 1)));
  for (int i = 0; i < twos; ++i) OK(a.Add(a.encoder().PlaySystemSound(0)));
}

// Disassembles one instruction at pc. The expected strings show that the address prefix of a full
// listing is left off.
std::string FirstLine(const std::vector<uint8_t>& code, size_t pc = 0) {
  return DumpInstruction(code, pc, kRcx);
}

TEST(BranchForms, IfTestIsShortUpTo254Bytes) {
  // The offset counts from the test's last byte: a then-part of 254 bytes is offset 255.
  Assembler::Result r254 = Assemble([](Assembler& a) {
    OK(a.If(kVar, 0, kEqual, kConst, 1));
    // 50 * 5 + 2 * 2 = 254 bytes after the 7-byte test, so the target is 7 + 254 = 261. The offset
    // counted from the test's last byte, at 6, is 255, the largest the short form takes.
    Filler(a, 50, 2);
    OK(a.EndIf());
  });
  ASSERT_TRUE(r254.ok());
  EXPECT_EQ(FirstLine(r254.code), "chk const 1 <> var 0 -> 261");
  Assembler::Result r255 = Assemble([](Assembler& a) {
    OK(a.If(kVar, 0, kEqual, kConst, 1));
    // A then-part of 255 bytes needs chkl, which is 8 bytes here: the target is 8 + 255 = 263.
    Filler(a, 51, 0);
    OK(a.EndIf());
  });
  ASSERT_TRUE(r255.ok());
  EXPECT_EQ(FirstLine(r255.code), "chkl const 1 <> var 0 -> 263");
}

TEST(BranchForms, ElseJumpIsShortUpTo126Bytes) {
  auto build = [](int fives, int twos) {
    return Assemble([=](Assembler& a) {
      OK(a.If(kVar, 0, kEqual, kConst, 1));
      OK(a.Else());
      Filler(a, fives, twos);
      OK(a.EndIf());
    });
  };
  // The else jump sits at 7, right after the test. Here 24 * 5 + 3 * 2 = 126, the 2-byte jmp ends
  // at 8, and the target is 9 + 126 = 135.
  Assembler::Result r126 = build(24, 3);  // else-part of 126 bytes: offset 127
  EXPECT_EQ(FirstLine(r126.code, 7), "jmp -> 135");
  // 25 * 5 + 2 = 127 is past the short reach. The 3-byte jmpl then ends the else-part at 10 + 127
  // = 137.
  Assembler::Result r127 = build(25, 1);  // 127 bytes
  EXPECT_EQ(FirstLine(r127.code, 7), "jmpl -> 137");
}

TEST(BranchForms, BackwardJumpOfWhileIsShortUpTo127Bytes) {
  auto build = [](int fives, int twos) {
    return Assemble([=](Assembler& a) {
      OK(a.While(kVar, 0, kLess, kVar, 1));
      Filler(a, fives, twos);
      OK(a.EndWhile());
    });
  };
  // The jump back covers the test (7), the body and its own opcode byte: 7 + 119 + 1 = 127.
  Assembler::Result near = build(23, 2);
  EXPECT_EQ(FirstLine(near.code, 126), "jmp -> 000");
  EXPECT_EQ(near.code.size(), 128u);
  // 24 * 5 = 120, so the jump at 127 needs the long form.
  Assembler::Result far = build(24, 0);  // body 120: distance 128
  EXPECT_EQ(FirstLine(far.code, 127), "jmpl -> 000");
}

TEST(BranchForms, WideningOneBranchCanWidenAnother) {
  // The outer If's then-part is 254 bytes with all inner branches short. The inner While's
  // backward jump does not fit (body 130 bytes), so it grows by one byte, which pushes the
  // outer test past 255 as well.
  Assembler::Result r = Assemble([](Assembler& a) {
    OK(a.If(kVar, 0, kEqual, kConst, 1));
    OK(a.While(kVar, 1, kLess, kVar, 2));
    Filler(a, 26, 0);
    OK(a.EndWhile());
    Filler(a, 23, 0);
    OK(a.EndIf());
  });
  ASSERT_TRUE(r.ok());
  std::string listing = Disassemble(r.code, kRcx);
  EXPECT_EQ(FirstLine(r.code), "chkl const 1 <> var 0 -> 263");
  EXPECT_NE(listing.find("jmpl -> 008"), std::string::npos) << listing;
}

TEST(BranchForms, LongLoopUsesTheFarExit) {
  // The 300-byte body forces both long forms. setloop takes bytes 0..2, the 3-byte loopexitl sits
  // at 3, the body runs 6..305, and the 3-byte jmpl at 306 returns to loopexit at 003. The exit
  // target, 309, is the end of the code.
  Assembler::Result r = Assemble([](Assembler& a) {
    OK(a.Loop(kConst, 2));
    Filler(a, 60, 0);
    OK(a.EndLoop());
  });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(FirstLine(r.code, 3), "loopexitl -> 309");
  EXPECT_EQ(FirstLine(r.code, 306), "jmpl -> 003");
}

// --- Errors ---

struct ErrorCase {
  // A name is the test's name suffix, and error is the exact text expected.
  const char* name;
  std::function<std::string(Assembler&)> body;  // the last statement's answer, or Finish's
  const char* error;
};

// Lets a case report Finish's error in the same string slot as a statement's answer.
std::string FinishError(Assembler& a) {
  return a.Finish().error;
}

// Each closer has to match the innermost open block, so an EndWhile over an If is refused like a
// stray one. A second Else also counts as having no open If. When blocks are left open, Finish
// names an open block, here the one left unclosed. The fifth nested Loop is refused, while four
// are accepted. Source 4 and, on the RCX, source 5 cannot stand in a comparison. Number ranges are
// checked per source: variables 0..31 and timers 0..3.
const ErrorCase kErrors[] = {
    {"ElseWithoutIf", [](Assembler& a) { return a.Else(); }, "Else without If"},
    {"SecondElse",
     [](Assembler& a) {
       a.If(kVar, 0, kEqual, kVar, 1);
       a.Else();
       return a.Else();
     },
     "Else without If"},
    {"EndIfWithoutIf", [](Assembler& a) { return a.EndIf(); }, "EndIf without If"},
    {"EndWhileWithoutWhile", [](Assembler& a) { return a.EndWhile(); }, "EndWhile without While"},
    {"EndLoopWithoutLoop", [](Assembler& a) { return a.EndLoop(); }, "EndLoop without Loop"},
    {"EndWhileClosingAnIf",
     [](Assembler& a) {
       a.If(kVar, 0, kEqual, kVar, 1);
       return a.EndWhile();
     },
     "EndWhile without While"},
    {"EndIfClosingALoop",
     [](Assembler& a) {
       a.Loop(kConst, 2);
       return a.EndIf();
     },
     "EndIf without If"},
    {"UnclosedIf",
     [](Assembler& a) {
       a.If(kVar, 0, kEqual, kVar, 1);
       return FinishError(a);
     },
     "If without EndIf"},
    {"UnclosedElse",
     [](Assembler& a) {
       a.If(kVar, 0, kEqual, kVar, 1);
       a.Else();
       return FinishError(a);
     },
     "If without EndIf"},
    {"UnclosedWhile",
     [](Assembler& a) {
       a.While(kVar, 0, kEqual, kVar, 1);
       return FinishError(a);
     },
     "While without EndWhile"},
    {"UnclosedLoopInsideClosedIf",
     [](Assembler& a) {
       a.If(kVar, 0, kEqual, kVar, 1);
       a.Loop(kConst, 1);
       a.EndLoop();
       a.EndIf();
       a.Loop(kConst, 1);
       return FinishError(a);
     },
     "Loop without EndLoop"},
    {"FifthNestedLoop",
     [](Assembler& a) {
       for (int i = 0; i < 4; ++i) a.Loop(kConst, 1);
       return a.Loop(kConst, 1);
     },
     "loops nest deeper than the brick's 4 loop counters"},
    {"RelOp4", [](Assembler& a) { return a.If(kVar, 0, 4, kVar, 1); },
     "relational operator 4 is outside 0..3"},
    {"RandomCannotBeCompared", [](Assembler& a) { return a.While(4, 10, kLess, kVar, 1); },
     "source 4 cannot be compared"},
    {"VariableNumberOutOfRange", [](Assembler& a) { return a.If(kConst, 5, kLess, kVar, 256); },
     "variable 256 is outside 0..31"},
    {"TimerNumberOutOfRange", [](Assembler& a) { return a.While(1, 4, kLess, kConst, 5); },
     "timer 4 is outside 0..3"},
    {"TachoOnRcx", [](Assembler& a) { return a.If(5, 0, kLess, kConst, 1); },
     "source 5 cannot be compared"},
    {"MotorListInStatement", [](Assembler& a) { return a.Add(a.encoder().On("3")); },
     "invalid motor list \"3\""},
};

class AssemblerError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AssemblerError, IsReported) {
  // Each case runs on a fresh task body 0, and its answer is compared as a string.
  Assembler a(kRcx);
  a.Begin(K::kTask, 0);
  EXPECT_EQ(GetParam().body(a), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Blocks, AssemblerError, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssemblerErrors, RefusedStatementLeavesTheBodyUnchanged) {
  Assembler a(kRcx);
  a.Begin(K::kTask, 0);
  OK(a.Add(a.encoder().SetVar(0, kConst, 1)));
  // The If and While use a source that cannot be compared, and the SetVar uses a variable number
  // out of range.
  EXPECT_NE(a.If(4, 0, kLess, kVar, 1), "");
  EXPECT_NE(a.While(4, 0, kLess, kVar, 1), "");
  EXPECT_NE(a.Add(a.encoder().SetVar(40, kConst, 1)), "");
  OK(a.Add(a.encoder().SetVar(1, kConst, 2)));
  Assembler::Result r = a.Finish();
  ASSERT_TRUE(r.ok()) << r.error;  // no block was opened by the refused If/While
  // Only the two accepted SetVars remain, 5 bytes each, and none of the refused statements left
  // bytes or an open block.
  EXPECT_EQ(ToHex(r.code), "14 00 02 01 00 14 01 02 02 00");
}

TEST(AssemblerErrors, SubroutineCannotCallASubroutine) {
  Assembler a(kRcx);
  // Inside a subroutine body, GoSub is refused. Begin with a task kind then allows it again, so
  // the rule follows the body kind set by the latest Begin.
  a.Begin(K::kSub, 1);
  EXPECT_EQ(a.Add(a.encoder().GoSub(0)), "a subroutine cannot call a subroutine");
  a.Begin(K::kTask, 1);
  EXPECT_EQ(a.Add(a.encoder().GoSub(0)), "");
}

// Add takes any encoded instruction, so it must turn away what only a host may send, and
// pass on the encoder's own refusal; the body stays as it was.
TEST(AssemblerErrors, AddRefusesRequestsAndFailedEncodings) {
  Assembler a(kRcx);
  a.Begin(K::kTask, 0);
  // The encoder produces these requests without complaint, and it is Add that refuses them in a
  // body.
  EXPECT_EQ(a.Add(a.encoder().Poll(0, 1)), "poll cannot stand in a task or subroutine");
  EXPECT_EQ(a.Add(a.encoder().PcMessage(3)), "msg cannot stand in a task or subroutine");
  // The encoder's own error text is passed through unchanged, and nothing is added to the body.
  EXPECT_EQ(a.Add(a.encoder().SetVar(32, 2, 1)), "variable 32 is outside 0..31");
  EXPECT_EQ(a.Add(a.encoder().SetVar(1, 2, 1)), "");
  Assembler::Result r = a.Finish();
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(ToHex(r.code), "14 01 02 01 00");
}

TEST(AssemblerErrors, BodyOverTheSizeLimit) {
  // The second constructor argument is the body size limit in bytes.
  Assembler a(kRcx, 20);
  a.Begin(K::kTask, 0);
  OK(a.Add(a.encoder().SetVar(0, kConst, 1)));
  OK(a.Add(a.encoder().SetVar(0, kConst, 1)));
  OK(a.Add(a.encoder().SetVar(0, kConst, 1)));
  OK(a.Add(a.encoder().SetVar(0, kConst, 1)));
  // Four 5-byte statements fill 20 bytes exactly, and the fifth would need 25. The refused
  // statement is not kept, so Finish still succeeds.
  EXPECT_EQ(a.Add(a.encoder().SetVar(0, kConst, 1)),
            "the body needs 25 bytes; the brick holds at most 20");
  EXPECT_TRUE(a.Finish().ok());

  // Within the limit with short branches, over it once a branch had to grow.
  Assembler b(kRcx, 262);
  b.Begin(K::kTask, 0);
  OK(b.If(kVar, 0, kEqual, kConst, 1));
  Filler(b, 51, 0);
  OK(b.EndIf());
  EXPECT_EQ(b.Finish().error, "the body needs 263 bytes; the brick holds at most 262");
}

TEST(AssemblerErrors, DefaultLimitIsTheBricksMemory) {
  Assembler a(kRcx);
  a.Begin(K::kTask, 0);
  std::string error;
  int statements = 0;
  // The loop also counts the refused statement, so one is taken off. 6144 / 5 = 1228 statements
  // use 6140 bytes, and the next would need 6145.
  while (error.empty()) {
    error = a.Add(a.encoder().SetVar(0, kConst, 1));
    ++statements;
  }
  EXPECT_EQ(statements - 1, 6144 / 5);
  EXPECT_EQ(a.Finish().code.size(), 6144u / 5 * 5);
}

TEST(Assembler, BeginStartsAFreshBody) {
  Assembler a(kRcx);
  a.Begin(K::kTask, 0);
  // This If is left open on purpose. Begin drops it along with the rest of the body, so Finish
  // reports no unclosed If.
  a.If(kVar, 0, kEqual, kVar, 1);
  a.Begin(K::kSub, 2);
  OK(a.Add(a.encoder().PlaySystemSound(1)));
  Assembler::Result r = a.Finish();
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ToHex(r.code), "51 01");
  EXPECT_EQ(a.kind(), K::kSub);
  EXPECT_EQ(a.number(), 2);
}

// The line map: every instruction of the laid-out body, branches included, is marked at its
// start with the line it was added under, in both branch forms (widening moves later marks).
TEST(LineMap, MarksEveryInstructionWithItsLine) {
  const auto body = [](Assembler& a) {
    // SetLine gives the line recorded for the instructions that later statements emit.
    a.SetLine(3);
    OK(a.Add(a.encoder().SetVar(1, kConst, 3)));
    a.SetLine(4);
    OK(a.While(kVar, 1, kGreater, kConst, 0));
    a.SetLine(5);
    OK(a.If(kVar, 1, kEqual, kConst, 2));
    a.SetLine(6);
    OK(a.Add(a.encoder().PlaySystemSound(1)));
    a.SetLine(7);
    OK(a.Else());
    a.SetLine(8);
    OK(a.Loop(kConst, 2));
    a.SetLine(9);
    OK(a.Add(a.encoder().SubVar(1, kConst, 1)));
    a.SetLine(10);
    OK(a.EndLoop());
    a.SetLine(11);
    OK(a.EndIf());
    a.SetLine(12);
    OK(a.EndWhile());
  };
  // SetVar; test; test; sound; jump; set loop, loop exit; SubVar; jump; jump back.
  const std::vector<int> lines = {3, 4, 5, 6, 7, 8, 8, 9, 10, 12};
  for (bool alwaysLong : {false, true}) {
    SCOPED_TRACE(alwaysLong ? "long" : "short");
    const Assembler::Result r = Assemble(body, alwaysLong);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.lines.size(), lines.size());
    size_t pc = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Walking by each opcode's parameter count, every map entry has to sit exactly at the start
      // of an instruction.
      EXPECT_EQ(r.lines[i].offset, pc) << i;
      EXPECT_EQ(r.lines[i].line, lines[i]) << i;
      const Opcode* row = FindOpcode(r.code[pc], kRcx);
      ASSERT_NE(row, nullptr);
      // LineAt returns the line for any offset inside an instruction, here its last byte.
      EXPECT_EQ(LineAt(r.lines, static_cast<int>(pc) + row->params), lines[i]);  // last byte
      pc += 1u + row->params;
    }
    EXPECT_EQ(pc, r.code.size());
    // An offset before the first mark yields -1.
    EXPECT_EQ(LineAt(r.lines, -1), -1);
  }
}

}  // namespace
}  // namespace tolle::protocol
