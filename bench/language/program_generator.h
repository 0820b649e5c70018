// A generated program for the speed figures: every command family, comments, defines,
// blank and indented lines, and an error on one line in ten (for an RCX; the good lines are
// all accepted there). The same text for the same
// line count, so runs compare.
#pragma once

#include <string>
#include <string_view>

namespace tolle::bench {

inline std::string GenerateProgram(int lineCount) {
  static constexpr std::string_view kGood[] = {
      "SetVar(1,2,300)",
      "\tSumVar(SPEED,0,3)",
      "SetVar(TURN,4,100)   < a random number",
      "AbsVar(0,2,-32767)",
      "BeginOfTask(1)",
      "If(0,1,0,2,3)",
      "Else()",
      "EndIf()",
      "While(9,0,1,2,3)",
      "EndWhile()",
      "Loop(2,10)",
      "EndLoop()",
      "Wait(2,10)",
      "GoSub(1)",
      "EndOfTask()",
      "BeginOfSub(2)",
      "EndOfSub()",
      "On(012)",
      "  Off(0)",
      "SetPower(02,2,7)",
      "PlayTone(440,50)",
      "SetSensorType(0,1)",
      "ClearSensorValue(0)",
      "PlaySystemSound(2)",
      "SetSensorMode(0,5)",
      "DatalogNext(0,1)",
      "SelectDisplay(0,1)",
      "SetWatch(12,30)",
      "< a comment line",
      "// another comment",
      "",
      "StopAllTasks()",
      "SelectPrgm(2)",
      "ClearTimer(0)",
  };
  static constexpr std::string_view kBad[] = {
      "SetVar(40,2,3)", "Zap(1)",        "On(3)",         "BeginOfTask(99)",
      "SetVar(1,2",     "SumVar(1,1,1)", "PlayTone(0,1)", "If(0,1,9,2,3)",
  };
  std::string text;
  text.reserve(static_cast<size_t>(lineCount) * 18);
  int line = 0;
  for (int i = 0; i < 40 && line < lineCount; ++i, ++line) {
    text += "#DEFINE(NAME" + std::to_string(i) + "," + std::to_string(i % 32) + ")\r\n";
  }
  if (line < lineCount) {
    text += "#DEFINE(SPEED,1)\r\n#DEFINE(TURN,2)\r\n";
    line += 2;
  }
  size_t good = 0;
  size_t bad = 0;
  for (; line < lineCount; ++line) {
    text += (line % 10 == 9) ? kBad[bad++ % std::size(kBad)] : kGood[good++ % std::size(kGood)];
    text += "\r\n";
  }
  return text;
}

}  // namespace tolle::bench
