// Where each figure stands in the memory map that the brick control's MemMap answers.
//
// The answer's first element is an error code (0: the map could not be read); the map proper
// follows it, its positions k counted from 0 just after the code. These rows are the one
// statement of that layout: the memory-map window, the CLI's labelled listing, the event
// control's datalog sizing and the link's body verification all read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "shared/brick_kind.h"

namespace tolle {

struct MemMapRange {
  size_t first = 0;    // position k of the first figure
  size_t count = 0;    // figures in the range
  size_t perSlot = 0;  // figures per program slot (the columns of a table); count for one slot
};

struct MemMapLayout {
  MemMapRange subs;                  // subroutine start addresses, slot by slot
  MemMapRange jobs;                  // task start addresses, slot by slot
  std::optional<size_t> log;         // start of the datalog (RCX only)
  std::optional<size_t> currentLog;  // the datalog's next free entry (RCX only)
  size_t memUsed = 0;
  size_t memTop = 0;
};

// RCX: 5 slots x 8 subroutines, 5 slots x 10 tasks, then Log, CurrentLog, MemUsed, MemTop.
inline constexpr MemMapLayout kRcxMemMap{.subs = {0, 40, 8},
                                         .jobs = {40, 50, 10},
                                         .log = 90,
                                         .currentLog = 91,
                                         .memUsed = 92,
                                         .memTop = 93};
// CyberMaster: one program of 4 subroutines and 5 tasks; position 9 is not shown.
inline constexpr MemMapLayout kCyberMasterMemMap{.subs = {0, 4, 4},
                                                 .jobs = {4, 5, 5},
                                                 .log = std::nullopt,
                                                 .currentLog = std::nullopt,
                                                 .memUsed = 10,
                                                 .memTop = 11};

inline constexpr const MemMapLayout& MemMapLayoutFor(BrickKind kind) {
  return kind == BrickKind::kRcx ? kRcxMemMap : kCyberMasterMemMap;
}

// The figure at position k of a map answer (error code first), or nothing when the answer is
// too short to hold it.
inline std::optional<int16_t> MemMapFigure(const std::vector<int16_t>& answer, size_t k) {
  if (k + 1 >= answer.size()) return std::nullopt;
  return answer[k + 1];
}

}  // namespace tolle
