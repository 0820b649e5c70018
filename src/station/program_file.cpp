/*
 * Converts between the bytes of a program file and the editor's UTF-8 text with "\n" breaks.
 * Loading checks the size, reads the whole file and refuses NUL bytes. It then takes the file as
 * UTF-8 when every character passes Utf8Length, else as Latin-1, and normalises the line breaks.
 * Saving goes the other way: CR LF breaks plus a final CR LF, Latin-1 narrowing when the file came
 * in Latin-1, and a byte-order mark when it had one. The file is then written atomically.
 */
#include "station/program_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "shared/atomic_file.h"

namespace tolle::station {

size_t Utf8Length(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  size_t extra = 0;
  uint32_t code = 0;
  // Leads C0 and C1 are left out because they could only start overlong two-byte forms. Leads
  // above F4 would pass U+10FFFF, and continuation bytes 80 to BF cannot lead; all of these return
  // 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off at the end fails: a lead E2 with only one byte after it needs two.
  if (bytes.size() <= extra) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto follow = static_cast<unsigned char>(bytes[k]);
    if ((follow & 0xC0) != 0x80) return 0;
    code = (code << 6) | (follow & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode.
  if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return extra + 1;
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t length = Utf8Length(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // Each byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives C3 A9, that is 0xC0 | 3 and
      // 0x80 | 0x29.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool Utf8ToLatin1(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
      const auto follow = static_cast<unsigned char>(text[++i]);
      out += static_cast<char>(((c & 0x03) << 6) | (follow & 0x3F));
    } else {
      return false;
    }
  }
  return true;
}

std::string ToEditorLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // CR LF counts as one break and a lone CR becomes "\n" too, so "a\rb\r\nc" gives "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ToFileLineBreaks(std::string_view text) {
  std::string out;
  // Reserves one extra byte per 16 for the CRs to come; the string grows past that when needed.
  out.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

LoadedProgram LoadProgramFile(const std::filesystem::path& file) {
  LoadedProgram loaded;
  std::error_code error;
  // A missing or unreadable file gives an error here instead of throwing.
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    loaded.failure = LoadFailure::kCannotRead;
    return loaded;
  }
  // The size is checked before reading, so an oversized file is never read into memory.
  if (size > kMaxProgramBytes) {
    loaded.failure = LoadFailure::kTooLarge;
    return loaded;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    loaded.failure = LoadFailure::kCannotRead;
    return loaded;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // Getting fewer bytes than file_size reported counts as unreadable, so a cut-off text is never
  // loaded.
  if (in.bad() || static_cast<uintmax_t>(in.gcount()) != size) {
    loaded.failure = LoadFailure::kCannotRead;
    return loaded;
  }
  if (bytes.find('\0') != std::string::npos) {
    loaded.failure = LoadFailure::kNotText;
    return loaded;
  }
  // The mark is stripped only on the UTF-8 path; on the Latin-1 path any mark bytes stay as three
  // characters.
  if (IsValidUtf8(bytes)) {
    if (StripByteOrderMark(bytes)) loaded.encoding = TextEncoding::kUtf8WithMark;
    loaded.text = ToEditorLineBreaks(bytes);
  } else {
    loaded.encoding = TextEncoding::kLatin1;
    loaded.text = ToEditorLineBreaks(Latin1ToUtf8(bytes));
  }
  return loaded;
}

bool SaveProgramFile(const std::filesystem::path& file, std::string_view text,
                     TextEncoding& encoding) {
  std::string content = ToFileLineBreaks(text);
  // Every save ends with one CR LF after the last line.
  content += "\r\n";
  TextEncoding used = encoding;
  if (encoding == TextEncoding::kLatin1) {
    std::string latin1;
    // Narrowing fails on any character above U+00FF, and the whole file is then written as UTF-8
    // without a mark.
    if (Utf8ToLatin1(content, latin1)) {
      content = std::move(latin1);
    } else {
      used = TextEncoding::kUtf8;
    }
  }
  // The mark goes in after the line breaks are converted and stays the first bytes of the file.
  if (used == TextEncoding::kUtf8WithMark) content.insert(0, kByteOrderMark);
  if (!WriteFileAtomically(file, content)) return false;
  // The encoding is reported back only after the write succeeds, so a failed save leaves the
  // caller's encoding as it was.
  encoding = used;
  return true;
}

}  // namespace tolle::station
