// Programs downloaded through the link: a whole program through the language's download
// pass, run on the simulated brick and polled; the memory map before and after; the
// NoDownload ends.
#include <string>

#include "language/driver.h"
#include "language/language.h"
#include "link_fixture.h"
#include "shared/globals.h"

namespace tolle::link {
namespace {

// Two tasks and a subroutine with every block shape: a counted loop, If with and without
// Else, a While with a subroutine call inside, a task started from another, a timed wait.
constexpr std::string_view kProgram = R"(< every block shape
SelectPrgm(2)
BeginOfSub(0)
  SumVar(5,2,1)
EndOfSub()
BeginOfTask(0)
  SetVar(1,2,0)
  Loop(2,3)
    SumVar(1,2,1)
  EndLoop()
  If(0,1,0,2,2)
    SetVar(2,2,10)
  Else()
    SetVar(2,2,20)
  EndIf()
  SetVar(3,2,0)
  While(0,3,1,2,4)
    SumVar(3,2,1)
    GoSub(0)
  EndWhile()
  If(0,3,2,2,4)
    If(0,1,1,2,0)
      SetVar(4,2,99)
    Else()
      SetVar(4,2,1)
    EndIf()
  EndIf()
  StartTask(1)
EndOfTask()
BeginOfTask(1)
  SetVar(6,2,42)
  Wait(2,20)
  SetVar(7,2,43)
EndOfTask()
)";

class DownloadTest : public LinkFixture {
 protected:
  DownloadTest() : lang_(g_, screen_, *link_) { g_.giBrickType = kRcx; }

  Globals g_;
  Language lang_;
};

// A line the brick refuses keeps its text in the results window, and the cause follows it.
TEST_F(DownloadTest, RefusedLineNamesTheCause) {
  ASSERT_TRUE(link_->SetDataLog(2000));  // leaves too little room for the task
  std::string program = "BeginOfTask(0)\n";
  for (int i = 0; i < 100; ++i) program += "SetVar(1,2," + std::to_string(i) + ")\n";
  program += "EndOfTask()\n";
  const DownloadOutcome outcome = RunDownload(lang_, program, ".");
  EXPECT_TRUE(outcome.sendingStarted);
  EXPECT_FALSE(outcome.allLinesValid);
  EXPECT_EQ(screen_.errorResults,
            "EndOfTask() could not be downloaded.  An error has occurred!  (there is not enough "
            "memory on the brick)\r\n");
}

TEST_F(DownloadTest, WholeProgramDownloadsRunsAndPolls) {
  const DownloadOutcome outcome = RunDownload(lang_, std::string(kProgram), ".");
  ASSERT_TRUE(outcome.brickAnswered);
  ASSERT_TRUE(outcome.allLinesValid) << screen_.results;
  EXPECT_EQ(Brick().State().currentSlot, 2);
  EXPECT_EQ(link_->TakeSelectedProgram(), 2);

  // What the brick holds is exactly what the link assembled.
  const auto bodies = link_->TakeAssembledBodies();
  ASSERT_EQ(bodies.size(), 3u);
  for (const auto& body : bodies) {
    const auto kind = body.kind == protocol::Assembler::BodyKind::kTask ? sim::BodyKind::kTask
                                                                        : sim::BodyKind::kSub;
    EXPECT_EQ(Brick().State().programs.Body(2, kind, body.number), body.code);
  }
  EXPECT_EQ(screen_.progressDone, screen_.progressTotal) << "progress reached the end";

  ASSERT_TRUE(link_->StartTask(0));
  sim_.Advance(2'000'000);
  const std::pair<int, int> expected[] = {{1, 3}, {2, 10}, {3, 4}, {4, 1},
                                          {5, 4}, {6, 42}, {7, 43}};
  for (const auto& [var, value] : expected) {
    EXPECT_EQ(link_->Poll(0, static_cast<int16_t>(var)), value) << "variable " << var;
  }
  // Every message of the download was answered at the first try.
  const auto stats = *link_->GetLongTermRetransmitStatistics();
  EXPECT_GT(stats[1][0], 0);
  EXPECT_EQ(RowSum(stats, 1), stats[1][0]);
}

TEST_F(DownloadTest, MemoryMapShowsTheDownloadedBodies) {
  const auto before = link_->MemMap();
  ASSERT_TRUE(before);
  ASSERT_TRUE(RunDownload(lang_, std::string(kProgram), ".").allLinesValid) << screen_.results;
  const auto after = link_->MemMap();
  ASSERT_TRUE(after);
  ASSERT_EQ(after->size(), 95u);
  size_t codeBytes = 0;
  for (const auto& body : link_->TakeAssembledBodies()) codeBytes += body.code.size();
  // Figures after the error code: k = 92 is the first free address.
  EXPECT_EQ((*after)[1 + 92] - (*before)[1 + 92], static_cast<int>(codeBytes));
  // Slot 2's subroutine 0 lies before its task 0, both inside user memory.
  const int16_t sub0 = (*after)[1 + 8 * 2 + 0];
  const int16_t task0 = (*after)[1 + 40 + 10 * 2 + 0];
  const int16_t task1 = (*after)[1 + 40 + 10 * 2 + 1];
  EXPECT_LT(sub0, task0);
  EXPECT_LT(task0, task1);
  EXPECT_LE(task1, (*after)[1 + 92]);
}

TEST_F(DownloadTest, NoDownloadEndsAssembleWithoutSending) {
  ASSERT_TRUE(link_->BeginOfTask(3));
  ASSERT_TRUE(link_->SetVar(1, 2, 5));
  ASSERT_TRUE(link_->Loop(2, 2));
  const uint64_t before = Brick().RequestsHandled();
  EXPECT_FALSE(link_->EndOfTaskNoDownload()) << "the loop is still open";
  ASSERT_TRUE(link_->BeginOfSub(1));
  ASSERT_TRUE(link_->PlaySystemSound(1));
  EXPECT_FALSE(link_->EndOfTaskNoDownload()) << "a subroutine is open, not a task";
  ASSERT_TRUE(link_->BeginOfSub(1));
  ASSERT_TRUE(link_->PlaySystemSound(1));
  EXPECT_TRUE(link_->EndOfSubNoDownload());
  EXPECT_EQ(Brick().RequestsHandled(), before);
  EXPECT_FALSE(Brick().State().programs.Defined(0, sim::BodyKind::kSub, 1));
  const auto bodies = link_->TakeAssembledBodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].code, (std::vector<uint8_t>{0x51, 0x01}));
}

TEST_F(DownloadTest, RefusedBeginIsAFailure) {
  // Task 12 does not exist on an RCX: the body assembles but the download is refused.
  ASSERT_TRUE(link_->BeginOfTask(12));
  ASSERT_TRUE(link_->SetVar(1, 2, 5));
  EXPECT_FALSE(link_->EndOfTask());
}

}  // namespace
}  // namespace tolle::link
