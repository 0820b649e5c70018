// What a simulated brick keeps while its batteries stay in: whether firmware is loaded, the
// programs, the datalog, the variables and the program slot. The station saves it in a state
// file when it ends and restores it when it starts, so the built-in brick keeps its memory
// like a real one; tollemarcher-sim does the same with --state.
//
// The state file is text, one brick per section, so it can be looked at and compared:
//
//   Tollemarcher simulated brick state 1
//   brick RCX                        (or CyberMaster)
//   firmware running                 (none, loaded or running)
//   slot 0
//   variables 0 0 ... 0              (32 values)
//   datalog 20                       (capacity; 0 = no datalog)
//   log 0x00 17                      (one line per record in use: type and value)
//   task 0 0 1302...                 (slot, number, the code in hex; "sub" likewise)
//   end
//
// The first line names the file and its version; a file without it is foreign, a later
// version is refused, and anything that does not read (a line cut off, a value out of
// range, code that does not fit in memory, a section without its "end") makes the whole
// file damaged: nothing of it is used.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "brick/protocol/opcodes.h"
#include "brick/sim/datalog.h"
#include "brick/sim/program_store.h"

namespace tolle::sim {

using protocol::BrickKind;

enum class FirmwareState : uint8_t { kNone, kLoaded, kRunning };

struct StoredBody {
  int slot = 0;
  BodyKind kind = BodyKind::kTask;
  int number = 0;
  std::vector<uint8_t> code;
  friend bool operator==(const StoredBody&, const StoredBody&) = default;
};

struct BrickMemory {
  BrickKind kind = BrickKind::kRcx;
  FirmwareState firmware = FirmwareState::kRunning;
  int slot = 0;
  std::array<int16_t, 32> variables{};
  int datalogCapacity = 0;
  std::vector<LogRecord> datalog;  // the records in use, without the size entry
  std::vector<StoredBody> bodies;
  friend bool operator==(const BrickMemory&, const BrickMemory&) = default;
};

inline constexpr std::string_view kStateFileHeader = "Tollemarcher simulated brick state";
inline constexpr int kStateFileVersion = 1;

std::string FormatBrickMemories(const std::vector<BrickMemory>& bricks);

struct ParsedMemories {
  std::vector<BrickMemory> bricks;
  // Empty when the text was read; otherwise why nothing of it is used.
  std::string problem;
};
ParsedMemories ParseBrickMemories(std::string_view text);

// Reads a state file. A missing file gives no bricks and no message. A file that does not
// read is moved aside (its name with ".damaged" added, replacing an older one) so the next
// run does not meet it again; the message then tells the user what happened and why.
struct StateFileRead {
  std::vector<BrickMemory> bricks;
  std::string message;
};
StateFileRead ReadStateFile(const std::filesystem::path& file);

// The text the user reads about a state file that was set aside (`asideAs` empty when it
// could not be moved).
std::string StateFileSetAsideMessage(const std::filesystem::path& file,
                                     const std::filesystem::path& asideAs,
                                     const std::string& problem);

}  // namespace tolle::sim
