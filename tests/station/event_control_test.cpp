// Event control against the simulated brick: a downloaded task adds 1 to variable 0 every
// second of the brick's clock, which the test advances; each change fires the armed events.
#include "station/event_control.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "brick/link/pbbrick.h"
#include "brick/link/sim_transport.h"
#include "language/driver.h"
#include "station/event_texts.h"
#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle::station {
namespace {

namespace et = event_text;

// The task the fixture downloads: each pass of its loop adds 1 to variable 0. The tests expect one
// change per 1000 ms advanced, so after n calls of NextChange the variable holds n.
constexpr const char* kCounting =
    "BeginOfTask(0)\r\nLoop(2,250)\r\nSumVar(0,2,1)\r\nWait(2,100)\r\nEndLoop()\r\nEndOfTask()\r\n";

// Records as the test screen does, and runs onShow whenever a result window is shown.
struct HookScreen : testing::RecordingScreen {
  // Records the value as the base screen does, then runs the hook, which lets a test act in the
  // middle of a fire.
  void ShowPollResult(int16_t value) override {
    RecordingScreen::ShowPollResult(value);
    if (onShow) onShow();
  }
  std::function<void()> onShow;
};

// Reads in binary so that "\r\n" endings are compared byte for byte; a file that cannot be opened
// reads as an empty string.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EventControlTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so screen_ and sim_ exist before brick_ uses them, and
  // g_ exists before lang_; reordering the fields would hand out unbuilt objects.
  EventControlTest()
      : brick_(screen_, sim_), lang_(g_, screen_, brick_.Spirit1()), control_(lang_) {
    // 1 is the RCX code, as the brick column of PollSourceCheck below uses it.
    g_.giBrickType = 1;
    // Each change the watch sees is counted and fires the control at once, so a whole fire runs
    // inside the Advance that caused it.
    brick_.SetVariableChangeHook([this] {
      ++changes_;
      control_.Fire();
    });
    // Passes each watch poll's answered flag to the control, which is what moves its status text
    // between watching and not answering.
    brick_.SetWatchPolledHook([this](bool answered) { control_.WatchPolled(answered); });
  }

  // Downloads and starts the counting task.
  void RunCounter() {
    ASSERT_TRUE(RunDownload(lang_, kCounting, {}).allLinesValid) << screen_.results;
    ASSERT_TRUE(brick_.Spirit1().StartTask(0));
    // Clears the download's output so later checks of the results see only what the fires wrote.
    screen_.ClearResults();
  }
  // The brick's clock and the station's move on together; the station ticks its link.
  void Advance(int ms) {
    // The simulated clock counts in microseconds, and widening to 64 bits before multiplying keeps
    // large steps from overflowing int.
    sim_.Advance(int64_t{ms} * 1000);
    screen_.ticks += static_cast<uint32_t>(ms);
    // The tick is what lets the link run its watch poll at the new time; without it no change
    // would be seen.
    brick_.Spirit1().Tick();
  }
  // One change of variable 0, seen by the watch.
  void NextChange() { Advance(1000); }
  // A datalog of `entries` entries, each the value of variable 0 then.
  void FillDatalog(int entries) {
    ASSERT_TRUE(lang_.brick.SetDataLog(10));
    for (int i = 0; i < entries; ++i) ASSERT_TRUE(lang_.brick.DatalogNext(0, 0));
  }
  std::string File(const char* name) { return (folder_.path() / name).string(); }
  // Polls variable 0, which is source 0 and number 0, into POLL.DAT in the temp folder. In these
  // tests option 0 writes a new numbered file per fire and option 3 appends a line to the
  // unnumbered file.
  EventPanelInput PollToFile(int fileOption) {
    EventPanelInput in;
    in.poll = true;
    in.source = "0";
    in.number = "0";
    in.pollView = false;
    in.pollFile = fileOption;
    control_.Settings().gsPollFile = File("POLL.DAT");
    return in;
  }
  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> titles;
    for (const auto& box : screen_.boxes) titles.push_back(box.title);
    return titles;
  }

  testing::TempFolder folder_;
  HookScreen screen_;
  link::SimTransport sim_;
  link::PBBRICK brick_;
  Globals g_;
  Language lang_;
  EventControl control_;
  int changes_ = 0;
};

