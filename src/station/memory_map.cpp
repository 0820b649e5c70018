/*
 * Turns a memory-map answer into the texts of the memory-map window's labels, and runs the
 * memory-map button. ViewMemMap picks the layout for the brick kind and reads every figure through
 * MemMapFigure, so labels past the end of a short answer stay empty. RCX answers fill the first
 * set of labels and other kinds the second. The bar is set only when used and top are both present
 * and consistent. The button saves the send and debug modes, turns both on for the alive check and
 * the map line, and restores them before returning.
 */
#include "station/memory_map.h"

#include "language/messages.h"
#include "station/data_tool_texts.h"

namespace tolle::station {
namespace {

// Pads with spaces and never cuts, so "42" becomes "42" plus six spaces and columns line up under
// MemMapHeadings.
std::string Column(std::string figure) {
  if (figure.size() < kMemMapColumnWidth) figure.resize(kMemMapColumnWidth, ' ');
  return figure;
}

// The figures of a range that the answer holds, one slot per line.
std::string RangeText(const std::vector<int16_t>& answer, const MemMapRange& range) {
  std::string text;
  for (size_t i = 0; i < range.count; ++i) {
    const std::optional<int16_t> figure = MemMapFigure(answer, range.first + i);
    // The first missing figure ends the range, so a short answer leaves no gaps or padding after
    // it.
    if (!figure) break;
    // A newline opens each slot after the first: with perSlot 4, figures 0 to 3 share a line and
    // figure 4 starts the next.
    if (i > 0 && i % range.perSlot == 0) text += '\n';
    text += Column(std::to_string(*figure));
  }
  return text;
}

std::string Single(const std::vector<int16_t>& answer, std::optional<size_t> k) {
  if (!k) return {};
  const std::optional<int16_t> figure = MemMapFigure(answer, *k);
  return figure ? std::to_string(*figure) : std::string();
}

}  // namespace

std::string MemMapHeadings(size_t columns) {
  std::string text;
  for (size_t c = 0; c < columns; ++c) text += Column(std::to_string(c));
  return text;
}

MemMapView ViewMemMap(const std::vector<int16_t>& answer, BrickKind kind) {
  MemMapView view;
  // The error code is the answer's first element; an empty answer shows kNoneReturned instead.
  view.errorCode = answer.empty() ? std::string(text::kNoneReturned) : std::to_string(answer[0]);
  view.rcx = kind == BrickKind::kRcx;
  const MemMapLayout& layout = MemMapLayoutFor(kind);
  const std::string subs = RangeText(answer, layout.subs);
  const std::string jobs = RangeText(answer, layout.jobs);
  const std::string used = Single(answer, layout.memUsed);
  const std::string top = Single(answer, layout.memTop);
  if (view.rcx) {
    view.sub1 = subs;
    view.job1 = jobs;
    view.log = Single(answer, layout.log);
    view.currentLog = Single(answer, layout.currentLog);
    view.memUsed = used;
    view.memTop = top;
  } else {
    view.sub2 = subs;
    view.job2 = jobs;
    view.cyberUsed = used;
    view.cyberTop = top;
  }
  const std::optional<int16_t> usedFigure = MemMapFigure(answer, layout.memUsed);
  const std::optional<int16_t> topFigure = MemMapFigure(answer, layout.memTop);
  if (usedFigure && topFigure && *topFigure > 0 && *usedFigure >= 0 && *usedFigure <= *topFigure) {
    view.barUsed = *usedFigure;
    view.barTop = *topFigure;
  }
  return view;
}

bool RunMemMapButton(Language& lang, const LinkSetup& setup) {
  ScreenPort& screen = lang.screen;
  Globals& g = lang.g;
  // Saved so the caller's own modes come back whichever way the alive check goes.
  const bool sendBefore = g.gbSendToBrick;
  const bool debugBefore = g.gbDebugMode;
  ApplyLinkSetup(lang.brick, setup);
  lang.brick.OpenLink();
  screen.DoEvents();
  g.gbSendToBrick = true;
  g.gbDebugMode = true;
  screen.ShowProgress(text::kVerifyingBrick);
  screen.DoEvents();
  bool ok = false;
  if (!lang.brick.IsBrickAlive()) {
    screen.MessageBox(msg::kBrickCommErrorTitle, msg::kBrickCommError, MessageIcon::Exclamation,
                      MessageButtons::Ok);
    screen.CloseProgress();
  } else {
    screen.ShowProgress(text::kGettingMemMap);
    screen.DoEvents();
    ok = lang.DoCommand(text::kMemMapLine);
    screen.DoEvents();
    screen.CloseProgress();
  }
  g.gbDebugMode = debugBefore;
  g.gbSendToBrick = sendBefore;
  return ok;
}

}  // namespace tolle::station
