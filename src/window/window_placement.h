// Where the station places its windows. No Qt: tested without a window.
#pragma once

namespace tolle {

struct Placement {
  int left = 0;
  int top = 0;
};

// The results window: its left edge at the main window's left edge, its vertical middle on the
// main window's lower edge, so it overlaps the lower part of the main window.
inline Placement ResultsPlacement(int mainLeft, int mainTop, int mainHeight, int resultsHeight) {
  return {mainLeft, mainTop + mainHeight - resultsHeight / 2};
}

}  // namespace tolle
