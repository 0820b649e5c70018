// Data-transfer commands: the poll table, the chunked datalog upload, memory maps, statistics,
// the datalog settings and ExeStart.
#include <gtest/gtest.h>

#include <fstream>

#include "support/command_fixture.h"
#include "support/temp_folder.h"

namespace tolle::testing {
namespace {

// Pieces of the expected error texts; kDatalogHint is the kOccurred text with the datalog hint
// after it.
constexpr std::string_view kError = "Error in command: ";
constexpr std::string_view kOccurred = " could not be downloaded.  An error has occurred!";
constexpr std::string_view kDatalogHint =
    " could not be downloaded.  An error has occurred!  HINT:There is no internal error checking "
    "on From and Size.  Please verify and retry.";

using DataCommandTest = CommandTableTest;
// Runs each CommandCase from the instantiations below, which CaseName names.
TEST_P(DataCommandTest, Runs) {
  RunCase();
}

// Poll's first argument is the source and the second the number, and a number left out is sent as
// 0, as Poll(1) becoming Poll(1,0) shows. Which sources pass depends on the brick: the tacho
// counter, motor current and AGC are refused on the RCX, and sensor raw, watch and message on the
// CyberMaster. Program number must be polled with a blank number, and only on the RCX. In Program
// mode Poll is refused outright.
INSTANTIATE_TEST_SUITE_P(
    PollTable, DataCommandTest,
    ::testing::Values(
        CommandCase{"Variable", "Poll(0,5)", kRcx, Mode::Console, true, "", {"Poll(0,5)"}},
        CommandCase{"NumberLeftOut", "Poll(1)", kRcx, Mode::Console, true, "", {"Poll(1,0)"}},
        CommandCase{"RefusedInBody", "Poll(0,5)", kRcx, Mode::Program, false,
                    Err("Poll(0,5)", " is not a valid command during program download!")},
        CommandCase{"ConstantIsNoSource", "Poll(2,5)", kRcx, Mode::Send, false,
                    Err("There is an invalid source number in the command: ", "Poll(2,5)")},
        CommandCase{
            "TachoCounterOnRcx", "Poll(5,0)", kRcx, Mode::Send, false,
            Err(kError, "Poll(5,0)", "   The Tacho Counter is not a valid entity of the RCX!")},
        CommandCase{"TachoSpeedOnCyberMaster",
                    "Poll(6,1)",
                    kCyberMaster,
                    Mode::Send,
                    true,
                    "",
                    {"Poll(6,1)"}},
        CommandCase{"MotorCurrentOnRcx", "Poll(7,2)", kRcx, Mode::Send, false,
                    Err(kError, "Poll(7,2)", "   Motor Current is not a valid entity of the RCX!")},
        CommandCase{
            "ProgramNumberBlankOnRcx", "Poll(8)", kRcx, Mode::Send, true, "", {"Poll(8,0)"}},
        CommandCase{
            "ProgramNumberGivenOnRcx", "Poll(8,1)", kRcx, Mode::Send, false,
            Err("Number should be blank when polling Program Number in command: ", "Poll(8,1)")},
        CommandCase{
            "ProgramNumberOnCyberMaster", "Poll(8)", kCyberMaster, Mode::Send, false,
            Err(kError, "Poll(8)", "   Program number is not a valid entity of the CyberMaster!")},
        CommandCase{"SensorRawOnCyberMaster", "Poll(12,0)", kCyberMaster, Mode::Send, false,
                    Err(kError, "Poll(12,0)",
                        "   You cannot poll sensor raw or boolean for the CyberMaster!")},
        CommandCase{"SensorOnCyberMaster",
                    "Poll(11,2)",
                    kCyberMaster,
                    Mode::Send,
                    true,
                    "",
                    {"Poll(11,2)"}},
        CommandCase{"WatchOnCyberMaster", "Poll(14,0)", kCyberMaster, Mode::Send, false,
                    Err(kError, "Poll(14,0)", "   You cannot poll watch for the CyberMaster!")},
        CommandCase{"MessageOnCyberMaster", "Poll(15,0)", kCyberMaster, Mode::Send, false,
                    Err(kError, "Poll(15,0)", "   You cannot poll PBMessage for the CyberMaster!")},
        CommandCase{"MessageOnRcx", "Poll(15,0)", kRcx, Mode::Send, true, "", {"Poll(15,0)"}},
        CommandCase{"AgcOnRcx", "Poll(16,0)", kRcx, Mode::Send, false,
                    Err(kError, "Poll(16,0)", "    You cannot poll AGC for the RCX!")},
        CommandCase{"AgcNumberOnCyberMaster", "Poll(16,1)", kCyberMaster, Mode::Send, false,
                    Err("Invalid AGC number in command: ", "Poll(16,1)")}),
    CaseName);

// On the CyberMaster in Program mode, UploadDatalog gets the Cybermaster message rather than the
// download-mode refusal, so the brick check comes first. SetDataLog is refused at 99999 even in
// Check mode, because it must fit 16 bits, while 32767 is sent. DatalogNext passes source 9 in a
// body but refuses 10. A retry count of 0 is refused, while 1 is sent.
INSTANTIATE_TEST_SUITE_P(
    DatalogAndSettings, DataCommandTest,
    ::testing::Values(
        CommandCase{"UploadKindRefusalBeforeMode", "UploadDatalog(1,10)", kCyberMaster,
                    Mode::Program, false,
                    Err("UploadDatalog(1,10)", " is not valid for the Cybermaster system!")},
        CommandCase{"UploadRefusedInBody", "UploadDatalog(1,10)", kRcx, Mode::Program, false,
                    Err("UploadDatalog(1,10)", " is not a valid command during program download!")},
        CommandCase{"SetDataLogHasNoRangeButMustFit", "SetDataLog(99999)", kRcx, Mode::Check, false,
                    Err("SetDataLog(99999)", " has a number out of range (-32768 to 32767).")},
        CommandCase{"SetDataLogSent",
                    "SetDataLog(32767)",
                    kRcx,
                    Mode::Console,
                    true,
                    "",
                    {"SetDataLog(32767)"}},
        CommandCase{"DatalogNextInBody",
                    "DatalogNext(9,2)",
                    kRcx,
                    Mode::SendBody,
                    true,
                    "",
                    {"DatalogNext(9,2)"}},
        CommandCase{"DatalogNextSensorTenInvalid", "DatalogNext(10,0)", kRcx, Mode::Send, false,
                    Err("There is an invalid source number in the command: ", "DatalogNext(10,0)")},
        CommandCase{"DatalogNextOnCyberMaster", "DatalogNext(0,1)", kCyberMaster, Mode::Send, false,
                    Err("DatalogNext(0,1)", " is not valid for the Cybermaster system!")},
        CommandCase{"NoDownloadRetries", "SetRetransmitRetries(0,0)", kRcx, Mode::Console, false,
                    Err("There is an invalid download retry constant in the command: ",
                        "SetRetransmitRetries(0,0)")},
        CommandCase{"RetriesSent",
                    "SetRetransmitRetries(0,1)",
                    kRcx,
                    Mode::Console,
                    true,
                    "",
                    {"SetRetransmitRetries(0,1)"}},
        CommandCase{"MemMapRefusedInBody", "MemMap()", kRcx, Mode::Program, false,
                    Err("MemMap()", " is not a valid command during program download!")}),
    CaseName);

class DataSendTest : public CommandFixture {
 protected:
  // Console mode on an RCX, unless a test calls Use again.
  void SetUp() override { Use(kRcx, Mode::Console); }