// Two changes give two fires, and each takes the next counter, so the values 1 and 2 land in
// POLL001.DAT and POLL002.DAT.
TEST_F(EventControlTest, PollToNewFilesAreNumberedPerFire) {
  RunCounter();
  ASSERT_TRUE(control_.Start(PollToFile(0)));
  NextChange();
  NextChange();
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(control_.Settings().glEventCount, 2);
  EXPECT_EQ(Slurp(File("POLL001.DAT")), " 1  ");
  EXPECT_EQ(Slurp(File("POLL002.DAT")), " 2  ");
  // The streamed box text is evaluated only when the check fails, that is, only when a box exists,
  // so indexing element 0 there is in range.
  EXPECT_TRUE(screen_.boxes.empty()) << screen_.boxes[0].text;
}

TEST_F(EventControlTest, AppendLineKeepsTheFileAndViewShowsTheValue) {
  RunCounter();
  ASSERT_TRUE(control_.Start(PollToFile(3)));
  NextChange();
  NextChange();
  // Append writes each value as its own "\r\n" line in the same file.
  EXPECT_EQ(Slurp(File("POLL.DAT")), " 1 \r\n 2 \r\n");
  EXPECT_EQ(control_.Settings().gsPollFileNo, "000") << "no counter moves with Append";
  control_.Stop();
  EventPanelInput view = PollToFile(0);
  view.pollView = true;
  ASSERT_TRUE(control_.Start(view));
  NextChange();
  // The counter kept running through the Stop, so the third change shows 3; with View on, the
  // value goes to the window and the file counter stays put.
  EXPECT_EQ(screen_.pollResults, std::vector<int16_t>{3});
  EXPECT_EQ(control_.Settings().gsPollFileNo, "000");
}

// With all four events armed, one fire writes the poll file, opens the MemMap window and then the
// datalog window, and only then starts the program.
TEST_F(EventControlTest, AllFourEventsRunInOrderThenTheProgram) {
  RunCounter();
  EventPanelInput in = PollToFile(1);
  in.memMap = true;
  in.memMapView = true;
  in.datalog = true;
  in.size = "2";
  in.datalogView = true;
  in.execute = true;
  // "/bin/true" serves as the program; the screen records that a start was requested.
  control_.Settings().gsExeFile = "/bin/true";
  // Gives the datalog the two entries the size "2" asks for.
  FillDatalog(2);
  ASSERT_TRUE(control_.Start(in));
  // Cleared after Start so the check sees only the windows the fire opens.
  screen_.shown.clear();
  NextChange();
  EXPECT_EQ(Slurp(File("POLL001.DAT")), " 1 \r\n");
  EXPECT_EQ(screen_.shown, (std::vector<std::string>{"frmMemMap", "frmDatalog"}));
  EXPECT_EQ(screen_.startedPrograms, std::vector<std::string>{"/bin/true"});
  EXPECT_TRUE(screen_.boxes.empty()) << screen_.boxes[0].text;
}

// Each case is started, fired once and stopped on the same brick. The datalog is filled with 3
// entries to match the size "3".
TEST_F(EventControlTest, EachEventAloneDispatchesOnlyItsLine) {
  RunCounter();
  FillDatalog(3);
  struct Case {
    const char* name;
    EventPanelInput in;
    const char* window;
  };
  EventPanelInput mem;
  mem.memMap = true;
  EventPanelInput log;
  log.datalog = true;
  log.size = "3";
  EventPanelInput poll;
  poll.poll = true;
  poll.source = "0";
  poll.number = "0";
  // The poll case leaves View at the input's default and expects the results window.
  for (const Case& c : {Case{"poll", poll, "frmDataResults"}, Case{"memmap", mem, "frmMemMap"},
                        Case{"datalog", log, "frmDatalog"}}) {
    // Names the failing case in the output, because all three cases share one loop.
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(control_.Start(c.in));
    screen_.shown.clear();
    NextChange();
    EXPECT_EQ(screen_.shown, std::vector<std::string>{c.window});
    control_.Stop();
  }
  EXPECT_TRUE(screen_.boxes.empty());
}

// File option 1 makes a numbered file from LOG.DAT, so the first fire writes LOG001.DAT.
TEST_F(EventControlTest, DatalogToNumberedFileWithValuesOnly) {
  RunCounter();
  FillDatalog(1);
  EventPanelInput in;
  in.datalog = true;
  in.size = "1";
  in.datalogView = false;
  in.datalogFile = 1;
  in.datalogAll = false;
  control_.Settings().gsDatalogFile = File("LOG.DAT");
  ASSERT_TRUE(control_.Start(in));
  NextChange();
  EXPECT_TRUE(screen_.boxes.empty()) << screen_.boxes[0].text;
  EXPECT_FALSE(Slurp(File("LOG001.DAT")).empty());
}

