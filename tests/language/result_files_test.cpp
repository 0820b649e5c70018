// The result files of PollTo, MMapTo and UpDatalogTo, byte for byte.
#include "language/result_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "support/command_fixture.h"
#include "support/temp_folder.h"

namespace tolle::testing {
namespace {

TEST(ResultNumberTest, BlankOrMinusThenDigitsThenBlank) {
  struct Row {
    int16_t value;
    const char* text;
  };
  // Covers both int16_t extremes, which shows that -32768 is written without overflow.
  for (const Row& row : {Row{12, " 12 "}, Row{-7, "-7 "}, Row{0, " 0 "}, Row{-32768, "-32768 "},
                         Row{32767, " 32767 "}}) {
    std::string out;
    AppendResultNumber(out, row.value);
    EXPECT_EQ(out, row.text) << row.value;
  }
}

TEST(ResultFormatTest, OptionsChooseSeparatorAndOpening) {
  // Option names are matched without regard to case. NEW and NEWLINE replace the file, APPEND and
  // APPENDLINE add to it, and the LINE forms end each value with "\r\n".
  EXPECT_EQ(ParseFileOption("newline")->lineBreak, true);
  EXPECT_EQ(ParseFileOption("NewLine")->append, false);
  EXPECT_EQ(ParseFileOption("APPEND")->lineBreak, false);
  EXPECT_EQ(ParseFileOption("appendline")->append, true);
  EXPECT_FALSE(ParseFileOption("OLD").has_value());
  // A trailing blank is not trimmed, so "NEW " is an unknown option, just like "OLD".
  EXPECT_FALSE(ParseFileOption("NEW ").has_value());

  const int16_t values[] = {12, -7};
  // Each number's own text is followed by the separator: 12 gives " 12 " plus one blank, and -7
  // gives "-7 " plus one blank.
  EXPECT_EQ(FormatResultValues(values, *ParseFileOption("NEW")), " 12  -7  ");
  EXPECT_EQ(FormatResultValues(values, *ParseFileOption("NEWLINE")), " 12 \r\n-7 \r\n");
}

TEST(ResultFormatTest, DatalogAllFieldsOrValuesOnly) {
  // Each DatalogEntry holds three numbers. With the all-fields flag set, the fields are separated
  // by a blank and entries by the option's separator. Without it, only the third number of each
  // entry is written.
  const DatalogEntry entries[] = {{1, 2, 300}, {3, -4, -5}};
  EXPECT_EQ(FormatResultDatalog(entries, true, *ParseFileOption("NEWLINE")),
            " 1   2   300 \r\n 3  -4  -5 \r\n");
  EXPECT_EQ(FormatResultDatalog(entries, true, *ParseFileOption("APPEND")),
            " 1   2   300   3  -4  -5  ");
  EXPECT_EQ(FormatResultDatalog(entries, false, *ParseFileOption("APPEND")), " 300  -5  ");
  EXPECT_EQ(FormatResultDatalog(entries, false, *ParseFileOption("APPENDLINE")),
            " 300 \r\n-5 \r\n");
}

class ResultFileTest : public CommandFixture {
 protected:
  // Every command in these tests runs against an RCX in console mode unless a test switches with
  // Use.
  void SetUp() override { Use(kRcx, Mode::Console); }

  // Polls once per value with the given option into the file.
  void PollEach(std::initializer_list<int16_t> values, const std::string& option) {
    for (int16_t value : values) {
      brick.pollValue = value;
      // Polls source 0 with number 5, after setting the value the brick will answer.
      EXPECT_TRUE(Run("PollTo(0,5," + file + "," + option + ")")) << g.gsErrorText;
    }
  }

