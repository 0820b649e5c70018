// The commands of the language and their handlers.
//
// The dispatcher recognises a line's command by its prefix and calls RunCommand; each
// command's row (syntax template, refusals, argument kinds, brick operation, failure tail)
// is read by one generic handler sequence.
#pragma once

#include <cstdint>
#include <string_view>

#include "language/language.h"

namespace tolle {

enum class Command : uint8_t {
  // Variables
  SetVar,
  SumVar,
  SubVar,
  MulVar,
  DivVar,
  SgnVar,
  AbsVar,
  AndVar,
  OrVar,
  // Program structure and flow
  BeginOfTask,
  EndOfTask,
  EndOfTaskNoDownload,
  BeginOfSub,
  EndOfSub,
  EndOfSubNoDownload,
  GoSub,
  If,
  Else,
  EndIf,
  While,
  EndWhile,
  Loop,
  EndLoop,
  Wait,
  SelectPrgm,
  StartTask,
  StopTask,
  StopAllTasks,
  DeleteTask,
  DeleteAllTasks,
  DeleteSub,
  DeleteAllSubs,
  // Outputs, sensors, sound, messages, system
  On,
  Off,
  Float,
  SetFwd,
  SetRwd,
  AlterDir,
  SetPower,
  Drive,
  OnWait,
  OnWaitDifferent,
  ClearTachoCounter,
  SetSensorType,
  SetSensorMode,
  ClearSensorValue,
  ClearTimer,
  PlayTone,
  PlaySystemSound,
  SendPBMessage,
  ClearPBMessage,
  SelectDisplay,
  SetWatch,
  PBTxPower,
  PBTurnOff,
  PBBattery,
  TowerAlive,
  TowerAndCableConnected,
  Pause,
  // Data transfer
  Poll,
  PollTo,
  UploadDatalog,
  UpDatalogTo,
  MemMap,
  MMapTo,
  GetShortTermRetransStatistics,
  GetLongTermRetransmitStatistics,
  SetDataLog,
  DatalogNext,
  SetRetransmitRetries,
  ExeStart,
  // Preprocessing directives
  Define,
  Include,
};

inline constexpr int kCommandCount = static_cast<int>(Command::Include) + 1;

// The syntax template of a command, exactly as shown to the user (e.g. "AlterDir(Motorlist)").
std::string_view SyntaxTemplate(Command command);

// Runs the command's handler on the whole line (in its own casing). Sets gsCmdSyntax first;
// in lookup-only mode that is all it does.
bool RunCommand(Language& lang, Command command, std::string_view line);

}  // namespace tolle