// No task runs here, and the brick is off before Fire is called. A fire that cannot reach the
// brick must leave the event count, the file counter and the folder untouched, and must show no
// box.
TEST_F(EventControlTest, FireWithoutTheBrickChangesNothing) {
  ASSERT_TRUE(control_.Start(PollToFile(0)));
  ASSERT_TRUE(brick_.Spirit1().PBTurnOff());
  control_.Fire();
  EXPECT_EQ(control_.Settings().glEventCount, 0);
  EXPECT_EQ(control_.Settings().gsPollFileNo, "000");
  EXPECT_FALSE(std::filesystem::exists(File("POLL001.DAT")));
  EXPECT_TRUE(screen_.boxes.empty());
}

// Two silent seconds leave the status starting with the not-answering text; rfind with position 0
// is a prefix test.
TEST_F(EventControlTest, TheWatchKeepsTryingAndTellsTheBrickIsNotAnswering) {
  RunCounter();
  ASSERT_TRUE(control_.Start(PollToFile(0)));
  ASSERT_TRUE(brick_.Spirit1().PBTurnOff());
  Advance(1000);
  Advance(1000);
  EXPECT_EQ(control_.StatusText().rfind(et::kNotAnswering, 0), 0u) << control_.StatusText();
  // Powering on does not restart the task, so it is started again before the next second can
  // change the variable.
  sim_.Brick().PowerOn();
  ASSERT_TRUE(brick_.Spirit1().StartTask(0));
  Advance(1000);
  EXPECT_EQ(control_.StatusText().rfind(et::kWatching, 0), 0u) << control_.StatusText();
  EXPECT_EQ(control_.Settings().glEventCount, 1) << "fires again once the brick is back";
  EXPECT_TRUE(screen_.boxes.empty());
}

// The first fire's poll view runs onShow. std::exchange makes the hook act only once, and it
// advances one second so the watch sees a second change while that fire is still running.
TEST_F(EventControlTest, AChangeDuringAFireIsSkippedAndTheNextFiresNormally) {
  RunCounter();
  EventPanelInput in = PollToFile(0);
  in.pollView = true;
  ASSERT_TRUE(control_.Start(in));
  // While the first fire shows its poll result, the watch reports the next change.
  bool once = true;
  screen_.onShow = [&] {
    if (!std::exchange(once, false)) return;
    sim_.Advance(1'000'000);
    screen_.ticks += 1000;
    brick_.Spirit1().Tick();
  };
  NextChange();
  // Both changes reached the hook, but only the first fired; the one inside it was counted as
  // skipped.
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(control_.Settings().glEventCount, 1);
  EXPECT_EQ(control_.Settings().skippedFires, 1);
  EXPECT_NE(control_.StatusText().find("Skipped: 1"), std::string::npos);
  // Once the first fire has ended, the next change fires normally, which gives a second poll
  // result.
  NextChange();
  EXPECT_EQ(control_.Settings().glEventCount, 2);
  EXPECT_EQ(screen_.pollResults.size(), 2u);
}

// A syntax check leaves sending to the brick switched off. A fire must still reach the brick and
// write the file, and must leave both mode flags as it found them.
TEST_F(EventControlTest, AFireActsOnTheBrickAfterASyntaxCheckAndRestoresTheModes) {
  RunCounter();
  RunSyntaxCheck(lang_, "On(0)\r\n", {});
  ASSERT_FALSE(g_.gbSendToBrick);
  ASSERT_TRUE(control_.Start(PollToFile(0)));
  NextChange();
  EXPECT_EQ(Slurp(File("POLL001.DAT")), " 1  ");
  EXPECT_FALSE(g_.gbSendToBrick);
  EXPECT_FALSE(g_.gbDebugConsole);
}

