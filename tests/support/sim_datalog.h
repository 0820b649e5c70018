// Fills a simulated brick's datalog by handing its wire input the requests a program would
// make (SetDataLog, then SetVar and DatalogNext per record), so tests and benchmarks start
// from a log of known size and values without spending line time on it. The replies are
// thrown away.
#pragma once

#include <cstdint>
#include <vector>

#include "brick/protocol/frame.h"
#include "brick/protocol/instructions.h"
#include "brick/sim/sim_brick.h"

namespace tolle::testing {

// The value logged as record i (1-based): falls below zero and comes back, so signs show.
inline int16_t SimDatalogValue(int i) {
  return static_cast<int16_t>((i * 37) % 501 - 250);
}

// Makes a log of `records` records (entry 0, the size entry, not counted), record i logging
// variable i % 32 with the value SimDatalogValue(i).
inline void FillSimDatalog(sim::SimBrick& brick, int records) {
  const protocol::Encoder encoder(BrickKind::kRcx);
  const auto send = [&brick](const protocol::Instruction& instruction) {
    std::vector<uint8_t> frame;
    protocol::AppendFrame(frame, BrickKind::kRcx, instruction.bytes());
    brick.Receive(frame);
    brick.AdvanceMs(200);  // ample for the short reply to go out at line speed
    brick.TakeOutput();
  };
  send(encoder.SetDataLog(static_cast<int16_t>(records)));
  // SetVar and DatalogNext alternate, so no request repeats the one before it (which the
  // brick would take for a retry).
  for (int i = 1; i <= records; ++i) {
    const auto variable = static_cast<int16_t>(i % 32);
    send(encoder.SetVar(variable, 2, SimDatalogValue(i)));
    send(encoder.DatalogNext(0, variable));
  }
}

}  // namespace tolle::testing
