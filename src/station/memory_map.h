// The memory map as the station shows it: what each label of the memory-map window holds for a
// map answer (error code first), and the memory-map button's run.
//
// Ranges (subroutine and task addresses) are laid out one program slot per line, each figure in
// a column of kMemMapColumnWidth characters, so a fixed-pitch label puts every figure under its
// column heading. Every label not reached by a short map is left empty: nothing from an
// earlier map is ever shown beside a newer one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "language/language.h"
#include "shared/brick_kind.h"
#include "shared/link_setup.h"
#include "shared/mem_map_layout.h"

namespace tolle::station {

inline constexpr size_t kMemMapColumnWidth = 8;

struct MemMapView {
  std::string errorCode;  // Label1
  bool rcx = true;        // ssRCXTab shown, else ssCyberTab
  // RCX: lblSub1, lblJob1, lblLog, lblCurrentLog, lblMemUsed, lblMemTop.
  std::string sub1, job1, log, currentLog, memUsed, memTop;
  // CyberMaster: lblSub2, lblJob2, CyberUsed, CyberTop.
  std::string sub2, job2, cyberUsed, cyberTop;
  // The memory bar: MemUsed and MemTop when the map holds both and they make sense
  // (0 <= used <= top, top > 0).
  std::optional<int32_t> barUsed, barTop;
};

MemMapView ViewMemMap(const std::vector<int16_t>& answer, BrickKind kind);

// The column headings 0 .. columns-1 in the ranges' layout.
std::string MemMapHeadings(size_t columns);

// The memory-map button: link set-up, "Verifying Brick...", the alive check (the "Brick
// Communication Error" box when the brick does not answer), "Getting MemMap...", then the line
// "MemMap()" dispatched with sending on. The modes are those of the caller again afterwards (so
// an open debug console keeps its own). True when the line succeeded.
bool RunMemMapButton(Language& lang, const LinkSetup& setup);

}  // namespace tolle::station
