/*
 * Implements the CLI screen. Results text goes to standard output with each CR LF reduced to LF.
 * Message boxes go to standard error and get a cautious automatic answer, and poll, datalog,
 * memory map and statistics results print as plain lines. A CR that ends one piece of results text
 * is held in pendingCr_ until the next piece or Flush, which the destructor and ClearResults both
 * call. This way a CR LF split across two appends still prints as one LF.
 */
#include "cli/stdout_screen.h"

#include <chrono>
#include <thread>

#include "cli/terminal_text.h"
#include "shared/process.h"

namespace tolle::cli {

StdoutScreen::StdoutScreen(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

StdoutScreen::~StdoutScreen() {
  Flush();
}

void StdoutScreen::ClearResults() {
  // What was printed stays printed; a new run starts a new results text.
  Flush();
  resultsEmpty_ = true;
}

void StdoutScreen::AppendResults(std::string_view text, bool isError) {
  if (text.empty()) return;
  resultsEmpty_ = false;
  hadErrors_ = hadErrors_ || isError;
  WriteResults(Printable(text));
}

void StdoutScreen::WriteResults(std::string_view text) {
  if (pendingCr_) {
    pendingCr_ = false;
    // Example: "a\r" then "\nb" prints "a\nb", while "a\r" then "b" prints "a\rb".
    if (text.front() != '\n') out_.put('\r');
  }
  size_t start = 0;
  while (start < text.size()) {
    const size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
      out_.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
      return;
    }
    out_.write(text.data() + start, static_cast<std::streamsize>(cr - start));
    if (cr + 1 == text.size()) {
      pendingCr_ = true;
      return;
    }
    // A lone CR is kept. The CR of a CR LF is dropped, and the LF goes out with the next stretch
    // of text.
    if (text[cr + 1] != '\n') out_.put('\r');
    start = cr + 1;
  }
}

void StdoutScreen::Flush() {
  if (pendingCr_) out_.put('\r');
  pendingCr_ = false;
  out_.flush();
}

MessageAnswer StdoutScreen::MessageBox(std::string_view title, std::string_view text, MessageIcon,
                                       MessageButtons buttons) {
  std::string plain = Printable(text);
  // Each CR LF becomes one LF; the search resumes at the inserted LF.
  for (size_t at = plain.find("\r\n"); at != std::string::npos; at = plain.find("\r\n", at)) {
    plain.replace(at, 2, "\n");
  }
  err_ << title << ": " << plain << '\n';
  // Nobody can answer: questions are answered with their cautious choice.
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
  }
  return MessageAnswer::Ok;
}

uint32_t StdoutScreen::TickCount() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  // Milliseconds since construction, cut to 32 bits, so the count wraps after about 49.7 days.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void StdoutScreen::Pause(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void StdoutScreen::ShowPollResult(int16_t value) {
  out_ << "Poll Result: " << value << '\n';
}

void StdoutScreen::ShowDatalog(const std::vector<DatalogEntry>& entries) {
  for (const DatalogEntry& e : entries) out_ << e.type << ' ' << e.number << ' ' << e.value << '\n';
}

void StdoutScreen::ShowMemMap(const std::vector<int16_t>& map) {
  for (int16_t value : map) out_ << value << '\n';
}

void StdoutScreen::ShowStatistics(const RetransmitStats& stats, bool) {
  for (const auto& row : stats) {
    for (size_t i = 0; i < row.size(); ++i) out_ << (i ? " " : "") << row[i];
    out_ << '\n';
  }
}

bool StdoutScreen::StartProgram(const std::string& path) {
  return StartProcess(path);
}

}  // namespace tolle::cli
