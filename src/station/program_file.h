// Program files (*.rcp): plain text, lines separated by CR LF, the whole text followed by one
// CR LF when saved. No Qt: tested without a window.
//
// Encoding: a file that is valid UTF-8 is read as UTF-8; any other file is read as Latin-1
// (every byte is a character), and the program is saved back in the encoding it came in, so a
// file from an 8-bit editor round-trips unchanged. A UTF-8 file that starts with a byte-order
// mark (other systems' editors write one) is loaded without it and saved with it again. Texts
// inside the station are UTF-8 with "\n" line breaks (the editor's own form).
//
// Limits: a file larger than kMaxProgramBytes, or one holding NUL bytes (not a text), is
// refused with a reason instead of loading it into the editor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shared/text_file.h"

namespace tolle::station {

enum class TextEncoding : uint8_t { kUtf8, kUtf8WithMark, kLatin1 };

// A 5,000-line program is about 150 KB; this leaves room for twenty-five times that, and a
// file of this size loads and colours in about a second. The same limit as the language's
// own reading of programs and includes.
inline constexpr uintmax_t kMaxProgramBytes = kMaxTextBytes;

enum class LoadFailure : uint8_t { kNone, kCannotRead, kTooLarge, kNotText };

struct LoadedProgram {
  LoadFailure failure = LoadFailure::kNone;
  std::string text;  // UTF-8, "\n" line breaks
  TextEncoding encoding = TextEncoding::kUtf8;
};

LoadedProgram LoadProgramFile(const std::filesystem::path& file);

// Writes text (UTF-8, "\n" line breaks) followed by one line break, with CR LF line breaks, in
// the given encoding (UTF-8 instead when the text has characters Latin-1 cannot hold; the
// encoding actually used is stored back). The text goes to a temporary file in the same folder
// that is renamed over the old file, so a failure leaves the old file as it was. False on
// failure.
bool SaveProgramFile(const std::filesystem::path& file, std::string_view text,
                     TextEncoding& encoding);

// Pieces of the above, exposed for tests.
bool IsValidUtf8(std::string_view bytes);
// The length of the valid UTF-8 character at the start of bytes (1 for ASCII); 0 when the
// bytes there are not one.
size_t Utf8Length(std::string_view bytes);
std::string Latin1ToUtf8(std::string_view bytes);
// False when a character is beyond Latin-1.
bool Utf8ToLatin1(std::string_view text, std::string& out);
// CR LF, lone CR and lone LF become "\n".
std::string ToEditorLineBreaks(std::string_view text);
// "\n" becomes CR LF.
std::string ToFileLineBreaks(std::string_view text);

}  // namespace tolle::station
