/*
 * Checks the command-line screen that sends results to one stream and messages to another. The
 * first test feeds each case's pieces to AppendResults in order. It reads the stream only after
 * the screen is destroyed, so a carriage return held back at the end of the last piece has been
 * printed by then. The second test follows the empty and error flags across appends and a clear,
 * then checks what a message box writes to the error stream.
 */
#include "cli/stdout_screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tolle::cli {
namespace {

TEST(StdoutScreen, CrLfBecomesLfAcrossPieces) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    const char* printed;
  };
  const Case cases[] = {
      {"whole pairs", {"a\r\nb\r\n"}, "a\nb\n"},
      {"pair split between pieces", {"a\r", "\nb"}, "a\nb"},
      {"lone carriage return kept", {"a\rb"}, "a\rb"},
      {"carriage return before another piece", {"a\r", "b"}, "a\rb"},
      {"carriage return at the very end", {"a\r"}, "a\r"},
      {"no line break", {"max", "imum"}, "maximum"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    {
      // The inner block ends the screen's life before out.str() is read. A "\r" ending one piece
      // is held until the next piece shows whether "\n" follows, so a lone trailing one appears
      // only once the screen is gone.
      StdoutScreen screen(out, err);
      for (const auto& piece : c.pieces) screen.AppendResults(piece, true);
    }
    EXPECT_EQ(out.str(), c.printed) << c.name;
  }
}

TEST(StdoutScreen, TracksErrorsAndEmptiness) {
  std::ostringstream out;
  std::ostringstream err;
  StdoutScreen screen(out, err);
  EXPECT_TRUE(screen.ResultsEmpty());
  screen.AppendResults("<--------Syntax check OK-------->\r\n", false);
  EXPECT_FALSE(screen.ResultsEmpty());
  EXPECT_FALSE(screen.HadErrors());
  screen.ClearResults();
  EXPECT_TRUE(screen.ResultsEmpty());
  // The second argument marks the text as an error: true here sets HadErrors, while the false
  // append above left it unset, and ClearResults in between did not set it either.
  screen.AppendResults("bad\r\n", true);
  EXPECT_TRUE(screen.HadErrors());

  // A yes/no box gets No without asking anyone, and its CRLF text is printed as "Title: " plus the
  // text with LF line ends.
  EXPECT_EQ(
      screen.MessageBox("Title", "one\r\ntwo", MessageIcon::Exclamation, MessageButtons::YesNo),
      MessageAnswer::No);
  EXPECT_EQ(err.str(), "Title: one\ntwo\n");
}

}  // namespace
}  // namespace tolle::cli
