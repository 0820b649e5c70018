/*
 * Reads the RCX datalog into the language globals and shows it, naming each phase on the progress
 * window. RetrieveDatalog first takes the entry count from entry 0. It then pulls pieces through
 * UploadDatalog into a local vector, which replaces gvDatalog only after the last piece has
 * arrived. Fail routes every early exit through a box and CloseProgress, so the progress window
 * never stays open.
 */
#include "station/datalog_retrieval.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "language/driver.h"
#include "shared/brick_kind.h"

namespace tolle::station {

namespace {

// The box comes before the progress window is closed. Returning the outcome lets each caller fail
// in a single return statement.
DatalogOutcome Fail(ScreenPort& screen, DatalogOutcome outcome, std::string_view title,
                    std::string_view text) {
  screen.MessageBox(title, text, MessageIcon::Exclamation, MessageButtons::Ok);
  screen.CloseProgress();
  return outcome;
}

DatalogOutcome RetrievalError(ScreenPort& screen) {
  return Fail(screen, DatalogOutcome::kRetrievalError, datalog_text::kRetrievalErrorTitle,
              datalog_text::kRetrievalError);
}

void Phase(ScreenPort& screen, std::string_view text) {
  screen.ShowProgress(text);
  // DoEvents lets the new phase text be painted before the brick calls that follow block.
  screen.DoEvents();
}

}  // namespace

DatalogOutcome RetrieveDatalog(Language& lang) {
  ScreenPort& screen = lang.screen;
  BrickControl& brick = lang.brick;
  Phase(screen, datalog_text::kVerifying);
  if (lang.g.giBrickType != kRcx) {
    return Fail(screen, DatalogOutcome::kWrongBrick, datalog_text::kWrongBrickTitle,
                datalog_text::kWrongBrick);
  }
  OpenBrickLink(lang);
  if (!brick.IsBrickAlive()) {
    return Fail(screen, DatalogOutcome::kNoBrick, datalog_text::kNoBrickTitle,
                datalog_text::kNoBrick);
  }

  Phase(screen, datalog_text::kCheckingSize);
  const std::optional<std::vector<DatalogEntry>> head = brick.UploadDatalog(0, 1);
  // If entry 0 holds 0, the loop below never runs and an empty log is shown with giDatalogLast set
  // to -1.
  if (!head || head->empty() || head->front().value < 0) return RetrievalError(screen);
  const int count = head->front().value;

  Phase(screen, datalog_text::kRetrieving);
  std::vector<DatalogEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  int from = 0;
  int remaining = count;
  while (remaining > 0) {
    // For example, a count of 120 asks for 50 entries from 0, then 50 from 50, then 20 from 100.
    const int size = std::min(remaining, kDatalogPieceEntries);
    remaining -= size;
    const auto piece = brick.UploadDatalog(static_cast<int16_t>(from), static_cast<int16_t>(size));
    // Fewer entries than asked for: the log was cleared or made anew while it was read.
    if (!piece || piece->size() < static_cast<size_t>(size)) return RetrievalError(screen);
    // Only the first size entries are kept if a piece comes back longer than asked, so from stays
    // in step with entries.size().
    entries.insert(entries.end(), piece->begin(), piece->begin() + size);
    from += size;
    screen.SetProgress(static_cast<int64_t>(entries.size()), count);
  }

  // This is the index of the last entry, which is -1 when the count was 0.
  lang.g.giDatalogLast = static_cast<int16_t>(static_cast<int>(entries.size()) - 1);
  lang.g.gvDatalog = std::move(entries);
  screen.ShowDatalog(lang.g.gvDatalog);
  screen.CloseProgress();
  return DatalogOutcome::kShown;
}

}  // namespace tolle::station