  // A datalog of n entries after entry 0: entry i has type 1, number i, value 10 * i.
  void FillDatalog(int n) {
    std::vector<DatalogEntry> entries;
    for (int i = 1; i <= n; ++i) {
      // Entries are type, number and value, so FillDatalog(2) gives {1,1,10} and {1,2,20}.
      entries.push_back({1, static_cast<int16_t>(i), static_cast<int16_t>(10 * i)});
    }
    brick.SetDatalog(entries);
  }

  // Keeps only the upload calls from the brick's call log, in order, so other calls do not disturb
  // the comparisons.
  std::vector<std::string> UploadCalls() {
    std::vector<std::string> uploads;
    for (const std::string& call : brick.calls) {
      if (call.starts_with("UploadDatalog")) uploads.push_back(call);
    }
    return uploads;
  }

  TempFolder folder;
};

TEST_F(DataSendTest, PollShowsTheValue) {
  brick.pollValue = -12;
  // On success the brick's value, -12, goes to the poll results. When the brick fails the next
  // call, the command fails with the could-not-be-downloaded text.
  EXPECT_TRUE(Run("Poll(9,1)"));
  EXPECT_EQ(screen.pollResults, std::vector<int16_t>{-12});
  brick.failNext = true;
  EXPECT_FALSE(Run("Poll(9,1)"));
  EXPECT_EQ(g.gsErrorText, Err("Poll(9,1)", kOccurred));
}

TEST_F(DataSendTest, UploadReadsInPiecesOfFiftyAndShowsTheEntries) {
  FillDatalog(130);
  // The upload first reads entry 0 with UploadDatalog(0,1), whose value is the datalog's size. It
  // then reads the 120 entries in pieces of at most 50: 1 to 50, 51 to 100, and 20 from 101.
  // giDatalogLast is 119, the last shown entry counted from 0.
  EXPECT_TRUE(Run("UploadDatalog(1,120)"));
  EXPECT_EQ(UploadCalls(),
            (std::vector<std::string>{"UploadDatalog(0,1)", "UploadDatalog(1,50)",
                                      "UploadDatalog(51,50)", "UploadDatalog(101,20)"}));
  ASSERT_EQ(screen.datalog.size(), 120u);
  EXPECT_EQ(screen.datalog.front(), (DatalogEntry{1, 1, 10}));
  EXPECT_EQ(screen.datalog.back(), (DatalogEntry{1, 120, 1200}));
  EXPECT_EQ(g.giDatalogLast, 119);
  EXPECT_EQ(g.gvDatalog, screen.datalog);
}

TEST_F(DataSendTest, UploadOfExactlyFiftyIsOnePiece) {
  FillDatalog(50);
  EXPECT_TRUE(Run("UploadDatalog(1,50)"));
  // Exactly 50 entries take one piece, with no empty piece after it.
  EXPECT_EQ(UploadCalls(), (std::vector<std::string>{"UploadDatalog(0,1)", "UploadDatalog(1,50)"}));
}

TEST_F(DataSendTest, UploadFailuresUseTheHintOrTheFromMessage) {
  FillDatalog(60);
  // Failing the second piece (9 entries from 51) fails the whole upload with the hint, and not
  // even the 50 entries already read are shown.
  brick.onCall = [this](const std::string& call) {
    if (call == "UploadDatalog(51,9)") brick.failNext = true;
  };
  EXPECT_FALSE(Run("UploadDatalog(1,59)"));
  EXPECT_EQ(g.gsErrorText, Err("UploadDatalog(1,59)", kDatalogHint));
  EXPECT_TRUE(screen.datalog.empty());

  // The brick claims more entries than it holds: the piece comes back short.
  brick.onCall = nullptr;
  FillDatalog(10);
  // Entry 0 now claims 30 entries while only 10 exist, so Size 30 is not refused up front. The
  // piece then comes back short, which gives the From-number message.
  brick.datalog[0].value = 30;
  EXPECT_FALSE(Run("UploadDatalog(5,30)"));
  EXPECT_EQ(g.gsErrorText,
            Err("Invalid From number in command: ", "UploadDatalog(5,30)",
                "   The From number is the number of the element in the datalog you want to "
                "start from, not the memory address."));
}

// Check mode still reads entry 0 to learn the size, and a Size of 11 against 10 entries is refused
// before any piece is read.
TEST_F(DataSendTest, UploadChecksTheRangeEvenWhenOnlyChecking) {
  Use(kRcx, Mode::Check);
  FillDatalog(10);
  EXPECT_FALSE(Run("UploadDatalog(1,11)"));
  EXPECT_EQ(g.gsErrorText, Err("Invalid Size in command: ", "UploadDatalog(1,11)",
                               "   Inputted Size is larger than the current datalog size."));
  EXPECT_EQ(UploadCalls(), std::vector<std::string>{"UploadDatalog(0,1)"});
}

// A map whose first element is 0 counts as a failure. The progress window opened beforehand stays
// open on success and is closed on failure.
TEST_F(DataSendTest, MemMapShowsTheMapOrFailsOnAZeroFirstElement) {
  brick.memMap = {1, 100, 200};
  screen.ShowProgress("Talking to RCX");
  EXPECT_TRUE(Run("MemMap()"));
  EXPECT_EQ(screen.memMap, (std::vector<int16_t>{1, 100, 200}));
  EXPECT_TRUE(screen.progressOpen);

  brick.memMap = {0, 100};
  EXPECT_FALSE(Run("MemMap()"));
  EXPECT_EQ(g.gsErrorText, Err("MemMap()", kOccurred));
  EXPECT_FALSE(screen.progressOpen);
}

// Short-term and long-term numbers go to separate tables, and gbShowShortTerm tells the one
// statistics window which to show. Reading the long-term table leaves the short-term numbers in
// place.
TEST_F(DataSendTest, StatisticsAreKeptPerKindAndShown) {
  brick.shortTermStats[0][0] = 5;
  brick.longTermStats[1][11] = 7;
  EXPECT_TRUE(Run("GetShortTermRetransStatistics()"));
  EXPECT_TRUE(g.gbShowShortTerm);
  EXPECT_EQ(g.gvShortTermStats[0][0], 5);
  EXPECT_TRUE(Run("GetLongTermRetransmitStatistics()"));
  EXPECT_FALSE(g.gbShowShortTerm);
  EXPECT_EQ(g.gvLongTermStats[1][11], 7);
  EXPECT_EQ(g.gvShortTermStats[0][0], 5);
  EXPECT_EQ(screen.shown, (std::vector<std::string>{"frmTransStatistics", "frmTransStatistics"}));
  // No answer at all is a failure, not a window of old numbers.
  brick.failNext = true;
  EXPECT_FALSE(Run("GetLongTermRetransmitStatistics()"));
  EXPECT_EQ(g.gsErrorText, Err("GetLongTermRetransmitStatistics()", kOccurred));
}

TEST_F(DataSendTest, SetDataLogFailureGivesItsHint) {
  brick.failNext = true;
  EXPECT_FALSE(Run("SetDataLog(10)"));
  EXPECT_EQ(g.gsErrorText,
            Err("SetDataLog(10)",
                " could not be downloaded.  An error has occurred!  HINT:  Verify your datalog "
                "size.  There is not internal error checking for incorrect size."));
}

// Check mode already rejects a missing path and a folder alike as not found, and nothing is
// started.
TEST_F(DataSendTest, ExeStartNeedsAnExistingFile) {
  const std::string line = "ExeStart(" + folder.File("missing") + ")";
  Use(kRcx, Mode::Check);
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(g.gsErrorText, Err("Invalid filename in: ", line, "     FILENAME NOT FOUND!"));
  const std::string folderLine = "ExeStart(" + folder.path().string() + ")";
  EXPECT_FALSE(Run(folderLine));
  EXPECT_EQ(g.gsErrorText, Err("Invalid filename in: ", folderLine, "     FILENAME NOT FOUND!"));
  EXPECT_TRUE(screen.startedPrograms.empty());
}

// In Check mode an existing file passes without being started. In Console mode it is started
// through the screen, and a start that fails becomes the Invalid Filename error.
TEST_F(DataSendTest, ExeStartStartsTheProgramOnlyWhenSending) {
  const std::string program = folder.File("prog.sh");
  std::ofstream(program) << "#!/bin/sh\n";
  const std::string line = "ExeStart(" + program + ")";
  Use(kRcx, Mode::Check);
  EXPECT_TRUE(Run(line));
  EXPECT_TRUE(screen.startedPrograms.empty());
  Use(kRcx, Mode::Console);
  EXPECT_TRUE(Run(line));
  EXPECT_EQ(screen.startedPrograms, std::vector<std::string>{program});
  screen.startProgramResult = false;
  EXPECT_FALSE(Run(line));
  EXPECT_EQ(g.gsErrorText, Err("Invalid Filename in command: ", line));
}

}  // namespace
}  // namespace tolle::testing
