/*
 * Writes and reads the simulated bricks' memory as a line-based text file. The file has a header
 * line with its format version, then one section per brick, from "brick <kind>" to "end". Each
 * section holds firmware, slot, variables, datalog capacity, log records, and task or sub bodies
 * as hex. FormatBrickMemories produces that text. ParseBrickMemories checks the header and
 * version, hands the rest to Reader, and keeps no bricks if any line fails. ReadStateFile loads a
 * file; when the file cannot be used, it renames it with a .damaged suffix and returns a message
 * instead of bricks.
 */
#include "brick/sim/brick_memory.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

namespace tolle::sim {
namespace {

constexpr std::string_view kHex = "0123456789abcdef";

std::string_view KindName(BrickKind kind) {
  // Every kind other than kCyberMaster is written as RCX.
  return kind == BrickKind::kCyberMaster ? "CyberMaster" : "RCX";
}

std::string_view FirmwareName(FirmwareState firmware) {
  switch (firmware) {
    case FirmwareState::kNone:
      return "none";
    case FirmwareState::kLoaded:
      return "loaded";
    case FirmwareState::kRunning:
      return "running";
  }
  // Reached only for a value outside the enum's three cases.
  return "none";
}

const MemoryLimits& LimitsOf(BrickKind kind) {
  return kind == BrickKind::kCyberMaster ? kCyberMasterLimits : kRcxLimits;
}

// Splits a line into its blank-separated words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  // Splits on spaces only, so a tab stays part of a word. Runs of spaces give no empty words, so
  // "a  b" gives "a" and "b".
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

std::optional<long> Number(std::string_view word, long low, long high) {
  int base = 10;
  // A "0x" prefix selects base 16, so "0x1F" gives 31. A bare "0x" has size 2, stays decimal and
  // fails. The whole word must be consumed and lie within low..high, otherwise the result is
  // nullopt.
  if (word.size() > 2 && word[0] == '0' && word[1] == 'x') {
    word.remove_prefix(2);
    base = 16;
  }
  long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::vector<uint8_t>> Code(std::string_view hex) {
  // Takes lowercase hex only, because kHex holds lowercase digits. An odd length or any other
  // character gives nullopt, and "a0" gives the single byte 0xA0.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> code;
  code.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const size_t high = kHex.find(hex[i]);
    const size_t low = kHex.find(hex[i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
    code.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return code;
}

// Reads the sections after the header; a message naming the line on the first fault.
class Reader {
 public:
  std::string Read(std::string_view text, std::vector<BrickMemory>& bricks) {
    // Starts at 1 for the header line that ParseBrickMemories already read, and is raised before
    // each line, so messages count lines from the top of the file.
    int lineNumber = 1;
    bool inBrick = false;
    BrickMemory brick;
    while (!text.empty()) {
      const size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
      ++lineNumber;
      // Drops a trailing CR, so files with CRLF line ends read the same.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::vector<std::string_view> w = Words(line);
      if (w.empty()) continue;
      if (!inBrick) {
        // Outside a section only "brick <kind>" is accepted. Blank lines are skipped everywhere.
        if (w[0] != "brick" || w.size() != 2) return Fault(lineNumber, "a brick section");
        if (w[1] == "RCX") {
          // Each section starts from a fresh BrickMemory, so nothing carries over from the
          // previous brick.
          brick = BrickMemory{};
        } else if (w[1] == "CyberMaster") {
          brick = BrickMemory{};
          brick.kind = BrickKind::kCyberMaster;
        } else {
          return Fault(lineNumber, "the brick kind");
        }
        // At most one brick of each kind may appear in a file.
        for (const BrickMemory& other : bricks) {
          if (other.kind == brick.kind) return Fault(lineNumber, "a second brick of a kind");
        }
        inBrick = true;
        continue;
      }
      if (w[0] == "end" && w.size() == 1) {
        // Checked only at "end", because "datalog" and "log" lines may come in any order within a
        // section.
        if (static_cast<int>(brick.datalog.size()) > brick.datalogCapacity) {
          return Fault(lineNumber, "a datalog larger than its capacity");
        }
        // Moves the brick into the list and leaves a fresh one for the next section.
        bricks.push_back(std::exchange(brick, BrickMemory{}));
        inBrick = false;
        continue;
      }
      // An unknown keyword, a wrong word count or a bad value all give a fault naming the line's
      // first word.
      if (!Line(w, brick)) return Fault(lineNumber, std::string(w[0]));
    }
    if (inBrick) return "it ends inside a brick section (the file was cut off)";
    return {};
  }

 private:
  static std::string Fault(int line, const std::string& what) {
    return "line " + std::to_string(line) + " does not read (" + what + ")";
  }

  // Limits follow the kind set by the section's brick line. Repeated firmware, slot, datalog or
  // variables lines overwrite earlier ones, while log lines and bodies are appended.
  static bool Line(const std::vector<std::string_view>& w, BrickMemory& brick) {
    const MemoryLimits& limits = LimitsOf(brick.kind);
    if (w[0] == "firmware" && w.size() == 2) {
      if (w[1] == "none") {
        brick.firmware = FirmwareState::kNone;
      } else if (w[1] == "loaded") {
        brick.firmware = FirmwareState::kLoaded;
      } else if (w[1] == "running") {
        brick.firmware = FirmwareState::kRunning;
      } else {
        return false;
      }
      return true;
    }
    if (w[0] == "slot" && w.size() == 2) {
      const auto slot = Number(w[1], 0, limits.slots - 1);
      if (!slot) return false;
      brick.slot = static_cast<int>(*slot);
      return true;
    }
    // The line must carry exactly one value per entry of brick.variables, each within int16_t.
    if (w[0] == "variables" && w.size() == brick.variables.size() + 1) {
      for (size_t i = 0; i < brick.variables.size(); ++i) {
        const auto value = Number(w[i + 1], INT16_MIN, INT16_MAX);
        if (!value) return false;
        brick.variables[i] = static_cast<int16_t>(*value);
      }
      return true;
    }
    if (w[0] == "datalog" && w.size() == 2) {
      // The capacity may not exceed the kind's memory span, memoryEnd - memoryStart.
      const auto capacity = Number(w[1], 0, limits.memoryEnd - limits.memoryStart);
      if (!capacity) return false;
      brick.datalogCapacity = static_cast<int>(*capacity);
      return true;
    }
    if (w[0] == "log" && w.size() == 3) {
      // The type is limited to 0..0xFE, so a type of 0xFF does not read.
      const auto type = Number(w[1], 0, 0xFE);
      const auto value = Number(w[2], INT16_MIN, INT16_MAX);
      if (!type || !value) return false;
      brick.datalog.push_back({static_cast<uint8_t>(*type), static_cast<int16_t>(*value)});
      return true;
    }
    if ((w[0] == "task" || w[0] == "sub") && w.size() == 4) {
      StoredBody body;
      body.kind = w[0] == "task" ? BodyKind::kTask : BodyKind::kSub;
      const int most = body.kind == BodyKind::kTask ? limits.tasksPerSlot : limits.subsPerSlot;
      const auto slot = Number(w[1], 0, limits.slots - 1);
      const auto number = Number(w[2], 0, most - 1);
      auto code = Code(w[3]);
      if (!slot || !number || !code) return false;
      body.slot = static_cast<int>(*slot);
      body.number = static_cast<int>(*number);
      body.code = std::move(*code);
      // A second body with the same slot, kind and number makes the line fail.
      for (const StoredBody& other : brick.bodies) {
        if (other.slot == body.slot && other.kind == body.kind && other.number == body.number) {
          return false;
        }
      }
      brick.bodies.push_back(std::move(body));
      return true;
    }
    return false;
  }
};

}  // namespace

std::string FormatBrickMemories(const std::vector<BrickMemory>& bricks) {
  std::string out;
  // The first line is the header word, a space and the version number, which is what
  // ParseBrickMemories checks.
  out.append(kStateFileHeader).append(" ").append(std::to_string(kStateFileVersion)).append("\n");
  char buffer[32];
  for (const BrickMemory& brick : bricks) {
    out.append("brick ").append(KindName(brick.kind)).append("\n");
    out.append("firmware ").append(FirmwareName(brick.firmware)).append("\n");
    out.append("slot ").append(std::to_string(brick.slot)).append("\n");
    out.append("variables");
    for (int16_t v : brick.variables) out.append(" ").append(std::to_string(v));
    out.append("\ndatalog ").append(std::to_string(brick.datalogCapacity)).append("\n");
    for (const LogRecord& record : brick.datalog) {
      // Writes the type as two hex digits and the value in decimal. The longest line, "log 0xfe
      // -32768\n", fits the 32-byte buffer.
      std::snprintf(buffer, sizeof buffer, "log 0x%02x %d\n", record.type, record.value);
      out.append(buffer);
    }
    for (const StoredBody& body : brick.bodies) {
      out.append(body.kind == BodyKind::kTask ? "task " : "sub ")
          .append(std::to_string(body.slot))
          .append(" ")
          .append(std::to_string(body.number))
          .append(" ");
      for (uint8_t byte : body.code) {
        // Two lowercase digits per byte, high nibble first, which is the form Code reads back.
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0F]);
      }
      out.append("\n");
    }
    out.append("end\n");
  }
  return out;
}

ParsedMemories ParseBrickMemories(std::string_view text) {
  ParsedMemories parsed;
  const size_t end = text.find('\n');
  std::string_view first = text.substr(0, end);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  // The first line must be the header, a space and at least one further character.
  if (first.substr(0, kStateFileHeader.size()) != kStateFileHeader ||
      first.size() < kStateFileHeader.size() + 2 || first[kStateFileHeader.size()] != ' ') {
    parsed.problem = "it is not a state file of the simulated brick";
    return parsed;
  }
  // The version must be a number in 1..1000000, decimal or 0x-prefixed.
  const auto version = Number(first.substr(kStateFileHeader.size() + 1), 1, 1'000'000);
  if (!version) {
    parsed.problem = "its first line does not read";
    return parsed;
  }
  // Any version other than kStateFileVersion stops the read here.
  if (*version != kStateFileVersion) {
    parsed.problem = "it was written by a later version (" + std::to_string(*version) + ")";
    return parsed;
  }
  const std::string_view rest =
      end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  parsed.problem = Reader().Read(rest, parsed.bricks);
  // On any fault the bricks read so far are dropped, so a caller gets either all bricks or none.
  if (!parsed.problem.empty()) parsed.bricks.clear();
  return parsed;
}

std::string StateFileSetAsideMessage(const std::filesystem::path& file,
                                     const std::filesystem::path& asideAs,
                                     const std::string& problem) {
  std::string message = "The simulated brick's memory could not be restored from " + file.string() +
                        ": " + problem + ".\n";
  if (asideAs.empty()) {
    message += "The file could not be moved aside either; the brick starts empty.";
  } else {
    message += "The file was set aside as " + asideAs.string() + " and the brick starts empty.";
  }
  return message;
}

StateFileRead ReadStateFile(const std::filesystem::path& file) {
  // Two full bricks take under 40 KB; a file much larger than that is not a state file.
  constexpr std::uintmax_t kMostBytes = std::uintmax_t{1} << 20;
  StateFileRead read;
  std::error_code error;
  // A file that does not exist gives an empty result with no message, and nothing is renamed.
  if (!std::filesystem::exists(file, error)) return read;
  std::string problem;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    problem = "it could not be read (" + error.message() + ")";
  } else if (size > kMostBytes) {
    problem = "it is far too large to be one";
  } else {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching end of file is expected after reading everything, so only other stream failures
    // count as a read error.
    if (!in.good() && !in.eof()) {
      problem = "it could not be read";
    } else {
      ParsedMemories parsed = ParseBrickMemories(text);
      if (parsed.problem.empty()) {
        read.bricks = std::move(parsed.bricks);
        return read;
      }
      problem = std::move(parsed.problem);
    }
  }
  // Every problem leads here. The file is renamed to its name plus ".damaged", and if the rename
  // fails, aside is emptied so the message says the file could not be moved.
  std::filesystem::path aside = file;
  aside += ".damaged";
  std::filesystem::rename(file, aside, error);
  if (error) aside.clear();
  read.message = StateFileSetAsideMessage(file, aside, problem);
  return read;
}

}  // namespace tolle::sim