// The "missing" folder does not exist, so the poll line fails. Its error appears as a single
// "Program Flow Error" box, the execute line still runs, and nothing goes to the results window.
TEST_F(EventControlTest, ErrorsOfTheLinesAreBoxesAndTheFireGoesOn) {
  RunCounter();
  EventPanelInput in = PollToFile(0);
  control_.Settings().gsPollFile = (folder_.path() / "missing" / "P.DAT").string();
  in.execute = true;
  control_.Settings().gsExeFile = "/bin/true";
  ASSERT_TRUE(control_.Start(in));
  NextChange();
  ASSERT_EQ(screen_.boxes.size(), 1u);
  EXPECT_EQ(screen_.boxes[0].title, "Program Flow Error");
  EXPECT_EQ(screen_.startedPrograms.size(), 1u);
  EXPECT_TRUE(screen_.results.empty()) << "nothing in the results window";
}

// Runs once ending with Stop and once with Close. In both, the next second sends no request to the
// brick.
TEST_F(EventControlTest, StopAndClosingEndTheWatch) {
  RunCounter();
  for (bool closing : {false, true}) {
    ASSERT_TRUE(control_.Start(PollToFile(0)));
    closing ? control_.Close() : control_.Stop();
    EXPECT_FALSE(control_.Running());
    EXPECT_FALSE(AnyArmed(control_.Settings()));
    const uint64_t before = sim_.Brick().RequestsHandled();
    NextChange();
    EXPECT_EQ(sim_.Brick().RequestsHandled(), before) << "no poll after the watch ended";
  }
  // No change was ever reported, because the ended watch never polled.
  EXPECT_EQ(changes_, 0);
}

TEST_F(EventControlTest, LaunchLimits) {
  RunCounter();
  struct Case {
    int when;
    const char* every;
    size_t launches;  // of six fires
  };
  // Launch counts over six fires: when 0 launches every time (6); when 1 with every "3" gives 6 /
  // 3 = 2; when 1 with every "1" gives 6; when 2 gives 1.
  for (const Case& c : {Case{0, "3", 6}, Case{1, "3", 2}, Case{1, "1", 6}, Case{2, "3", 1}}) {
    SCOPED_TRACE(c.when);
    screen_.startedPrograms.clear();
    EventPanelInput in;
    in.execute = true;
    in.when = c.when;
    in.every = c.every;
    control_.Settings().gsExeFile = "/bin/true";
    ASSERT_TRUE(control_.Start(in));
    for (int i = 0; i < 6; ++i) NextChange();
    // Every change still counts as a fire; only the launches are limited.
    EXPECT_EQ(control_.Settings().glEventCount, 6);
    EXPECT_EQ(screen_.startedPrograms.size(), c.launches);
    control_.Stop();
  }
}

