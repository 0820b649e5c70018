// The preprocessing commands (#DEFINE and #INCLUDE) and the two passes over a program text
// that apply them (Language::ExpandIncludes and Language::RegisterDefines, declared with the
// Language class).
#pragma once

#include <string_view>

#include "language/language.h"

namespace tolle {

// Include files nest at most this deep; a deeper #INCLUDE fails its line.
inline constexpr int kMaxIncludeDepth = 16;
// One pass includes at most this many files.
inline constexpr int kMaxIncludes = 1000;
// The expanded text may grow to at most this many bytes through includes.
inline constexpr size_t kMaxExpandedBytes = size_t{256} << 20;

// #DEFINE(VarName,Number): registers a name for a number in the first free slot.
bool RunDefineCommand(Language& lang, std::string_view line);

// #INCLUDE(FileName): reads the named file into lang.includeText, without the byte-order mark
// an editor may have put before its first line. A relative name is looked up in
// lang.programDir, then in the current folder. A file larger than a program may be
// (kMaxTextBytes) fails like one that cannot be read.
bool RunIncludeCommand(Language& lang, std::string_view line);

}  // namespace tolle
