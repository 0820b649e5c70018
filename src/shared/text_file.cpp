/*
 * Reads a whole stream or file into memory up to a byte limit, and reports failure as a
 * ReadFailure with a reason a person can read. ReadTextFile turns away folders and files that do
 * not open, then hands the stream to ReadText. ReadText asks for at most limit + 1 bytes in 64 KB
 * chunks.
 */
#include "shared/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <system_error>

namespace tolle {
namespace {

// "4 MB" for a whole number of megabytes, else the bytes.
std::string SizeText(size_t bytes) {
  constexpr size_t kMegabyte = size_t{1} << 20;
  // Example: 4194304 gives "4 MB"; 1048577 gives "1048577 bytes".
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

TextRead Failed(ReadFailure failure, std::string reason) {
  TextRead read;
  read.failure = failure;
  read.reason = std::move(reason);
  return read;
}

}  // namespace

TextRead ReadText(std::istream& in, size_t limit) {
  TextRead read;
  // One byte more than the limit tells a text of exactly the limit from a longer one.
  char buffer[1 << 16];
  while (read.text.size() <= limit) {
    // Example: with a limit of 100 and 100 bytes held, one more byte is asked for; getting it
    // marks the text too large.
    const size_t want = std::min(sizeof buffer, limit + 1 - read.text.size());
    in.read(buffer, static_cast<std::streamsize>(want));
    const auto got = static_cast<size_t>(in.gcount());
    read.text.append(buffer, got);
    // A short read means the end of the stream or an error; in.bad() below tells the two apart.
    if (got < want) break;
  }
  if (in.bad()) return Failed(ReadFailure::kCannotRead, std::strerror(errno));
  if (read.text.size() > limit) {
    return Failed(ReadFailure::kTooLarge, "it is larger than " + SizeText(limit));
  }
  return read;
}

TextRead ReadTextFile(const std::filesystem::path& file, size_t limit) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    return Failed(ReadFailure::kCannotRead, std::strerror(EISDIR));
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  // EIO stands in for the reason when the open left errno at zero.
  if (!in) return Failed(ReadFailure::kCannotRead, std::strerror(errno != 0 ? errno : EIO));
  return ReadText(in, limit);
}

bool StripByteOrderMark(std::string& text) {
  // A text shorter than the mark compares unequal, so an empty text answers false.
  if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) != 0) return false;
  text.erase(0, kByteOrderMark.size());
  return true;
}

}  // namespace tolle
