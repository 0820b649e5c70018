// The music maker's song: the pitch and length tables, the lines recorded for a note or a
// rest, the lines a Play sends through the command language, and the tones of a song for
// playing it on the computer.
//
// A song is ordinary program text: "PlayTone(f,d)" for a note and "Wait(2,d)" for a rest,
// each followed by a "<" comment naming it, every line ended by CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolle::station {

inline constexpr int kNotesPerOctave = 12;
inline constexpr int kOctaves = 7;
inline constexpr int kLengths = 6;

inline constexpr std::string_view kSongStart = "<-----Start of Song------>";
inline constexpr std::string_view kSongEnd = "<------End of Song------->";

// A note: index 0 (C) .. 11 (B) in octave 1..7.
struct Note {
  int16_t frequency = 0;  // Hz
  std::string name;       // "C4", "F#2"
};
// Frequency 440 * 2^(((octave - 4) * 12 + (index - 9)) / 12) rounded, and name. Indexes and
// octaves outside their ranges are clamped into them.
Note NoteFor(int index, int octave);

// A length option 0..5 ("2", "1", "1/2", "1/4", "1/8", "1/16"), clamped into range.
struct Length {
  int16_t duration = 0;        // 1/100 s
  std::string_view noteLabel;  // "Len.1/4"
  std::string_view restLabel;  // "  <1/4 rest>"
  std::string_view caption;    // "1/4"
};
Length LengthFor(int option);

// "PlayTone(262,25)   <C4  Len.1/4>" and CR LF.
std::string NoteLine(const Note& note, const Length& length);
// "Wait(2,25)      <1/4 rest>" and CR LF.
std::string RestLine(const Length& length);
// A new song: the start line and CR LF.
std::string NewSong();
// What Copy puts on the clipboard: the song, the end line and CR LF.
std::string CopiedSong(std::string_view song);

// The lines of a song as Play walks them: split at CR (the LF after it dropped; a last line
// without CR taken whole), leading blanks removed, empty lines left out, a "<" comment found
// from the second character on cut off when it starts at the fifth character or later, and
// lines whose first four characters are exactly "Wait" (rests) left out. Each line that
// remains goes to the command language.
std::vector<std::string> SongPlayLines(std::string_view song);

// One sound of a song on the computer: a note (hz > 0) or a rest (hz 0), in milliseconds.
struct SongTone {
  int hz = 0;
  int ms = 0;
  friend bool operator==(const SongTone&, const SongTone&) = default;
};
// The notes and rests of a song in order, read from its "PlayTone(f,d)" and "Wait(2,d)"
// lines (any case, blanks allowed around the numbers; a Wait on another source than a
// constant is no rest of known length); other lines and lines whose numbers
// are not plain decimals are passed over. Durations are in 1/100 s on the line.
std::vector<SongTone> SongTones(std::string_view song);

}  // namespace tolle::station
