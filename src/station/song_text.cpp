/*
 * Writes and reads song texts made of PlayTone and Wait lines: NoteFor gives an equal-tempered
 * frequency and name, NoteLine and RestLine write lines ending in CR-LF, and NewSong and
 * CopiedSong add the start and end markers. SongPlayLines and SongTones read a song back after
 * splitting it at CR, the first into its lines without rests or comments, the second into
 * frequencies and millisecond lengths.
 */
#include "station/song_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace tolle::station {

namespace {

constexpr std::array<std::string_view, kNotesPerOctave> kNoteNames{
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Durations are in hundredths of a second, halving from row to row; 1/8 and 1/16 come out as 13
// and 6.
constexpr std::array<Length, kLengths> kLengthTable{{
    {200, "Len.2", "<2 rest>", "2"},
    {100, "Len.1", "<1 rest>", "1"},
    {50, "Len.1/2", "  <1/2 rest>", "1/2"},
    {25, "Len.1/4", "  <1/4 rest>", "1/4"},
    {13, "Len.1/8", "  <1/8 rest>", "1/8"},
    {6, "Len.1/16", "    <1/16 rest>", "1/16"},
}};

constexpr std::string_view kCrLf = "\r\n";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  return std::equal(word.begin(), word.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

std::optional<int> Number(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text and any characters after the digits, so "12x" gives nothing.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The two numbers of "Word(a,b)" at the start of line (after blanks); nothing otherwise.
std::optional<std::pair<int, int>> TwoNumbers(std::string_view line, std::string_view word) {
  line = Trim(line);
  if (!StartsWithNoCase(line, word)) return std::nullopt;
  line.remove_prefix(word.size());
  line = Trim(line);
  if (line.empty() || line.front() != '(') return std::nullopt;
  const size_t close = line.find(')');
  const size_t comma = line.find(',');
  // A comma after the first ')' means the pair is not inside the brackets: "PlayTone(1) , 2"
  // fails.
  if (close == std::string_view::npos || comma == std::string_view::npos || comma > close) {
    return std::nullopt;
  }
  const auto a = Number(line.substr(1, comma - 1));
  const auto b = Number(line.substr(comma + 1, close - comma - 1));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// The lines of a text split at CR, each with the LF after the CR removed.
std::vector<std::string_view> SplitAtCr(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t cr = text.find('\r');
    if (cr == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, cr));
    // A bare LF without a CR stays inside a line; a CR at the very end adds no empty line.
    text.remove_prefix(cr + 1);
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace

Note NoteFor(int index, int octave) {
  index = std::clamp(index, 0, kNotesPerOctave - 1);
  octave = std::clamp(octave, 1, kOctaves);
  // Semitones from A4, over 12: A4 (index 9, octave 4) gives 0 and 440 Hz; C4 gives -9/12 and
  // rounds to 262 Hz.
  const double semitones = ((octave - 4) * 12 + (index - 9)) / 12.0;
  Note note;
  note.frequency = static_cast<int16_t>(std::lround(440.0 * std::pow(2.0, semitones)));
  note.name = std::string(kNoteNames[static_cast<size_t>(index)]) + std::to_string(octave);
  return note;
}

Length LengthFor(int option) {
  // An option outside the table is clamped, so -1 gives Len.2 and 9 gives Len.1/16.
  return kLengthTable[static_cast<size_t>(std::clamp(option, 0, kLengths - 1))];
}

std::string NoteLine(const Note& note, const Length& length) {
  // Example: A4 at Len.1 gives "PlayTone(440,100)   <A4  Len.1>" followed by CR-LF.
  std::string line = "PlayTone(" + std::to_string(note.frequency) + "," +
                     std::to_string(length.duration) + ")   <" + note.name + "  ";
  line += length.noteLabel;
  line += ">";
  line += kCrLf;
  return line;
}

std::string RestLine(const Length& length) {
  // SongTones reads a Wait line back as a rest only when its first number is 2.
  std::string line = "Wait(2," + std::to_string(length.duration) + ")    ";
  line += length.restLabel;
  line += kCrLf;
  return line;
}

std::string NewSong() {
  return std::string(kSongStart) + std::string(kCrLf);
}

std::string CopiedSong(std::string_view song) {
  std::string copied(song);
  // The end marker goes straight after the text, so it starts a line only when the song ends in
  // CR-LF, as every line written here does.
  copied += kSongEnd;
  copied += kCrLf;
  return copied;
}

std::vector<std::string> SongPlayLines(std::string_view song) {
  std::vector<std::string> out;
  for (std::string_view line : SplitAtCr(song)) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;
    // The comment is looked for from the second character on; one that starts at the fifth
    // character or later is cut off (a shorter line keeps it and is judged as it stands).
    const size_t comment = line.find('<', 1);
    // Example: "PlayTone(440,100)   <A4  Len.1>" loses everything from the '<'; "ab <x>" keeps it
    // because its '<' is at index 3.
    if (comment != std::string_view::npos && comment >= 4) line = line.substr(0, comment);
    // Only a line starting with "Wait" in exactly this case is dropped; leading blanks are already
    // gone.
    if (line.substr(0, 4) == "Wait") continue;
    out.emplace_back(line);
  }
  return out;
}

std::vector<SongTone> SongTones(std::string_view song) {
  std::vector<SongTone> tones;
  for (std::string_view line : SplitAtCr(song)) {
    if (const auto note = TwoNumbers(line, "PlayTone")) {
      // Lengths in hundredths become milliseconds, so 100 gives 1000 ms; TwoNumbers matches the
      // word without regard to case.
      tones.push_back({note->first, note->second * 10});
    } else if (const auto rest = TwoNumbers(line, "Wait"); rest && rest->first == 2) {
      // A Wait whose first number is not 2 is skipped, as is any line that is neither form.
      tones.push_back({0, rest->second * 10});
    }
  }
  return tones;
}

}  // namespace tolle::station
