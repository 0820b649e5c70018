// Argument counting and splitting shared by every command handler.
#pragma once

#include <cstdint>
#include <string_view>

#include "language/language.h"

namespace tolle {

// Empties gsArgs(0..5).
void ClearArgs(Language& lang);

// Counts the arguments between the parentheses; accepts expected, or expected-1 when the
// last is optional. Reports and answers false otherwise.
bool CheckArgCount(Language& lang, std::string_view line, int expected, bool lastOptional);

// Cuts the arguments into gsArgs, starting at the 1-based character position pos (right
// after the opening parenthesis). keepFirstChar is cleared once the first character was
// kept, as callers rely on. Unless gbTextArgs is set, the arguments are then checked as
// numbers (define names replaced first).
bool SplitArgs(Language& lang, std::string_view line, int64_t pos, bool allowEmpty,
               bool& keepFirstChar, bool spacesInThird);
inline bool SplitArgs(Language& lang, std::string_view line, int64_t pos) {
  bool keepFirst = false;
  return SplitArgs(lang, line, pos, false, keepFirst, false);
}

// Every non-empty argument (after define substitution) is made of digits and '-' only.
bool CheckNumericArgs(Language& lang);

// Replaces gsArgs(index) by a define's value when it equals the define's name (any case);
// the scan goes on through later slots.
void SubstituteDefine(Language& lang, int index);

// Waits ms milliseconds by the tick count; pending events run every few milliseconds and the
// wait sleeps in between.
void Delay(Language& lang, int32_t ms);

}  // namespace tolle