// Each case breaks one or more rules, and the box shown must come from the first rule checked. So
// a bad time beats a bad poll source, a missing MemMap file beats a bad source, and a bad poll
// source beats a missing datalog size. Sizes of 40000 and 32000 both fail as too large for the
// datalog.
TEST_F(EventControlTest, StartMessagesInOrder) {
  struct Case {
    const char* name;
    std::function<void(EventPanelInput&, EventSettings&)> set;
    std::string_view title;
    std::string_view text;
  };
  const auto poll = [](EventPanelInput& in, const char* source, const char* number) {
    in.poll = true;
    in.source = source;
    in.number = number;
  };
  const std::vector<Case> cases = {
      {"empty time", [](auto& in, auto&) { in.eventTime = ""; }, et::kTimingErrorTitle,
       et::kNoTiming},
      {"time 10001", [](auto& in, auto&) { in.eventTime = "10001"; }, et::kTimingErrorTitle,
       et::kBadTiming},
      {"time before poll",
       [&](auto& in, auto&) {
         in.eventTime = "20000";
         poll(in, "2", "0");
       },
       et::kTimingErrorTitle, et::kBadTiming},
      {"source 2", [&](auto& in, auto&) { poll(in, "2", "0"); }, et::kPollErrorTitle, et::kBadPoll},
      {"variable 32", [&](auto& in, auto&) { poll(in, "0", "32"); }, et::kPollErrorTitle,
       et::kBadPoll},
      {"memmap file before poll",
       [&](auto& in, auto& s) {
         in.memMap = true;
         in.memMapView = false;
         s.gsMemMapFile.clear();
         poll(in, "2", "0");
       },
       et::kFileErrorTitle,
       "No file chosen for the MemMap event.  Please choose a file with File or set View."},
      {"poll before datalog",
       [&](auto& in, auto&) {
         poll(in, "4", "0");
         in.datalog = true;
       },
       et::kPollErrorTitle, et::kBadPoll},
      {"no size",
       [](auto& in, auto&) {
         in.datalog = true;
         in.size = "";
       },
       et::kDatalogErrorTitle, et::kNoDatalogSize},
      {"size 0",
       [](auto& in, auto&) {
         in.datalog = true;
         in.size = "0";
       },
       et::kDatalogErrorTitle, et::kNoDatalogSize},
      {"size 40000",
       [](auto& in, auto&) {
         in.datalog = true;
         in.size = "40000";
       },
       et::kDatalogSizeErrorTitle, et::kBadDatalogSize},
      {"no program",
       [](auto& in, auto& s) {
         in.execute = true;
         s.gsExeFile.clear();
       },
       et::kExecuteErrorTitle, et::kNoProgram},
      {"every 0 times",
       [](auto& in, auto& s) {
         in.execute = true;
         s.gsExeFile = "/bin/true";
         in.when = 1;
         in.every = "0";
       },
       et::kExecuteErrorTitle, et::kBadEvery},
      {"size above the room",
       [](auto& in, auto&) {
         in.datalog = true;
         in.size = "32000";
       },
       et::kDatalogSizeErrorTitle, et::kBadDatalogSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_.boxes.clear();
    EventPanelInput in;
    // Settings are passed by reference and stay changed for later cases: "no program" clears the
    // program file, and "every 0 times" sets it again, so the order of cases matters.
    c.set(in, control_.Settings());
    EXPECT_FALSE(control_.Start(in));
    ASSERT_EQ(screen_.boxes.size(), 1u);
    EXPECT_EQ(screen_.boxes[0].title, c.title);
    EXPECT_EQ(screen_.boxes[0].text, c.text);
    // Every start error is shown as an exclamation box, nothing is left armed and the watch does
    // not run.
    EXPECT_EQ(screen_.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(AnyArmed(control_.Settings()));
    EXPECT_FALSE(control_.Running());
  }
}

TEST_F(EventControlTest, StartWithNothingCheckedOrNoBrick) {
  // With nothing checked, Start fails without any box.
  EXPECT_FALSE(control_.Start(EventPanelInput{}));
  EXPECT_TRUE(screen_.boxes.empty());
  // With the brick off, any checked event fails at the brick check with the communication box.
  ASSERT_TRUE(brick_.Spirit1().PBTurnOff());
  EventPanelInput in;
  in.memMap = true;
  EXPECT_FALSE(control_.Start(in));
  ASSERT_EQ(screen_.boxes.size(), 1u);
  EXPECT_EQ(screen_.boxes[0].title, "Brick Communication Error");
  EXPECT_EQ(screen_.boxes[0].text,
            "Brick cannot be located!  Make sure\r\nit is within range of the IR tower and\r\n"
            "turned on.  Also, make sure COM port\r\nis correctly set.  Event Control will be\r\n"
            "aborted.");
  EXPECT_FALSE(AnyArmed(control_.Settings()));
}

// Max is derived from the brick's own memory map, through DatalogRoomIn and then ShownMax, and the
// progress window is closed again afterwards.
TEST_F(EventControlTest, MaxShowsTheRoomOfTheBrick) {
  const std::optional<int32_t> max = control_.Max();
  ASSERT_TRUE(max.has_value());
  const std::optional<std::vector<int16_t>> map = brick_.Spirit1().MemMap();
  ASSERT_TRUE(map);
  EXPECT_EQ(*max, ShownMax(DatalogRoomIn(*map)->max));
  EXPECT_GT(*max, 0);
  EXPECT_FALSE(screen_.progressOpen);
}

// Which numbers are allowed depends on the source and the brick. Variable numbers run from 0 to 31
// on the RCX; source 8 needs a blank number and the RCX; an empty source, an empty number where
// one is required, or an over-long number is refused.
TEST(EventRules, PollSourceCheck) {
  struct Case {
    const char* source;
    const char* number;
    int16_t brick;  // 0 CyberMaster, 1 RCX
    bool accepted;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"0", "31", 1, true},  {"0", "32", 1, false},         {"1", "3", 0, true},
           {"2", "0", 1, false},  {"4", "0", 0, false},          {"5", "1", 0, true},
           {"5", "1", 1, false},  {"7", "2", 0, true},           {"7", "1", 0, false},
           {"8", "", 1, true},    {"8", "", 0, false},           {"8", "0", 1, false},
           {"9", "2", 0, true},   {"12", "2", 0, false},         {"13", "2", 1, true},
           {"14", "0", 1, true},  {"15", "1", 1, false},         {"16", "0", 0, true},
           {"16", "0", 1, false}, {"", "0", 1, false},           {"0", "", 1, false},
           {"17", "0", 1, false}, {"0", "99999999999", 1, false}}) {
    EXPECT_EQ(PollSourceAccepted(c.source, c.number, c.brick), c.accepted)
        << c.source << "," << c.number << " brick " << c.brick;
  }
}

