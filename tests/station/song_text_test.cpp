/*
 * Checks the song-text helpers. NoteFor turns a semitone index and an octave into a frequency and
 * a note name. NoteLine and RestLine turn a note and a length code into the CR-LF lines of a song,
 * and NewSong and CopiedSong add the start and end markers. SongPlayLines and SongTones read such
 * a text back: the first gives the lines that are kept, with comments cut off, and the second
 * gives the frequency and duration pairs a computer can play.
 */
#include "station/song_text.h"

#include <gtest/gtest.h>

namespace tolle::station {
namespace {

// Covers both ends of the table and some middle notes. The last two rows show that index and
// octave are each held at the ends, not wrapped: index -3 in octave 0 gives C1, and index 20 in
// octave 9 gives B7.
TEST(SongText, PitchTableEndsAndMiddle) {
  struct Case {
    int index, octave;
    int hz;
    const char* name;
  } cases[] = {
      {0, 1, 33, "C1"},  {11, 1, 62, "B1"},   {9, 4, 440, "A4"},   {0, 4, 262, "C4"},
      {6, 2, 92, "F#2"}, {0, 7, 2093, "C7"},  {11, 7, 3951, "B7"}, {1, 5, 554, "C#5"},
      {-3, 0, 33, "C1"}, {20, 9, 3951, "B7"},  // out of range: held at the ends
  };
  for (const auto& c : cases) {
    const Note note = NoteFor(c.index, c.octave);
    EXPECT_EQ(note.frequency, c.hz) << c.name;
    EXPECT_EQ(note.name, c.name);
  }
}

// Length codes 0 to 5 give the durations 200, 100, 50, 25, 13 and 6 hundredths, so the eighth and
// sixteenth notes round 12.5 to 13 and 6.25 to 6. The runs of blanks inside each expected line are
// part of the text being compared.
TEST(SongText, NoteAndRestLinesOverOctavesAndLengths) {
  struct Case {
    int index, octave, length;
    const char* note;
    const char* rest;
  } cases[] = {
      {0, 4, 3, "PlayTone(262,25)   <C4  Len.1/4>\r\n", "Wait(2,25)      <1/4 rest>\r\n"},
      {0, 7, 5, "PlayTone(2093,6)   <C7  Len.1/16>\r\n", "Wait(2,6)        <1/16 rest>\r\n"},
      {0, 1, 0, "PlayTone(33,200)   <C1  Len.2>\r\n", "Wait(2,200)    <2 rest>\r\n"},
      {10, 3, 1, "PlayTone(233,100)   <A#3  Len.1>\r\n", "Wait(2,100)    <1 rest>\r\n"},
      {4, 5, 2, "PlayTone(659,50)   <E5  Len.1/2>\r\n", "Wait(2,50)      <1/2 rest>\r\n"},
      {11, 6, 4, "PlayTone(1976,13)   <B6  Len.1/8>\r\n", "Wait(2,13)      <1/8 rest>\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NoteLine(NoteFor(c.index, c.octave), LengthFor(c.length)), c.note);
    EXPECT_EQ(RestLine(LengthFor(c.length)), c.rest);
  }
}

TEST(SongText, StartAndCopiedSong) {
  EXPECT_EQ(NewSong(), "<-----Start of Song------>\r\n");
  EXPECT_EQ(CopiedSong(NewSong() + "PlayTone(440,25)   <A4  Len.1/4>\r\n"),
            "<-----Start of Song------>\r\nPlayTone(440,25)   <A4  Len.1/4>\r\n"
            "<------End of Song------->\r\n");
}

// Blank and all-blank lines are dropped, and so are rest lines that start with a capital "Wait". A
// lowercase "wait" is kept. A comment is cut at its "<" with the spaces before it kept, but a "<"
// in the first four characters stays, so the start marker and "On<0" come through whole.
TEST(SongText, PlayLinesSkipRestsAndCutComments) {
  const std::string song =
      "<-----Start of Song------>\r\n"
      "PlayTone(262,25)   <C4  Len.1/4>\r\n"
      "Wait(2,25)      <1/4 rest>\r\n"
      "   \r\n"
      "\r\n"
      "  wait(2,6)    <lower case is no rest>\r\n"
      "On<0\r\n"           // a "<" before the fifth character stays
      "PlayTone(440,50)";  // a last line without CR
  const std::vector<std::string> expected{"<-----Start of Song------>", "PlayTone(262,25)   ",
                                          "wait(2,6)    ", "On<0", "PlayTone(440,50)"};
  EXPECT_EQ(SongPlayLines(song), expected);
}

// Each Wait(2,n) becomes a silent tone of n times 10 ms, so 13 becomes 130. A wait on a variable
// (source 0) and a PlayTone with a non-numeric argument give no tone. A lowercase name and spaces
// around the numbers still parse.
TEST(SongText, TonesOfASongForTheComputer) {
  const std::string song =
      "<-----Start of Song------>\r\n"
      "PlayTone(262,25)   <C4  Len.1/4>\r\n"
      "Wait(2,13)      <1/8 rest>\r\n"
      "Wait(0,3)\r\n"  // a wait on a variable has no known length
      "playtone( 440 , 6 )\r\n"
      "PlayTone(x,6)\r\n";
  const std::vector<SongTone> expected{{262, 250}, {0, 130}, {440, 60}};
  EXPECT_EQ(SongTones(song), expected);
}

}  // namespace
}  // namespace tolle::station
