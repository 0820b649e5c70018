/*
 * Turns the two rows of a retransmission table into twelve decimal strings per column, under the
 * short-term or long-term caption.
 */
#include "station/retransmit_view.h"

#include "station/data_tool_texts.h"

namespace tolle::station {

RetransmitView ViewRetransmitStats(const RetransmitStats& stats, bool shortTerm) {
  RetransmitView view;
  view.caption = shortTerm ? text::kShortTermCaption : text::kLongTermCaption;
  for (size_t i = 0; i < view.dim1.size(); ++i) {
    view.dim1[i] = std::to_string(stats[0][i]);
    view.dim2[i] = std::to_string(stats[1][i]);
  }
  return view;
}

}  // namespace tolle::station