// A checked View gives MemMap output 5 even though file option 0 and a file name are set; turning
// View off gives output 1.
TEST(EventRules, OutputCodesViewWins) {
  EventSettings s;
  EventPanelInput in;
  in.memMap = true;
  in.memMapFile = 0;
  s.gsMemMapFile = "M.DAT";
  EXPECT_FALSE(ReadEventPanel(in, 1, s));
  EXPECT_EQ(s.giMemMapOutput, 5);
  in.memMapView = false;
  EXPECT_FALSE(ReadEventPanel(in, 1, s));
  EXPECT_EQ(s.giMemMapOutput, 1);
  in.eventTime = "0";
  EXPECT_FALSE(ReadEventPanel(in, 1, s)) << "an event time of 0 is accepted";
}

// The counter keeps three digits and wraps from 999 to 000. NumberedName puts the number before
// the last dot, or at the end when there is no dot.
TEST(EventRules, CountersAndNumberedNames) {
  for (auto [from, to] : std::initializer_list<std::pair<const char*, const char*>>{
           {"000", "001"}, {"009", "010"}, {"099", "100"}, {"998", "999"}, {"999", "000"}}) {
    EXPECT_EQ(AdvanceCounter(from), to) << from;
  }
  EXPECT_EQ(NumberedName("C:\\DATA\\POLLNUM.DAT", "001"), "C:\\DATA\\POLLNUM001.DAT");
  EXPECT_EQ(NumberedName("/tmp/p.dat", "012"), "/tmp/p012.dat");
  EXPECT_EQ(NumberedName("a.b", "001"), "a001.b");
  EXPECT_EQ(NumberedName("ab", "001"), "ab001");
}

// FireLines moves the numbered counters as it builds the lines, so calling it again changes them:
// poll 998 gives 999, then 000.
TEST(EventRules, FireLinesInOrderWithTheirCounters) {
  EventSettings s;
  s.gbPollEvent = s.gbMemMapEvent = s.gbDatalogEvent = true;
  s.giPollSource = 0;
  s.giPollNumber = 5;
  s.giPollOutput = 2;
  s.gsPollFile = "C:\\P.DAT";
  s.gsPollFileNo = "998";
  s.giMemMapOutput = 3;
  s.gsMemMapFile = "M.DAT";
  s.giDatalogOutput = 5;
  s.giDatalogSize = 20;
  // Lines come in the order poll, MemMap, datalog. Poll output 2 is a numbered NEWLINE file,
  // MemMap output 3 appends to the bare name, and datalog output 5 uploads without a file.
  EXPECT_EQ(FireLines(s),
            (std::vector<std::string>{"PollTo(0,5,C:\\P999.DAT,NEWLINE)", "MMapTo(M.DAT,APPEND)",
                                      "UploadDatalog(1,20)"}));
  EXPECT_EQ(FireLines(s)[0], "PollTo(0,5,C:\\P000.DAT,NEWLINE)") << "after 999 comes 000";
  s.giPollSource = 8;
  s.pollNumberBlank = true;
  s.giPollOutput = 5;
  s.giMemMapOutput = 1;
  s.gsMemMapFileNo = "000";
  s.giDatalogOutput = 4;
  s.gsDatalogFile = "D.DAT";
  s.gsDatalogLogOption = "VALUE";
  // A blank poll number leaves the field empty. MemMap output 1 numbers 000 up to 001 as a NEW
  // file, and datalog output 4 appends lines with the log option.
  EXPECT_EQ(FireLines(s), (std::vector<std::string>{"Poll(8,)", "MMapTo(M001.DAT,NEW)",
                                                    "UpDatalogTo(1,20,D.DAT,APPENDLINE,VALUE)"}));
  s.giPollOutput = 1;
  s.gsPollFileNo = "000";
  EXPECT_EQ(FireLines(s)[0], "PollTo(8,,C:\\P001.DAT,NEW)");
}

}  // namespace
}  // namespace tolle::station