  TempFolder folder;
  // file can be built from folder because folder is declared first.
  std::string file = folder.File("P.DAT");
};

TEST_F(ResultFileTest, PollToNewlineGivesOneLinePerValue) {
  PollEach({4, -7, 12}, "NEWLINE");
  EXPECT_EQ(TempFolder::Read(file), " 12 \r\n");  // each command replaces the file
  // The file is removed so that the APPENDLINE run starts from no file.
  std::filesystem::remove(file);
  PollEach({4, -7, 12}, "APPENDLINE");
  EXPECT_EQ(TempFolder::Read(file), " 4 \r\n-7 \r\n 12 \r\n");
}

TEST_F(ResultFileTest, PollToAppendContinuesOneLine) {
  PollEach({4, -7, 12}, "APPEND");
  // Three appends each add one value and one blank to the same line.
  EXPECT_EQ(TempFolder::Read(file), " 4  -7   12  ");
  // A lower-case "new" still replaces the file.
  PollEach({1}, "new");
  EXPECT_EQ(TempFolder::Read(file), " 1  ");
}

TEST_F(ResultFileTest, PollToKeepsBlanksInTheFileNameAndAllowsABlankNumber) {
  const std::string spaced = folder.File("my data.dat");
  brick.pollValue = 3;
  // The blank in the file name is kept, and the empty number field is sent to the brick as 0.
  EXPECT_TRUE(Run("PollTo(8,," + spaced + ",NEW)"));
  EXPECT_EQ(brick.calls.back(), "Poll(8,0)");
  EXPECT_EQ(TempFolder::Read(spaced), " 3  ");
}

TEST_F(ResultFileTest, PollToProgramNumberMessages) {
  const std::string line = "PollTo(8,1," + file + ",NEW)";
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(g.gsErrorText,
            Err("Number should be blank when polling Program Number in command: ", line,
                "     Make sure you omit any value for the Number field.     I.E.:  "
                "PollTo(8,,C:\\data.dat,NEW)"));
  // The CyberMaster refuses source 8 and sources 13, while the RCX refuses source 16. The spacing
  // inside each message is part of the expected text.
  Use(kCyberMaster, Mode::Console);
  const std::string cm = "PollTo(8,," + file + ",NEW)";
  EXPECT_FALSE(Run(cm));
  EXPECT_EQ(g.gsErrorText, Err("Error in command: ", cm,
                               "    Program number is not a valid entity of the CyberMaster!"));
  const std::string raw = "PollTo(13,0," + file + ",NEW)";
  EXPECT_FALSE(Run(raw));
  EXPECT_EQ(g.gsErrorText, Err("Error in command: ", raw,
                               "    You cannot poll sensor raw or boolean for the CyberMaster!"));
  Use(kRcx, Mode::Console);
  const std::string agc = "PollTo(16,0," + file + ",NEW)";
  EXPECT_FALSE(Run(agc));
  EXPECT_EQ(g.gsErrorText, Err("Error in command: ", agc, "   You cannot poll AGC for the RCX!"));
}

TEST_F(ResultFileTest, PollToReplacesDefinesInSourceAndNumberOnly) {
  // Defines are stored in upper case but used in lower case in the command, so the lookup ignores
  // case.
  g.gDefines[0] = {"SENSOR", "9"};
  g.gDefines[1] = {"FIRST", "0"};
  brick.pollValue = 1;
  EXPECT_TRUE(Run("PollTo(sensor,first," + file + ",NEW)")) << g.gsErrorText;
  EXPECT_EQ(brick.calls.back(), "Poll(9,0)");
}

TEST_F(ResultFileTest, WriteErrorAfterThePollGivesTheCapitalFilenameMessage) {
  const std::string inner = folder.File("sub");
  std::filesystem::create_directory(inner);
  const std::string target = inner + "/P.DAT";
  // The folder vanishes between the file-name check and the write.
  brick.onCall = [&](const std::string&) { std::filesystem::remove_all(inner); };
  const std::string line = "PollTo(0,1," + target + ",NEW)";
  EXPECT_FALSE(Run(line));
  // The capital "F" in "Filename" marks a failure at write time, unlike the check-time "filename"
  // message.
  EXPECT_EQ(g.gsErrorText, Err("Invalid Filename in command: ", line));
}

TEST_F(ResultFileTest, FileNameCheckCreatesTheFileEvenWhenOnlyChecking) {
  // In check mode the brick is never called, yet checking the file name still leaves an empty file
  // behind.
  Use(kRcx, Mode::Check);
  EXPECT_TRUE(Run("PollTo(0,1," + file + ",NEWLINE)"));
  EXPECT_TRUE(brick.calls.empty());
  EXPECT_EQ(TempFolder::Read(file), "");
  EXPECT_TRUE(std::filesystem::exists(file));
  const std::string bad = "PollTo(0,1," + folder.File("no/such/P.DAT") + ",NEW)";
  EXPECT_FALSE(Run(bad));
  EXPECT_EQ(g.gsErrorText, Err("Invalid filename in command: ", bad));
}

TEST_F(ResultFileTest, MMapToWritesAllButTheFirstElement) {
  // The map holds a first element of 1 followed by the three values that are written.
  brick.memMap = {1, 10, -20, 30};
  EXPECT_TRUE(Run("MMapTo(" + file + ",NEW)"));
  EXPECT_EQ(TempFolder::Read(file), " 10  -20   30  ");
  EXPECT_TRUE(screen.memMap.empty());  // written, not shown
}

TEST_F(ResultFileTest, MMapToWritesNothingWhenTheMapFails) {
  // Changing the first element from 1 to 0 makes the command fail.
  brick.memMap = {0, 10};
  const std::string line = "MMapTo(" + file + ",APPENDLINE)";
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(g.gsErrorText, Err(line, " could not be downloaded.  An error has occurred!"));
  EXPECT_EQ(TempFolder::Read(file), "");  // only the file-name check's empty file
}

TEST_F(ResultFileTest, UpDatalogToWritesEveryEntryInPieces) {
  std::vector<DatalogEntry> entries;
  // The third field counts 1 to 120, so the first and last lines of the file show the order of the
  // entries.
  for (int i = 1; i <= 120; ++i) entries.push_back({1, 2, static_cast<int16_t>(i)});
  brick.SetDatalog(entries);
  EXPECT_TRUE(Run("UpDatalogTo(1,120," + file + ",NEWLINE,ALL)")) << g.gsErrorText;
  const std::string text = TempFolder::Read(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 120);
  EXPECT_TRUE(text.starts_with(" 1   2   1 \r\n 1   2   2 \r\n"));
  EXPECT_TRUE(text.ends_with(" 1   2   120 \r\n"));
  // The upload is split into several calls, and the last one starts at entry 101 for the remaining
  // 20.
  EXPECT_EQ(brick.calls.back(), "UploadDatalog(101,20)");

  const std::string values = folder.File("V.DAT");
  // Option words in lower case are accepted. Two appended runs of values only, 1 and 2 and then 3,
  // continue the same line.
  EXPECT_TRUE(Run("UpDatalogTo(1,2," + values + ",append,value)"));
  EXPECT_TRUE(Run("UpDatalogTo(3,1," + values + ",APPEND,VALUE)"));
  EXPECT_EQ(TempFolder::Read(values), " 1   2   3  ");
}

TEST_F(ResultFileTest, UpDatalogToOptionChecks) {
  brick.SetDatalog({{1, 2, 3}});
  const std::string some = "UpDatalogTo(1,1," + file + ",NEWLINE,SOME)";
  EXPECT_FALSE(Run(some));
  // Each bad field has its own message: the log option, the file option, and a negative start
  // entry.
  EXPECT_EQ(g.gsErrorText, Err("Invalid log option in command: ", some));
  const std::string old = "UpDatalogTo(1,1," + file + ",OLD,ALL)";
  EXPECT_FALSE(Run(old));
  EXPECT_EQ(g.gsErrorText, Err("Invalid option in command: ", old));
  const std::string negative = "UpDatalogTo(-1,1," + file + ",NEW,ALL)";
  EXPECT_FALSE(Run(negative));
  EXPECT_EQ(g.gsErrorText, Err("Invalid variable in command: ", negative));
}

// A dry run (the CLI's listing) asks the brick what a download would ask, and changes nothing
// on this computer.
TEST_F(ResultFileTest, ADryRunCreatesWritesAndStartsNothing) {
  lang.dryRun = true;
  const std::string kept = folder.File("K.DAT");
  // kept already holds "old", so any write to it would show.
  std::ofstream(kept, std::ios::binary) << "old";
  brick.memMap = {1, 10};
  brick.SetDatalog({{1, 2, 3}});
  for (const std::string& line :
       {"PollTo(0,5," + file + ",NEW)", "MMapTo(" + kept + ",NEW)",
        "UpDatalogTo(1,1," + file + ",NEWLINE,ALL)", "ExeStart(" + kept + ")"}) {
    EXPECT_TRUE(Run(line)) << g.gsErrorText;
  }
  // A dry run still asks the brick what a download would ask: the poll, the memory map, and for
  // the datalog the link setup plus two uploads. ExeStart adds no brick call.
  EXPECT_EQ(brick.calls,
            (std::vector<std::string>{"Poll(0,5)", "MemMap()", "BrickComPort(1)", "BrickKind(1)",
                                      "BrickLinkType(0)", "OpenLink()", "IsBrickAlive()",
                                      "UploadDatalog(0,1)", "UploadDatalog(1,1)"}));
  // Even the file-name check leaves no file behind in a dry run.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(TempFolder::Read(kept), "old");
  EXPECT_TRUE(screen.startedPrograms.empty());

  const std::string bad = "PollTo(0,5," + folder.File("no/such/P.DAT") + ",NEW)";
  EXPECT_FALSE(Run(bad)) << "a name that could not be written still fails";
  EXPECT_EQ(g.gsErrorText, Err("Invalid filename in command: ", bad));
}

// Runs write in a child process whose files may not grow beyond limit bytes (the way a full
// disk fails a write); answers the child's exit status, or minus the signal that ended it.
int WithFileSizeLimit(rlim_t limit, bool ignoreTheSignal, const std::function<bool()>& write) {
  // The limit is set in a forked child, so it never affects the test process itself.
  const pid_t child = fork();
  if (child == 0) {
    // With SIGXFSZ ignored, an oversized write fails with an error instead of ending the process.
    if (ignoreTheSignal) std::signal(SIGXFSZ, SIG_IGN);
    const rlimit noCore{0, 0};
    // A zero core limit keeps a child that is ended by the signal from writing a core dump.
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    // _exit ends the child without running the parent's exit handlers or test teardown a second
    // time.
    _exit(write() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A normal exit gives 0 for success or 1 for failure. A child ended by a signal gives the
  // negated signal number.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A write that cannot be completed never costs the old content: NEW and NEWLINE write a new
// file beside the old one and put it in place only once it is whole; APPEND and APPENDLINE
// only ever add to the end.
TEST(ResultFileWriteTest, AFailedWriteKeepsTheOldContent) {
  struct Case {
    const char* option;
    // When false, the size signal ends the child before the write can return.
    bool ignoreTheSignal;  // the write fails with an error instead of the process ending
    int status;
  };
  const Case cases[] = {
      {"NEW", true, 1},
      {"NEWLINE", true, 1},
      {"NEWLINE", false, -SIGXFSZ},
      {"APPEND", true, 1},
      {"APPENDLINE", false, -SIGXFSZ},
  };
  const std::string old(100, 'o');
  // The 100 old bytes fit under the 1000-byte limit, but the 5000 new bytes do not.
  const std::string text(5000, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + (c.ignoreTheSignal ? "" : ", signalled"));
    TempFolder folder;
    const std::string file = folder.File("R.DAT");
    std::ofstream(file, std::ios::binary) << old;
    const FileOption option = *ParseFileOption(c.option);
    EXPECT_EQ(WithFileSizeLimit(1000, c.ignoreTheSignal,
                                [&] { return WriteResultFile(file, option, text); }),
              c.status);
    const std::string now = TempFolder::Read(file);
    if (option.append) {
      // An append may leave part of the new text after the old content, but the old content stays
      // whole at the start.
      EXPECT_TRUE(now.starts_with(old)) << now.size();
    } else {
      EXPECT_TRUE(now == old) << now.size();
    }
    if (c.ignoreTheSignal) {
      // The side file is named after the target plus ".tmp". It is checked only when the child
      // lives on after the failure and can remove it.
      EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    }
  }
}

TEST(ResultFileWriteTest, AReplacedFileKeepsItsModeAndItsLinks) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const std::string file = folder.File("R.DAT");
  std::ofstream(file, std::ios::binary) << "old";
  // Mode 0640 is set so that it can be checked after the file is replaced.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = folder.File("L.DAT");
  fs::create_symlink("R.DAT", link);

  // Writes through the symbolic link, so the replacement must reach the file the link points to.
  EXPECT_TRUE(WriteResultFile(link, *ParseFileOption("NEW"), "new"));
  EXPECT_EQ(TempFolder::Read(file), "new");
  EXPECT_TRUE(fs::is_symlink(link)) << "the link still points at the file";
  // Masking with perms::all compares only the permission bits and ignores any other bits in the
  // mode.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A pipe or a device is written where it is: only a plain file is replaced.
TEST(ResultFileWriteTest, APipeIsWrittenInPlace) {
  TempFolder folder;
  const std::string fifo = folder.File("R.FIFO");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
  // thread before the write.
  std::thread reader([&] { received = TempFolder::Read(fifo); });
  EXPECT_TRUE(WriteResultFile(fifo, *ParseFileOption("NEWLINE"), " 12 \r\n"));
  reader.join();
  EXPECT_EQ(received, " 12 \r\n");
  // The FIFO is still in place afterwards, so it was written through and not replaced by a new
  // file.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
}  // namespace tolle::testing
