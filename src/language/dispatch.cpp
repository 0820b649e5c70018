// The prefix table of the dispatcher.
//
// Rows that the table narrows in two steps ("DE" and then "DELETEALLS") are written with their
// full prefix: the full prefix starts with the narrowing one, so the result is the same. The end
// commands of tasks and subroutines carry one more condition: a line that holds "SUB" anywhere
// (in any case) is an end of a subroutine, else an end of a task.
#include "language/dispatch.h"

#include <array>

namespace tolle {
namespace {

// NoSubInLine lets a row match only when the line holds no "SUB" in any case; this is how an end
// of a task is told apart from an end of a subroutine.
enum class SubRule : uint8_t { None, NoSubInLine };

// One table entry: a line whose upper-cased start equals prefix is that command, subject to
// subRule.
struct Row {
  std::string_view prefix;  // upper case
  SubRule subRule;
  Command command;
};

using C = Command;
// Rows with the same first character must be adjacent. Within each group no prefix starts another
// prefix, for example "ON(" and "ONWAIT(", so at most one row of a group can match a given line.
constexpr Row kRows[] = {
    {"AB", SubRule::None, C::AbsVar},
    {"AL", SubRule::None, C::AlterDir},
    {"AN", SubRule::None, C::AndVar},
    {"BEGINOFS", SubRule::None, C::BeginOfSub},
    {"BEGINOFT", SubRule::None, C::BeginOfTask},
    {"CLEARPB", SubRule::None, C::ClearPBMessage},
    {"CLEARSE", SubRule::None, C::ClearSensorValue},
    {"CLEARTI", SubRule::None, C::ClearTimer},
    {"CLEARTA", SubRule::None, C::ClearTachoCounter},
    {"DA", SubRule::None, C::DatalogNext},
    {"DELETEALLS", SubRule::None, C::DeleteAllSubs},
    {"DELETEALLT", SubRule::None, C::DeleteAllTasks},
    {"DELETESUB(", SubRule::None, C::DeleteSub},
    {"DELETETASK", SubRule::None, C::DeleteTask},
    {"DI", SubRule::None, C::DivVar},
    {"DR", SubRule::None, C::Drive},
    {"ELSE", SubRule::None, C::Else},
    {"ENDI", SubRule::None, C::EndIf},
    {"ENDL", SubRule::None, C::EndLoop},
    {"ENDOFSUB(", SubRule::None, C::EndOfSub},
    {"ENDOFSUBN", SubRule::None, C::EndOfSubNoDownload},
    {"ENDOFTASK(", SubRule::NoSubInLine, C::EndOfTask},
    {"ENDOFTASKN", SubRule::NoSubInLine, C::EndOfTaskNoDownload},
    {"ENDW", SubRule::None, C::EndWhile},
    {"EXES", SubRule::None, C::ExeStart},
    {"FLO", SubRule::None, C::Float},
    {"GETL", SubRule::None, C::GetLongTermRetransmitStatistics},
    {"GETS", SubRule::None, C::GetShortTermRetransStatistics},
    {"GOSU", SubRule::None, C::GoSub},
    {"IF", SubRule::None, C::If},
    {"L", SubRule::None, C::Loop},
    {"ME", SubRule::None, C::MemMap},
    {"MM", SubRule::None, C::MMapTo},
    {"MU", SubRule::None, C::MulVar},
    {"OFF", SubRule::None, C::Off},
    {"ON(", SubRule::None, C::On},
    {"ONWAIT(", SubRule::None, C::OnWait},
    {"ONWAITD", SubRule::None, C::OnWaitDifferent},
    {"ORV", SubRule::None, C::OrVar},
    {"PAUSE", SubRule::None, C::Pause},
    {"PBBAT", SubRule::None, C::PBBattery},
    {"PBTUR", SubRule::None, C::PBTurnOff},
    {"PBTXP", SubRule::None, C::PBTxPower},
    {"PLAYS", SubRule::None, C::PlaySystemSound},
    {"PLAYT", SubRule::None, C::PlayTone},
    {"POLL(", SubRule::None, C::Poll},
    {"POLLT", SubRule::None, C::PollTo},
    {"SELECTD", SubRule::None, C::SelectDisplay},
    {"SELECTP", SubRule::None, C::SelectPrgm},
    {"SENDP", SubRule::None, C::SendPBMessage},
    {"SETDA", SubRule::None, C::SetDataLog},
    {"SETFW", SubRule::None, C::SetFwd},
    {"SETPO", SubRule::None, C::SetPower},
    {"SETRE", SubRule::None, C::SetRetransmitRetries},
    {"SETRW", SubRule::None, C::SetRwd},
    {"SETSENSORM", SubRule::None, C::SetSensorMode},
    {"SETSENSORT", SubRule::None, C::SetSensorType},
    {"SETVA", SubRule::None, C::SetVar},
    {"SETWA", SubRule::None, C::SetWatch},
    {"SGNVA", SubRule::None, C::SgnVar},
    {"START", SubRule::None, C::StartTask},
    {"STOPA", SubRule::None, C::StopAllTasks},
    {"STOPT", SubRule::None, C::StopTask},
    {"SUBVA", SubRule::None, C::SubVar},
    {"SUMVA", SubRule::None, C::SumVar},
    {"TOWERAL", SubRule::None, C::TowerAlive},
    {"TOWERAN", SubRule::None, C::TowerAndCableConnected},
    {"UPD", SubRule::None, C::UpDatalogTo},
    {"UPL", SubRule::None, C::UploadDatalog},
    {"WA", SubRule::None, C::Wait},
    {"WH", SubRule::None, C::While},
    {"#D", SubRule::None, C::Define},
    {"#I", SubRule::None, C::Include},
};
// Group bounds are uint8_t, so the table can hold at most 255 rows.
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// For each first character, the range [begin, end) of its rows (rows of a group are adjacent).
struct Group {
  // A character that starts no row keeps begin == end == 0, an empty range.
  uint8_t begin = 0;
  uint8_t end = 0;
};

// Built at compile time in a single pass over kRows.
constexpr std::array<Group, 256> MakeGroups() {
  std::array<Group, 256> groups{};
  for (int i = 0; i < kRowCount; ++i) {
    auto& g = groups[static_cast<unsigned char>(kRows[i].prefix[0])];
    // An empty group takes this row as its start, and later rows of the same character only move
    // end; rows that were not adjacent would pull the rows between them into the range.
    if (g.begin == g.end) g.begin = static_cast<uint8_t>(i);
    g.end = static_cast<uint8_t>(i + 1);
  }
  return groups;
}
constexpr std::array<Group, 256> kGroups = MakeGroups();

// Case-insensitive search for "SUB" anywhere in the line; for example "endofsub(3)" finds it at
// index 5.
bool ContainsSubUpper(std::string_view line) {
  // The bound i + 3 <= size keeps the three-character window inside the line; a line shorter than
  // three characters never enters the loop.
  for (size_t i = 0; i + 3 <= line.size(); ++i) {
    if (UpperAscii(line[i]) == 'S' && UpperAscii(line[i + 1]) == 'U' &&
        UpperAscii(line[i + 2]) == 'B') {
      return true;
    }
  }
  return false;
}

}  // namespace

// Only the line's characters are upper-cased, so a lower-case letter in upperPrefix never matches.
bool StartsWithUpper(std::string_view line, std::string_view upperPrefix) {
  // Checked first so the loop never reads past the end of a short line.
  if (line.size() < upperPrefix.size()) return false;
  for (size_t i = 0; i < upperPrefix.size(); ++i) {
    if (UpperAscii(line[i]) != upperPrefix[i]) return false;
  }
  return true;
}

// Example: "endofsub(2)" gives 'E', the E group is tried in table order, and "ENDOFSUB(" matches.
LineClass ClassifyLine(std::string_view line) {
  if (line.empty()) return {};
  const char first = UpperAscii(line[0]);
  // Comments carry SetVar only as filler; command is meaningful only for LineKind::Command.
  if (first == '<') return {LineKind::Comment, Command::SetVar};
  if (first == '/') {
    // A single '/' is not a comment and is returned as Invalid.
    if (line.size() >= 2 && line[1] == '/') return {LineKind::SlashComment, Command::SetVar};
    return {};
  }
  const Group group = kGroups[static_cast<unsigned char>(first)];
  // A first character with no rows has an empty range, so the loop is skipped and the line is
  // Invalid.
  for (int i = group.begin; i < group.end; ++i) {
    const Row& row = kRows[i];
    if (!StartsWithUpper(line, row.prefix)) continue;
    // A task-end line holding "SUB" is skipped here, and no later E row matches it, so
    // "EndOfTask(Sub)" ends Invalid rather than becoming a subroutine end.
    if (row.subRule == SubRule::NoSubInLine && ContainsSubUpper(line)) continue;
    return {LineKind::Command, row.command};
  }
  return {};
}

}  // namespace tolle
