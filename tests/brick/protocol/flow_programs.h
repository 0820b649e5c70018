// The flow programs of data/flow/, written a second time as calls of the bytecode assembler,
// the way the station's command language would write them.
//
// Each program here has a namesake data/flow/NAME.nqc (its NQC source) and NAME.body (what
// NQC compiled). Running either on a simulated brick must leave the same values in the
// variables named by the .body file's "sets" note. NQC's main task starts by setting all
// outputs to power 7 and forward; the programs here leave that out, it touches no variable.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "brick/protocol/assembler.h"

namespace tolle::protocol::testing {

// One assembled body: kind and number echo the Write arguments, and code holds what Finish
// produced even when error is set.
struct AssembledBody {
  Assembler::BodyKind kind = Assembler::BodyKind::kTask;
  int number = 0;
  std::vector<uint8_t> code;
  std::string error;  // first error of any statement or of Finish
};

// Runs `write` on a fresh body and lays it out, keeping the first error.
class BodyWriter {
 public:
  // One assembler serves every Write on this writer; the gosub program lays out its subroutine and
  // its task with the same writer.
  explicit BodyWriter(BrickKind brick) : assembler_(brick) {}

  AssembledBody Write(Assembler::BodyKind kind, int16_t number,
                      const std::function<void(BodyWriter&)>& write) {
    // Begin comes before the statements and Finish after them, so a build lambda only has to add
    // statements.
    assembler_.Begin(kind, number);
    // Cleared per body so a second Write on the same writer does not report the previous body's
    // error.
    error_.clear();
    write(*this);
    Assembler::Result result = assembler_.Finish();
    // A statement error recorded earlier wins over Finish's error, so the first failure is the one
    // reported.
    if (error_.empty()) error_ = result.error;
    return {kind, number, result.code, error_};
  }
  // Every statement goes through here: w(a.Add(a.encoder().SetVar(0, 2, 5))).
  void operator()(const std::string& statementError) {
    // An empty message leaves error_ empty, so only the first non-empty message is kept and later
    // ones are ignored.
    if (error_.empty()) error_ = statementError;
  }
  // Gives statement lambdas the assembler, whose encoder() builds the instructions they Add.
  Assembler& a() { return assembler_; }

