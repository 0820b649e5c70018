/*
 * Checks that Printable passes plain text, tabs, line breaks and well-formed UTF-8, including a
 * no-break space, through unchanged. Each byte of a control character, DEL, a C1 control, a lone
 * Latin-1 byte, a cut multibyte sequence or an overlong form is written as a backslash, x and two
 * lower-case hex digits.
 */
#include "cli/terminal_text.h"

#include <gtest/gtest.h>

namespace tolle::cli {
namespace {

TEST(Printable, NonPrintingBytesAreEscaped) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // The NUL case passes its length 3 explicitly, since a plain literal would end at that byte. In
  // the C1 case only the two bytes of the control are escaped and the following "2J" is kept.
  const Case cases[] = {
      {"plain", "SetVar(1,2,3)", "SetVar(1,2,3)"},
      {"line breaks and tabs", "a\tb\r\nc\rd\n", "a\tb\r\nc\rd\n"},
      {"escape sequence", "On(0)\x1b[2J", "On(0)\\x1b[2J"},
      {"bell, NUL and DEL", std::string("\x07\0\x7f", 3), "\\x07\\x00\\x7f"},
      {"other scripts", "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac \xf0\x9f\x98\x80",
       "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"C1 control (CSI)", "a\xc2\x9b\x32J", "a\\xc2\\x9b2J"},
      {"no-break space", "a\xc2\xa0z", "a\xc2\xa0z"},
      {"Latin-1 byte", "Gr\xfc\xdf\x65", "Gr\\xfc\\xdfe"},
      {"cut sequence", "ab\xe2\x82", "ab\\xe2\\x82"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Printable(c.text), c.shown);
  }
}

}  // namespace
}  // namespace tolle::cli
