/*
 * Keeps every body as its own byte vector in one flat array, ordered slot by slot with subroutines
 * before tasks, and keeps a running total of code bytes so free space needs no recount. Index maps
 * a slot, kind and number to that position, or to -1 when any of them is out of range. Every
 * accessor checks Index first, so bad numbers read as an empty body or do nothing. Address derives
 * a compacted memory address by summing the sizes of all bodies before the one asked for.
 */
#include "brick/sim/program_store.h"

#include <algorithm>

namespace tolle::sim {
namespace {
// Body returns a reference, so invalid positions need an object that outlives the call.
const std::vector<uint8_t> kEmpty;
}

ProgramStore::ProgramStore(const MemoryLimits& limits) : limits_(limits) {
  // One position per body in every slot; on the RCX that is 5 * (10 + 8) = 90.
  const size_t count = static_cast<size_t>(limits.slots) *
                       static_cast<size_t>(limits.tasksPerSlot + limits.subsPerSlot);
  bodies_.resize(count);
  defined_.resize(count, 0);
}

bool ProgramStore::ValidNumber(BodyKind kind, int number) const {
  const int limit = kind == BodyKind::kSub ? limits_.subsPerSlot : limits_.tasksPerSlot;
  return number >= 0 && number < limit;
}

int ProgramStore::Index(int slot, BodyKind kind, int number) const {
  if (slot < 0 || slot >= limits_.slots || !ValidNumber(kind, number)) return -1;
  const int perSlot = limits_.subsPerSlot + limits_.tasksPerSlot;
  // RCX example: slot 1, task 2 gives 1 * 18 + 8 + 2 = 28.
  return slot * perSlot + (kind == BodyKind::kSub ? number : limits_.subsPerSlot + number);
}

const std::vector<uint8_t>& ProgramStore::Body(int slot, BodyKind kind, int number) const {
  const int i = Index(slot, kind, number);
  return i < 0 ? kEmpty : bodies_[static_cast<size_t>(i)];
}

bool ProgramStore::Defined(int slot, BodyKind kind, int number) const {
  const int i = Index(slot, kind, number);
  return i >= 0 && defined_[static_cast<size_t>(i)] != 0;
}

bool ProgramStore::Allocate(int slot, BodyKind kind, int number, int size, int reservedBytes) {
  const int i = Index(slot, kind, number);
  if (i < 0 || size < 0) return false;
  auto& body = bodies_[static_cast<size_t>(i)];
  const int capacity = limits_.memoryEnd - limits_.memoryStart;
  // The old body's size is taken off before the new size is added, so replacing a body counts its
  // old bytes as free.
  if (codeBytes_ - static_cast<int>(body.size()) + size + reservedBytes > capacity) return false;
  codeBytes_ += size - static_cast<int>(body.size());
  body.assign(static_cast<size_t>(size), 0);
  // A size of 0 still marks the body defined, giving a defined body that occupies no bytes.
  defined_[static_cast<size_t>(i)] = 1;
  return true;
}

void ProgramStore::WriteBody(int slot, BodyKind kind, int number, int offset, const uint8_t* data,
                             int count) {
  const int i = Index(slot, kind, number);
  if (i < 0 || offset < 0) return;
  auto& body = bodies_[static_cast<size_t>(i)];
  const int size = static_cast<int>(body.size());
  // The count is clamped to the bytes left after offset; an offset at or past the end gives n <= 0
  // and writes nothing.
  const int n = std::min(count, size - offset);
  if (n > 0) std::copy(data, data + n, body.begin() + offset);
}

void ProgramStore::Delete(int slot, BodyKind kind, int number) {
  const int i = Index(slot, kind, number);
  if (i < 0) return;
  auto& body = bodies_[static_cast<size_t>(i)];
  codeBytes_ -= static_cast<int>(body.size());
  body.clear();
  body.shrink_to_fit();
  defined_[static_cast<size_t>(i)] = 0;
}

void ProgramStore::DeleteAll(int slot, BodyKind kind) {
  const int count = kind == BodyKind::kSub ? limits_.subsPerSlot : limits_.tasksPerSlot;
  for (int n = 0; n < count; ++n) Delete(slot, kind, n);
}

uint16_t ProgramStore::Address(int slot, BodyKind kind, int number) const {
  // An invalid body gives -1, the loop never runs, and the answer is the start of user memory.
  const int end = Index(slot, kind, number);
  int address = limits_.memoryStart;
  for (int i = 0; i < end; ++i) address += static_cast<int>(bodies_[static_cast<size_t>(i)].size());
  return static_cast<uint16_t>(address);
}

int ProgramStore::FreeBytes(int datalogBytes) const {
  return limits_.memoryEnd - limits_.memoryStart - codeBytes_ - datalogBytes;
}

}  // namespace tolle::sim