 private:
  Assembler assembler_;
  std::string error_;
};

struct FlowProgram {
  std::string_view name;  // data/flow/<name>.nqc and .body
  // Returns the bodies in order; gosub lists its subroutine before the task that calls it.
  std::function<std::vector<AssembledBody>()> build;
};

// Source kinds, passed as the first of each source/value pair in SetVar, SumVar, If, While, Loop
// and Wait.
inline constexpr int16_t kVar = 0, kTimer = 1, kConst = 2;
// The station's relational operators.
inline constexpr int16_t kGreater = 0, kLess = 1, kEqual = 2, kNotEqual = 3;

// A fresh RCX writer assembling task 0, the only body most programs here need.
inline AssembledBody Task0(const std::function<void(BodyWriter&)>& write) {
  BodyWriter w(BrickKind::kRcx);
  return w.Write(Assembler::BodyKind::kTask, 0, write);
}

inline const std::vector<FlowProgram>& FlowPrograms() {
  using K = Assembler::BodyKind;
  // Built once, on the first call, as a function-local static; each build lambda assembles its
  // bodies anew every time it is invoked.
  static const std::vector<FlowProgram> programs = {
      {"if_else",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           // Reading the operators by name, with variable 0 = 7 and variable 1 = 3, variable 2
           // goes 1, 21, 121, 2121, 2121, 2120, 2121.
           w(a.Add(a.encoder().SetVar(0, kConst, 7)));
           w(a.Add(a.encoder().SetVar(1, kConst, 3)));
           w(a.If(kVar, 0, kGreater, kConst, 5));
           w(a.Add(a.encoder().SetVar(2, kConst, 1)));
           w(a.Else());
           w(a.Add(a.encoder().SetVar(2, kConst, 2)));
           w(a.EndIf());
           w(a.If(kVar, 0, kLess, kConst, 5));
           w(a.Add(a.encoder().SumVar(2, kConst, 10)));
           w(a.Else());
           w(a.Add(a.encoder().SumVar(2, kConst, 20)));
           w(a.EndIf());
           w(a.If(kVar, 0, kEqual, kConst, 7));
           w(a.Add(a.encoder().SumVar(2, kConst, 100)));
           w(a.EndIf());
           w(a.If(kVar, 0, kNotEqual, kConst, 7));
           w(a.Add(a.encoder().SumVar(2, kConst, 1000)));
           w(a.Else());
           w(a.Add(a.encoder().SumVar(2, kConst, 2000)));
           w(a.EndIf());
           w(a.If(kVar, 1, kGreater, kVar, 0));
           w(a.Add(a.encoder().SumVar(2, kConst, 5)));
           w(a.EndIf());
           w(a.If(kConst, 5, kLess, kVar, 0));
           w(a.Add(a.encoder().SubVar(2, kConst, 1)));
           w(a.EndIf());
           w(a.If(kVar, 1, kLess, kVar, 0));
           w(a.Add(a.encoder().SumVar(2, kConst, 1)));
           w(a.EndIf());
         })};
       }},
      {"while_count",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           // Sums 0 through 9 into variable 1 (45), leaving variable 0 at 10.
           w(a.Add(a.encoder().SetVar(0, kConst, 0)));
           w(a.Add(a.encoder().SetVar(1, kConst, 0)));
           w(a.Add(a.encoder().SetVar(2, kConst, 10)));
           w(a.While(kVar, 0, kLess, kVar, 2));
           w(a.Add(a.encoder().SumVar(1, kVar, 0)));
           w(a.Add(a.encoder().SumVar(0, kConst, 1)));
           w(a.EndWhile());
         })};
       }},
      {"loop_repeat",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           w(a.Add(a.encoder().SetVar(0, kConst, 0)));
           w(a.Add(a.encoder().SetVar(1, kConst, 4)));
           // Adds 2 three times, then 10 as many times as variable 1 holds (4), giving 46; the
           // last loop has a count of 0, so its +1000 shows whether a zero-count loop runs its
           // body.
           w(a.Loop(kConst, 3));
           w(a.Add(a.encoder().SumVar(0, kConst, 2)));
           w(a.EndLoop());
           w(a.Loop(kVar, 1));
           w(a.Add(a.encoder().SumVar(0, kConst, 10)));
           w(a.EndLoop());
           w(a.Loop(kConst, 0));
           w(a.Add(a.encoder().SumVar(0, kConst, 1000)));
           w(a.EndLoop());
         })};
       }},
      {"nested",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           w(a.Add(a.encoder().SetVar(1, kConst, 0)));
           w(a.Add(a.encoder().SetVar(2, kConst, 0)));
           // Each of the four outer passes runs the while three times, taking the If once and the
           // Else twice, so variable 1 ends at 4 and variable 2 at 8.
           w(a.Loop(kConst, 4));
           w(a.Add(a.encoder().SetVar(0, kConst, 0)));
           w(a.While(kVar, 0, kLess, kConst, 3));
           w(a.If(kVar, 0, kEqual, kConst, 1));
           w(a.Add(a.encoder().SumVar(1, kConst, 1)));
           w(a.Else());
           w(a.Add(a.encoder().SumVar(2, kConst, 1)));
           w(a.EndIf());
           w(a.Add(a.encoder().SumVar(0, kConst, 1)));
           w(a.EndWhile());
           w(a.EndLoop());
         })};
       }},
      {"nested_loops",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           w(a.Add(a.encoder().SetVar(0, kConst, 0)));
           // Four nested counts give 2 × 3 × 2 × 2 = 24 increments of variable 0.
           w(a.Loop(kConst, 2));
           w(a.Loop(kConst, 3));
           w(a.Loop(kConst, 2));
           w(a.Loop(kConst, 2));
           w(a.Add(a.encoder().SumVar(0, kConst, 1)));
           w(a.EndLoop());
           w(a.EndLoop());
           w(a.EndLoop());
           w(a.EndLoop());
         })};
       }},
      {"wait_timer",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           // Variables 0 and 2 read timer 0, the first after a constant wait of 50 and the second
           // after a further wait of variable 1's 30.
           w(a.Add(a.encoder().ClearTimer(0)));
           w(a.Add(a.encoder().Wait(kConst, 50)));
           w(a.Add(a.encoder().SetVar(0, kTimer, 0)));
           w(a.Add(a.encoder().SetVar(1, kConst, 30)));
           w(a.Add(a.encoder().Wait(kVar, 1)));
           w(a.Add(a.encoder().SetVar(2, kTimer, 0)));
         })};
       }},
      {"gosub",
       [] {
         BodyWriter w(BrickKind::kRcx);
         // The inner parameter w shadows the outer writer and is the same object, since Write
         // passes *this.
         AssembledBody sub = w.Write(K::kSub, 0, [](BodyWriter& w) {
           w(w.a().Add(w.a().encoder().SumVar(0, kConst, 3)));
           w(w.a().Add(w.a().encoder().SumVar(1, kConst, 1)));
         });
         AssembledBody task = w.Write(K::kTask, 0, [](BodyWriter& w) {
           Assembler& a = w.a();
           // Variable 0 goes 1, 4, 7 and then doubles to 14; variable 1 counts the two calls.
           w(a.Add(a.encoder().SetVar(0, kConst, 1)));
           w(a.Add(a.encoder().GoSub(0)));
           w(a.Add(a.encoder().GoSub(0)));
           w(a.Add(a.encoder().MulVar(0, kConst, 2)));
         });
         return std::vector{sub, task};
       }},
      {"constant_conditions",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           w(a.Add(a.encoder().SetVar(0, kConst, 0)));
           // 3 > 2 takes the If (+1) and 2 > 3 the Else (+20); the while condition 1 == 2 is false
           // from the start, so variable 0 ends at 21.
           w(a.If(kConst, 3, kGreater, kConst, 2));
           w(a.Add(a.encoder().SumVar(0, kConst, 1)));
           w(a.Else());
           w(a.Add(a.encoder().SumVar(0, kConst, 2)));
           w(a.EndIf());
           w(a.If(kConst, 2, kGreater, kConst, 3));
           w(a.Add(a.encoder().SumVar(0, kConst, 10)));
           w(a.Else());
           w(a.Add(a.encoder().SumVar(0, kConst, 20)));
           w(a.EndIf());
           w(a.While(kConst, 1, kEqual, kConst, 2));
           w(a.Add(a.encoder().SumVar(0, kConst, 100)));
           w(a.EndWhile());
         })};
       }},
      {"long_bodies",
       [] {
         return std::vector{Task0([](BodyWriter& w) {
           Assembler& a = w.a();
           w(a.Add(a.encoder().SetVar(0, kConst, 1)));
           w(a.If(kVar, 0, kEqual, kConst, 1));
           // Sixty statements per body make the jumps over these bodies far longer than in any
           // other program here.
           for (int i = 0; i < 60; ++i) w(a.Add(a.encoder().SumVar(1, kConst, 1)));
           w(a.Else());
           for (int i = 0; i < 60; ++i) w(a.Add(a.encoder().SumVar(2, kConst, 1)));
           w(a.EndIf());
           w(a.Add(a.encoder().SetVar(3, kConst, 0)));
           // Three passes leave variable 3 at 3 and variable 4 at 180; the Loop below leaves
           // variable 5 at 120.
           w(a.While(kVar, 3, kLess, kConst, 3));
           for (int i = 0; i < 60; ++i) w(a.Add(a.encoder().SumVar(4, kConst, 1)));
           w(a.Add(a.encoder().SumVar(3, kConst, 1)));
           w(a.EndWhile());
           w(a.Loop(kConst, 2));
           for (int i = 0; i < 60; ++i) w(a.Add(a.encoder().SumVar(5, kConst, 1)));
           w(a.EndLoop());
         })};
       }},
  };
  return programs;
}

}  // namespace tolle::protocol::testing
