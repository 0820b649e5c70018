/*
 * Checks KeyHints, which turns the release of an editor key into actions: whether the code is
 * recoloured, the message cleared, or the line and syntax hints shown. It also checks the text
 * built by LineHint and SyntaxHint. Each test uses a fresh KeyHints, because the recolour decision
 * depends on the keys released before it.
 */
#include "window/key_hints.h"

#include <gtest/gtest.h>

#include "support/fake_brick.h"
#include "support/recording_screen.h"

namespace tolle {
namespace {

// Trace: Down before any sideways move gives no recolour. After Left, Up recolours only when live
// colouring is on, and that recolour starts the count again. Enter released between Right and Down
// also clears the pending sideways move.
TEST(KeyHints, UpOrDownRecoloursOnlyAfterASidewaysMove) {
  KeyHints hints;
  EXPECT_FALSE(hints.Released(EditorKey::kDown, true).recolour);
  hints.Released(EditorKey::kLeft, true);
  EXPECT_FALSE(hints.Released(EditorKey::kUp, false).recolour) << "live colouring off";
  EXPECT_TRUE(hints.Released(EditorKey::kUp, true).recolour);
  EXPECT_FALSE(hints.Released(EditorKey::kDown, true).recolour) << "the count starts again";
  hints.Released(EditorKey::kRight, true);
  hints.Released(EditorKey::kEnter, true);
  EXPECT_FALSE(hints.Released(EditorKey::kDown, true).recolour) << "Enter resets the count";
}

TEST(KeyHints, WhichKeysShowWhat) {
  struct Case {
    const char* name;
    EditorKey key;
    bool clearMessage;
    bool showLine;
    bool showSyntax;
  };
  // Only Enter and Backspace clear the message. A plain letter (kOther) asks for none of the three
  // actions.
  const Case cases[] = {
      {"enter", EditorKey::kEnter, true, true, false},
      {"backspace", EditorKey::kBackspace, true, true, false},
      {"left", EditorKey::kLeft, false, true, true},
      {"tab", EditorKey::kTab, false, true, true},
      {"shift", EditorKey::kShift, false, true, true},
      {"letter", EditorKey::kOther, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyHints hints;
    const KeyActions actions = hints.Released(c.key, true);
    EXPECT_EQ(actions.clearMessage, c.clearMessage);
    EXPECT_EQ(actions.showLine, c.showLine);
    EXPECT_EQ(actions.showSyntax, c.showSyntax);
  }
}

TEST(KeyHints, HintTexts) {
  Globals g;
  testing::RecordingScreen screen;
  testing::FakeBrick brick;
  // SyntaxHint needs a Language to look up command formats, so one is built over a recording
  // screen and a fake brick. The last check confirms that building a hint writes no result to that
  // screen.
  Language lang(g, screen, brick);
  EXPECT_EQ(LineHint(7), "Ln:7");
  EXPECT_EQ(LineHint(12345), "Ln:12345");
  // The command name is matched whatever its case and despite leading spaces or an unfinished
  // argument list. An unknown name gives an empty string.
  EXPECT_EQ(SyntaxHint(lang, "SetVar(1,2,3"), "Format: SetVar(VarNo,Source,Number)");
  EXPECT_EQ(SyntaxHint(lang, "  on(0)"), "Format: On(Motorlist)");
  EXPECT_EQ(SyntaxHint(lang, "Nonsense"), "");
  EXPECT_TRUE(screen.results.empty()) << "a hint reports nothing";
}

}  // namespace
}  // namespace tolle
