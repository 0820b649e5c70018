// The station's shared state: one instance per station (each test makes its own).
//
// Field names are the station's long-standing names: g = global, then b bool, i 16-bit
// integer, s string, v array. Flags are plain bools (the "True" of the command language).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/brick_control.h"
#include "shared/brick_kind.h"
#include "shared/settings.h"

namespace tolle {

inline constexpr int kDefineSlots = 100;
inline constexpr int kArgSlots = 6;

struct Define {
  std::string Name;
  std::string Value;
  bool Free() const { return Name.empty() && Value.empty(); }
};

// The settings come first: StationSettings is the part RCX.CFG keeps.
struct Globals : StationSettings {
  // Modes, set by the callers of the dispatcher.
  bool gbSendToBrick = false;
  bool gbDebugMode = false;
  bool gbProgramMode = false;
  bool gbDebugConsole = false;
  bool gbLookupOnly = false;

  // Per-line state of the dispatcher.
  std::string gsCurLine;
  std::string gsErrorText;
  std::string gsCmdSyntax;
  bool gbTextArgs = false;
  std::array<std::string, kArgSlots> gsArgs;

  // The define table.
  std::array<Define, kDefineSlots> gDefines;
  int16_t giDefineCount = 0;
  int16_t giFreeDefine = 0;

  // The last battery reading (the brick panel's gauge and the PBBattery command).
  int16_t giBatteryLevel = 0;

  // Data handed to windows by the data commands.
  int16_t giDatalogLast = -1;
  std::vector<DatalogEntry> gvDatalog;
  RetransmitStats gvShortTermStats{};
  RetransmitStats gvLongTermStats{};
  bool gbShowShortTerm = false;
};

}  // namespace tolle
