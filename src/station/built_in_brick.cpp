/*
 * Keeps one simulated brick per kind, made on first use, and a single real-time driver that
 * advances only the current brick. Brick switches the driver, syncing the outgoing brick first.
 * Transport hands out transports bound to a brick and the shared clock. Restore rebuilds both
 * slots from a state file and replaces the live bricks only when every memory restored. Save
 * writes the memories of the bricks made so far.
 */
#include "station/built_in_brick.h"

#include <system_error>

#include "brick/link/sim_transport.h"
#include "shared/atomic_file.h"

namespace tolle::station {
namespace {

size_t IndexOf(protocol::BrickKind kind) {
  // Slot 1 holds the CyberMaster; every other kind shares slot 0.
  return kind == protocol::BrickKind::kCyberMaster ? 1 : 0;
}

}  // namespace

// idle_ is declared before clock_, so it already exists when the driver is given it.
BuiltInBrick::BuiltInBrick() : idle_(std::make_unique<sim::SimBrick>()), clock_(*idle_) {}

sim::SimBrick& BuiltInBrick::Brick(protocol::BrickKind kind) {
  std::unique_ptr<sim::SimBrick>& brick = bricks_[IndexOf(kind)];
  if (!brick) {
    sim::SimOptions options;
    options.kind = kind;
    brick = std::make_unique<sim::SimBrick>(options);
  }
  if (current_ != brick.get()) {
    // The brick left behind keeps its clock where it was, as if time stood still for it.
    if (current_ != nullptr) clock_.Sync();
    current_ = brick.get();
    clock_.Drive(*current_);
  }
  return *brick;
}

sim::SimBrick* BuiltInBrick::Made(protocol::BrickKind kind) {
  return bricks_[IndexOf(kind)].get();
}

std::unique_ptr<link::Transport> BuiltInBrick::Transport(protocol::BrickKind kind) {
  return std::make_unique<link::SimTransport>(Brick(kind), clock_);
}

std::string BuiltInBrick::Restore(const std::filesystem::path& file) {
  sim::StateFileRead read = sim::ReadStateFile(file);
  if (!read.message.empty()) return read.message;
  std::array<std::unique_ptr<sim::SimBrick>, 2> restored;
  for (const sim::BrickMemory& memory : read.bricks) {
    sim::SimOptions options;
    options.kind = memory.kind;
    auto brick = std::make_unique<sim::SimBrick>(options);
    // The first memory that does not fit abandons the whole restore, leaving the live bricks
    // untouched; an empty aside path is passed when the rename failed.
    if (!brick->RestoreMemory(memory)) {
      std::filesystem::path aside = file;
      aside += ".damaged";
      std::error_code error;
      std::filesystem::rename(file, aside, error);
      if (error) aside.clear();
      return sim::StateFileSetAsideMessage(
          file, aside, "its programs and datalog do not fit in the brick's memory");
    }
    // A kind appearing twice in the file keeps the later memory.
    restored[IndexOf(memory.kind)] = std::move(brick);
  }
  // The driver is moved to the placeholder before the old bricks are destroyed, so it never points
  // at a freed brick.
  current_ = nullptr;
  clock_.Drive(*idle_);
  bricks_ = std::move(restored);
  return {};
}

bool BuiltInBrick::Save(const std::filesystem::path& file, std::string* why) const {
  std::vector<sim::BrickMemory> memories;
  for (const auto& brick : bricks_) {
    // Slots never made are left out of the file.
    if (brick) memories.push_back(brick->Memory());
  }
  return WriteFileAtomically(file, sim::FormatBrickMemories(memories), why);
}

}  // namespace tolle::station
