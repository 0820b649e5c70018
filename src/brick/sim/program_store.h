// The brick's user memory: the program slots with their tasks and subroutines, and the
// datalog, laid out in one block of memory.
//
// Layout: code is stored slot by slot, and in each slot the subroutines before the tasks,
// each in number order (the order of the memory map); deleting or replacing a body
// compacts the memory. The datalog lives right after the code and moves with it. A body
// that is not defined occupies no bytes, so its memory-map address equals the address of
// the next one (the pointer table of a compacted memory).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tolle::sim {

// Fixed figures of one brick kind.
struct MemoryLimits {
  int slots;
  int tasksPerSlot;
  int subsPerSlot;
  uint16_t memoryStart;  // first byte of user memory
  uint16_t memoryEnd;    // one past the last byte ("last valid address" of the map)
};

// RCX: 5 slots × (10 tasks, 8 subs), 6 KB of user memory from 0xCEBA.
inline constexpr MemoryLimits kRcxLimits{5, 10, 8, 0xCEBA, 0xE6BA};
// CyberMaster: one program of 4 tasks and 4 subs. Its memory size is not published; the
// simulated brick gives it the RCX's 6 KB at the same addresses.
inline constexpr MemoryLimits kCyberMasterLimits{1, 4, 4, 0xCEBA, 0xE6BA};

enum class BodyKind : uint8_t { kSub, kTask };

class ProgramStore {
 public:
  explicit ProgramStore(const MemoryLimits& limits);

  const MemoryLimits& Limits() const { return limits_; }

  // The code of a body (empty when undefined). Out-of-range numbers give an empty body.
  const std::vector<uint8_t>& Body(int slot, BodyKind kind, int number) const;
  bool Defined(int slot, BodyKind kind, int number) const;
  bool ValidNumber(BodyKind kind, int number) const;

  // Replaces a body with `size` zero bytes, to be filled by WriteBody. False when the new
  // size does not fit beside the other code and `reservedBytes` (the datalog); the old body
  // counts as free.
  bool Allocate(int slot, BodyKind kind, int number, int size, int reservedBytes);
  // Writes bytes at `offset` of an allocated body; bytes beyond its size are dropped.
  void WriteBody(int slot, BodyKind kind, int number, int offset, const uint8_t* data, int count);
  void Delete(int slot, BodyKind kind, int number);
  void DeleteAll(int slot, BodyKind kind);

  // Bytes taken by code, and the address where a body starts.
  int CodeBytes() const { return codeBytes_; }
  uint16_t Address(int slot, BodyKind kind, int number) const;
  uint16_t CodeEnd() const { return static_cast<uint16_t>(limits_.memoryStart + codeBytes_); }
  // Free bytes after code and the reserved datalog.
  int FreeBytes(int datalogBytes) const;

 private:
  std::vector<uint8_t>& Slot(int slot, BodyKind kind, int number);
  int Index(int slot, BodyKind kind, int number) const;

  MemoryLimits limits_;
  // Bodies in memory order: per slot, subs then tasks.
  std::vector<std::vector<uint8_t>> bodies_;
  std::vector<uint8_t> defined_;
  int codeBytes_ = 0;
};

}  // namespace tolle::sim
