/*
 * Parses S-record text into a firmware image and builds the RCX firmware download. ReadSRecords
 * splits the text at CR, LF or CRLF and checks each record's form, count and checksum. It copies
 * data records into an image indexed from kFirmwareBase, growing it as needed, and stops at the
 * first damaged line with its number. ReadFirmwareFile only loads the file and hands the text on.
 * FirmwareDownload checks the brick and the size, splits the image with TransferBlocks, then puts
 * the delete and start requests in front and the unlock request at the end.
 */
#include "brick/protocol/firmware.h"

#include <fstream>
#include <sstream>

namespace tolle::protocol {
namespace {

constexpr std::string_view kTrimZerosHeader = "?LIB_VERSION_L00";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Address bytes of each record type (S0..S9); 0 = not a record type we know.
constexpr int kAddressBytes[] = {2, 2, 3, 4, 0, 2, 0, 4, 3, 2};

std::string LineError(size_t line, std::string_view what) {
  return "firmware file line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace

FirmwareRead ReadSRecords(std::string_view text) {
  FirmwareRead result;
  std::vector<uint8_t>& image = result.image.bytes;
  std::vector<bool> present;
  bool anyData = false;
  bool trimZeros = false;
  size_t lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    // A CRLF pair counts as one line break, so line numbers in errors match what an editor shows.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    ++lineNo;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty()) continue;

    // At least "S", the type digit and two count digits are needed, which guarantees that bytes[0]
    // exists below.
    if (line.size() < 4 || line[0] != 'S' || line[1] < '0' || line[1] > '9') {
      result.error = LineError(lineNo, "not an S-record");
      return result;
    }
    int type = line[1] - '0';
    // The type digit is checked above to be 0..9, so the index stays in range. Types 4 and 6 have
    // 0 in the table and are refused.
    int addressBytes = kAddressBytes[type];
    if (addressBytes == 0) {
      result.error = LineError(lineNo, "unknown record type S" + std::string(1, line[1]));
      return result;
    }
    std::string_view hex = line.substr(2);
    if (hex.size() % 2 != 0) {
      result.error = LineError(lineNo, "odd number of hex digits");
      return result;
    }
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) {
        result.error = LineError(lineNo, "bad hex digit");
        return result;
      }
      bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    size_t count = bytes[0];
    // The count must equal the number of bytes after it and leave room for the address and the
    // checksum. An S1 record with count 3 holds its two address bytes, the checksum and no data.
    if (count != bytes.size() - 1 || count < static_cast<size_t>(addressBytes) + 1) {
      result.error = LineError(lineNo, "byte count does not match the record");
      return result;
    }
    unsigned sum = 0;
    // The sum covers count, address and data, which is every byte but the last. For bytes 03 80
    // 00, the sum is 0x83 and the checksum must be 0x7C.
    for (size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
    if (static_cast<uint8_t>(~sum) != bytes.back()) {
      result.error = LineError(lineNo, "checksum error");
      return result;
    }
    uint32_t address = 0;
    for (int i = 0; i < addressBytes; ++i) address = address << 8 | bytes[1 + i];
    // The data length is the count minus the address bytes minus the checksum byte.
    std::span<const uint8_t> data(bytes.data() + 1 + addressBytes, count - addressBytes - 1);

    switch (type) {
      case 0:
        // Each S0 record sets or clears the flag, so the last header in the file decides.
        trimZeros = std::string_view(reinterpret_cast<const char*>(data.data()), data.size())
                        .starts_with(kTrimZerosHeader);
        break;
      case 1:
      case 2:
      case 3: {
        if (data.empty()) break;
        // The end is checked as well as the start. 0xFFFE with 3 data bytes reaches past 0x10000
        // and is refused.
        if (address < kFirmwareBase || address + data.size() > kFirmwareBase + kMaxFirmwareBytes) {
          result.error = LineError(lineNo, "data outside the firmware area 8000..FFFF");
          return result;
        }
        size_t at = address - kFirmwareBase;
        // The image only grows; overlapping records are overwritten by the later one.
        if (image.size() < at + data.size()) image.resize(at + data.size(), 0);
        std::copy(data.begin(), data.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
        anyData = true;
        break;
      }
      case 7:
      case 8:
      case 9:
        if (address > 0xFFFF) {
          result.error = LineError(lineNo, "entry point outside the brick's memory");
          return result;
        }
        result.image.entry = static_cast<uint16_t>(address);
        break;
      default:  // S5: record count, nothing to keep
        break;
    }
  }
  // A file made only of headers, entry points or empty data records is rejected here.
  if (!anyData) {
    result.error = "firmware file holds no data";
    return result;
  }
  if (trimZeros) {
    while (!image.empty() && image.back() == 0) image.pop_back();
  }
  return result;
}

FirmwareRead ReadFirmwareFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    FirmwareRead result;
    result.error = "cannot read firmware file " + path;
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ReadSRecords(text.str());
}

uint16_t FirmwareChecksum(std::span<const uint8_t> image) {
  unsigned sum = 0;
  // Images shorter than the span are summed whole. The unsigned sum wraps modulo 65536 when it is
  // narrowed.
  size_t n = std::min(image.size(), kFirmwareChecksumSpan);
  for (size_t i = 0; i < n; ++i) sum += image[i];
  return static_cast<uint16_t>(sum);
}

Requests FirmwareDownload(const Encoder& encoder, const FirmwareImage& image, size_t block) {
  Requests out;
  // Any brick other than the RCX is refused before the image is looked at.
  if (encoder.brick() != BrickKind::kRcx) {
    out.error = "firmware can only be downloaded to the RCX";
    return out;
  }
  if (image.bytes.empty() || image.bytes.size() > kMaxFirmwareBytes) {
    out.error = "firmware image size " + std::to_string(image.bytes.size()) + " is outside 1.." +
                std::to_string(kMaxFirmwareBytes);
    return out;
  }
  out = TransferBlocks(encoder, image.bytes, block);
  if (!out.ok()) return out;
  // The order is delete, then start with the entry and checksum, then the blocks, then the unlock.
  std::vector<std::vector<uint8_t>> head = {
      encoder.DeleteFirmware().ToVector(),
      encoder.StartFirmware(image.entry, FirmwareChecksum(image.bytes)).ToVector()};
  out.requests.insert(out.requests.begin(), head.begin(), head.end());
  out.requests.push_back(encoder.UnlockFirmware());
  return out;
}

}  // namespace tolle::protocol
