// What the statistics window shows for one of the link's retransmission tables: its caption and
// the twelve rows of the two columns ("1st Dim." and "2nd Dim.").
#pragma once

#include <array>
#include <string>

#include "shared/brick_control.h"

namespace tolle::station {

struct RetransmitView {
  std::string caption;
  std::array<std::string, 12> dim1;  // lblDim1(0..11): row 0 of the table
  std::array<std::string, 12> dim2;  // lblDim2(0..11): row 1 of the table
};

// The counters are shown whole: a count past 32767 is shown as it is, not cut to 16 bits.
RetransmitView ViewRetransmitStats(const RetransmitStats& stats, bool shortTerm);

}  // namespace tolle::station
