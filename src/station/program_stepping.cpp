#include "station/program_stepping.h"

#include <utility>

#include "language/program_lines.h"

namespace tolle::station {
namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineReader reader(text);
  std::string_view line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

std::string_view StripBom(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// Editor lines that do not reach the text sent as they stand: #INCLUDE lines (replaced by the
// file) and #DEFINE lines (taken out), told apart as the preprocessing does.
bool StartsUpper(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = line[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// The editor's other lines reach the text sent in order; what comes in between them came
// from included files. Counting the lines still to come tells which: while more lines are left
// to send than editor lines to match them, and an #INCLUDE stands before the next editor line,
// the line came from that file.
std::vector<int> EditorLines(std::string_view editorText, std::string_view sentText) {
  const std::vector<std::string_view> editor = Lines(StripBom(editorText));
  const std::vector<std::string_view> sent = Lines(StripBom(sentText));
  std::vector<bool> kept(editor.size());
  std::vector<size_t> keptFrom(editor.size() + 1, 0);  // kept lines from here on
  for (size_t e = editor.size(); e-- > 0;) {
    const std::string_view line = PrepareLine(editor[e]);
    kept[e] = !StartsUpper(line, "#DE") && !StartsUpper(line, "#IN");
    keptFrom[e] = keptFrom[e + 1] + (kept[e] ? 1 : 0);
  }
  std::vector<int> out(sent.size(), -1);
  size_t e = 0;
  for (size_t s = 0; s < sent.size(); ++s) {
    bool include = false;
    while (e < editor.size() && !kept[e]) {
      include = include || StartsUpper(PrepareLine(editor[e]), "#IN");
      if (include && sent.size() - s > keptFrom[e]) break;
      ++e;
    }
    if (e == editor.size() || !kept[e]) continue;  // a line of an included file
    if (editor[e] != sent[s]) continue;            // not this editor's text: leave it unmapped
    out[s] = static_cast<int>(e);
    ++e;
  }
  return out;
}

std::map<sim::BodyRef, protocol::LineMap> EditorLineMaps(
    const std::vector<link::RcxLink::SentBody>& bodies, const std::vector<int>& editorLines) {
  std::map<sim::BodyRef, protocol::LineMap> maps;
  for (const auto& body : bodies) {
    const sim::BodyRef ref{body.kind == protocol::Assembler::BodyKind::kTask ? sim::BodyKind::kTask
                                                                             : sim::BodyKind::kSub,
                           body.number};
    protocol::LineMap map = body.lines;
    for (protocol::LineMark& mark : map) {
      const bool known = mark.line >= 0 && static_cast<size_t>(mark.line) < editorLines.size();
      mark.line = known ? editorLines[static_cast<size_t>(mark.line)] : -1;
    }
    maps[ref] = std::move(map);
  }
  return maps;
}

ProgramStepping::ProgramStepping() = default;
ProgramStepping::~ProgramStepping() = default;

void ProgramStepping::Use(sim::SimBrick* brick) {
  if (brick == brick_) return;
  debugger_.reset();
  brick_ = brick;
  if (brick_ == nullptr) return;
  debugger_ = std::make_unique<sim::Debugger>(*brick_);
  debugger_->SetLineMaps(maps_);
  ApplyBreakpoints();
}

void ProgramStepping::SetLineMaps(std::map<sim::BodyRef, protocol::LineMap> maps) {
  maps_ = std::move(maps);
  if (!debugger_) return;
  debugger_->SetLineMaps(maps_);
  ApplyBreakpoints();
}

void ProgramStepping::ToggleBreakpoint(int line) {
  if (line < 0) return;
  if (!lines_.erase(line)) lines_.insert(line);
  ApplyBreakpoints();
}

bool ProgramStepping::HasCode(int line) const {
  for (const auto& [body, map] : maps_) {
    for (const protocol::LineMark& mark : map) {
      if (mark.line == line) return true;
    }
  }
  return false;
}

void ProgramStepping::ApplyBreakpoints() {
  if (!debugger_) return;
  std::set<sim::Breakpoint> breakpoints;
  for (int line : lines_) {
    for (const sim::Breakpoint& b : debugger_->BreakpointsOfLine(line)) breakpoints.insert(b);
  }
  debugger_->SetBreakpoints(std::move(breakpoints));
}

void ProgramStepping::Run() {
  if (!debugger_) return;
  debugger_->Halt();
  debugger_->Continue();
  brick_->StartTask(0);
}

// The step is run at once, instruction by instruction, so the next line shows without
// waiting for the clock: the brick runs ahead of the wall clock by the few instructions a line
// takes. A step that needs longer (a wait, other busy tasks) goes on with the clock.
void ProgramStepping::Step() {
  if (!debugger_) return;
  const bool idle = brick_->Tasks().RunningCount() == 0;
  debugger_->Step();
  if (idle) brick_->StartTask(0);
  const sim::Vm& vm = brick_->Tasks();
  for (int64_t ran = 0; ran < kStepAheadMicros && vm.RunningCount() > 0 && !vm.Paused();
       ran += sim::Vm::kInstructionMicros) {
    brick_->Advance(sim::Vm::kInstructionMicros);
  }
}

void ProgramStepping::Continue() {
  if (debugger_) debugger_->Continue();
}

void ProgramStepping::Stop() {
  if (debugger_) debugger_->Halt();
}

ProgramStepping::View ProgramStepping::Look() const {
  View view;
  if (!debugger_) return view;
  const bool running = brick_->Tasks().RunningCount() > 0;
  const auto stopped = debugger_->Stopped();
  view.run = HasProgram();
  view.step = HasProgram();
  view.cont = stopped.has_value();
  view.stop = running;
  if (stopped) {
    view.stoppedLine = stopped->line;
    const std::string where = stopped->body.kind == sim::BodyKind::kTask
                                  ? "task " + std::to_string(stopped->body.number)
                                  : "subroutine " + std::to_string(stopped->body.number);
    view.status = stopped->line >= 0
                      ? "Stopped at line " + std::to_string(stopped->line + 1) + " in " + where
                      : "Stopped in " + where;
  } else if (running) {
    view.status = "Running";
  } else {
    view.status = HasProgram() ? "Not running" : "Download a program to step through it";
  }
  return view;
}

}  // namespace tolle::station
