// Text from a program file as the CLI shows it on a terminal: a line of a binary file must not
// send control sequences to it. Only the CLI's output is treated so; the station's windows and
// the result files keep the text as it is.
#pragma once

#include <string>
#include <string_view>

namespace tolle::cli {

// The text with every non-printing byte written as \xNN (lowercase hex): control characters
// other than tab, line feed and carriage return, DEL, bytes that are not part of valid UTF-8,
// and the C1 controls U+0080..U+009F (their two bytes). Everything else, other scripts
// included, is kept as it is.
std::string Printable(std::string_view text);

}  // namespace tolle::cli
