// Recognising a line's command from the prefix of its upper-cased text.
//
// The first character chooses a group of rows; within the group the rows are tried in table
// order and the first whose prefix matches wins. Only the characters a prefix needs are
// upper-cased, so recognising a line costs a few comparisons and no allocation.
#pragma once

#include <string_view>

#include "language/commands.h"

namespace tolle {

enum class LineKind : uint8_t {
  Command,       // a command of the table; see `command`
  Comment,       // starts with "<"
  SlashComment,  // starts with "//"
  Invalid,       // matches no row
};

struct LineClass {
  LineKind kind = LineKind::Invalid;
  Command command = Command::SetVar;  // meaningful only for LineKind::Command
};

// Classifies a line (leading blanks already removed).
LineClass ClassifyLine(std::string_view line);

// ASCII upper case of one character; other bytes are returned as they are.
inline char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// True when the line, upper-cased, starts with the upper-case prefix.
bool StartsWithUpper(std::string_view line, std::string_view upperPrefix);

}  // namespace tolle
