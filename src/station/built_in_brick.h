// The station's built-in simulated brick: one brick of each kind, made when first used and
// kept for the station's whole run, whichever port it is reached through. Switching the
// port away and back, or closing and reopening the link, finds the brick as it was left,
// with its programs still running at the chosen speed meanwhile.
//
// Its memory (sim/brick_memory.h) lives on between runs in a state file in the settings
// folder: restored at start, written at the end through a temporary file renamed over the
// old one. A file that does not read is moved aside (its name with ".damaged" added) so the
// next run does not meet it again, and the brick starts empty.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "brick/link/transport.h"
#include "brick/sim/real_time.h"
#include "brick/sim/sim_brick.h"

namespace tolle::station {

class BuiltInBrick {
 public:
  BuiltInBrick();

  // The brick of a kind, made on first use with firmware in place.
  sim::SimBrick& Brick(protocol::BrickKind kind);
  // The brick of a kind if it was made.
  sim::SimBrick* Made(protocol::BrickKind kind);
  // The brick last reached through a transport (or asked for by Brick), if any.
  sim::SimBrick* Current() { return current_; }

  // A transport to the brick of a kind; the brick outlives it.
  std::unique_ptr<link::Transport> Transport(protocol::BrickKind kind);

  // Brings the current brick's clock up to now (a view calls it before it looks).
  void Sync() { clock_.Sync(); }
  void SetSpeed(sim::Speed speed) { clock_.SetSpeed(speed); }
  sim::Speed GetSpeed() const { return clock_.GetSpeed(); }

  // Restores the bricks from the state file. A missing file is no problem (answers empty);
  // a file that does not read, or whose programs do not fit, is set aside and the answer is
  // the message for the user; the bricks then start empty.
  std::string Restore(const std::filesystem::path& file);
  // Writes the bricks made so far; false, with the reason in `why`, when it failed.
  bool Save(const std::filesystem::path& file, std::string* why = nullptr) const;

 private:
  std::array<std::unique_ptr<sim::SimBrick>, 2> bricks_;
  sim::SimBrick* current_ = nullptr;
  // Drives the current brick; starts on a placeholder until a brick is chosen.
  std::unique_ptr<sim::SimBrick> idle_;
  sim::RealTimeDriver clock_;
};

// The state file's name in the settings folder.
inline constexpr std::string_view kSimStateFileName = "SIMBRICK.STATE";

}  // namespace tolle::station
