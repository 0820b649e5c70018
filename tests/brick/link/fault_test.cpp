// The link on a bad line (the fault wrapper around the simulated brick): retries are
// counted, a lost reply is repaired without doing a command twice, and what cannot get
// through is a clear failure, never a false success.
#include "link_fixture.h"

namespace tolle::link {
namespace {

class FaultTest : public LinkFixture {
 protected:
  void Spoil(FaultPlan plan) {
    faulty_ = std::make_unique<FaultTransport>(sim_, std::move(plan));
    Connect(*faulty_);
  }
  std::unique_ptr<FaultTransport> faulty_;
};

TEST_F(FaultTest, DroppedReplyIsRetriedAndTheCommandRunsOnce) {
  FaultPlan plan;
  plan.dropAfterWrite = {0};
  Spoil(plan);
  ASSERT_TRUE(link_->SumVar(4, 2, 5));
  EXPECT_EQ(Var(4), 5) << "the retry was answered from the brick's last reply, not run again";
  EXPECT_EQ(faulty_->RepliesDropped(), 1u);
  const auto stats = *link_->GetShortTermRetransStatistics();
  EXPECT_EQ(stats[0][1], 1) << "one message needed one retry";
  EXPECT_EQ(RowSum(stats, 0), 1);
}

// The brick gets the next request at once while it answers everything; from the first lost
// reply on, every request waits the quiet gap after the brick's last reply (some ROMs miss a
// request that comes too soon).
TEST_F(FaultTest, QuietGapStartsWithTheFirstLostReply) {
  FaultPlan plan;
  plan.dropAfterWrite = {1};
  Spoil(plan);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(link_->SumVar(4, 2, 1));
  const std::vector<int64_t>& at = faulty_->WriteTimes();
  ASSERT_EQ(at.size(), 4u) << "three messages, one retried";
  EXPECT_LT(at[1] - at[0], 30'000) << "no gap before the first loss";
  EXPECT_GE(at[3] - at[2], 30'000) << "the gap after the retry's reply";
}

TEST_F(FaultTest, QuietGapCanBeKeptFromTheStart) {
  faulty_ = std::make_unique<FaultTransport>(sim_, FaultPlan{});
  LinkOptions options;
  options.quietGapFromStart = true;
  RcxLink link(&screen_, *faulty_, options);
  link.BrickKind(1);
  ASSERT_TRUE(link.OpenLink());
  ASSERT_TRUE(link.SumVar(4, 2, 1));
  ASSERT_TRUE(link.SumVar(4, 2, 1));
  const std::vector<int64_t>& at = faulty_->WriteTimes();
  ASSERT_EQ(at.size(), 2u);
  EXPECT_GE(at[1] - at[0], 30'000);
}

// A damaged echo says nothing about whether the brick heard the request: its reply decides,
// and no attempt is spent.
TEST_F(FaultTest, DamagedEchoCostsNoAttempt) {
  FaultPlan plan;
  plan.badEchoOnWrite = {0};
  Spoil(plan);
  ASSERT_TRUE(link_->SumVar(4, 2, 5));
  EXPECT_EQ(Var(4), 5);
  EXPECT_EQ(faulty_->EchoesDamaged(), 1u);
  const auto stats = *link_->GetShortTermRetransStatistics();
  EXPECT_EQ(stats[0][0], 1) << "answered at the first attempt";
  EXPECT_EQ(RowSum(stats, 0), 1);
}

TEST_F(FaultTest, DroppedDownloadBlockIsRetried) {
  FaultPlan plan;
  plan.dropAfterWrite = {1};  // the first block's reply
  Spoil(plan);
  ASSERT_TRUE(link_->BeginOfTask(0));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(link_->SumVar(1, 2, 1));
  ASSERT_TRUE(link_->EndOfTask());
  const auto bodies = link_->TakeAssembledBodies();
  EXPECT_EQ(Brick().State().programs.Body(0, sim::BodyKind::kTask, 0), bodies.at(0).code);
  const auto stats = *link_->GetShortTermRetransStatistics();
  EXPECT_EQ(stats[1][1], 1);
  EXPECT_EQ(stats[1][11], 0);
}

TEST_F(FaultTest, BodyThatBrokeOffIsRemoved) {
  FaultPlan plan;
  // Every attempt of the second block (writes 2 to 11: ten attempts) loses its reply.
  for (uint64_t write = 2; write <= 11; ++write) plan.dropAfterWrite.insert(write);
  Spoil(plan);
  ASSERT_TRUE(link_->BeginOfTask(2));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(link_->SumVar(1, 2, 1));
  EXPECT_FALSE(link_->EndOfTask());
  EXPECT_EQ(link_->LastError(), "the brick did not answer");
  EXPECT_FALSE(Brick().State().programs.Defined(0, sim::BodyKind::kTask, 2))
      << "no half body is left on the brick";
}

TEST_F(FaultTest, SilentBrickFailsAfterAllRetries) {
  FaultPlan plan;
  plan.vanishAfterBytes = 1;
  Spoil(plan);
  ASSERT_TRUE(link_->SetRetransmitRetries(2, 2));
  EXPECT_FALSE(link_->IsBrickAlive());
  EXPECT_FALSE(link_->Poll(0, 0).has_value());
  const auto stats = *link_->GetShortTermRetransStatistics();
  EXPECT_EQ(stats[0][11], 2) << "two messages failed";
  EXPECT_EQ(RowSum(stats, 0), 2);
  EXPECT_EQ(faulty_->BytesWritten(), 3u * 7u + 3u * 11u)
      << "each message sent three times (a ping is 7 bytes, a poll 11)";
}

TEST_F(FaultTest, BrickVanishingDuringADownloadIsNeverASuccess) {
  FaultPlan plan;
  plan.vanishAfterBytes = 150;  // begin and the first two blocks get through
  Spoil(plan);
  ASSERT_TRUE(link_->BeginOfTask(0));
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(link_->SumVar(1, 2, 1));
  EXPECT_FALSE(link_->EndOfTask());
  EXPECT_FALSE(link_->LastError().empty());
  const auto stats = *link_->GetShortTermRetransStatistics();
  EXPECT_EQ(stats[1][11], 2) << "the block, then the removal of the half body";
  EXPECT_GE(stats[1][0], 2);
}

TEST_F(FaultTest, FailingDeviceStopsAtOnce) {
  FaultPlan plan;
  plan.failAfterBytes = 15;  // one SetVar frame
  Spoil(plan);
  EXPECT_TRUE(link_->SetVar(1, 2, 1));
  EXPECT_FALSE(link_->SetVar(1, 2, 2));
  EXPECT_FALSE(link_->SetVar(1, 2, 3));
  EXPECT_EQ(Var(1), 1);
}

// Five percent of all bytes in both directions flipped: many messages need retries and some
// fail, but every message the link calls a success did reach the brick exactly once, and every
// message is counted once.
TEST_F(FaultTest, CorruptedLineNeverGivesAFalseSuccess) {
  FaultPlan plan;
  plan.seed = 7;
  plan.corruptRate = 0.05;
  Spoil(plan);
  int succeeded = 0;
  int failed = 0;
  int16_t expected = 0;
  for (int i = 0; i < 200; ++i) {
    if (link_->SumVar(9, 2, 1)) {
      ++expected;
      ++succeeded;
    } else {
      ++failed;
    }
    // A failed SumVar may still have reached the brick (only its replies were lost), so the
    // variable is re-read and set through the link to keep the check exact.
    if (!link_->SetVar(9, 2, expected)) {
      ++failed;
      ASSERT_TRUE(link_->SetRetransmitRetries(10, 10));
      ASSERT_TRUE(link_->SetVar(9, 2, expected)) << "ten retries get through";
      ASSERT_TRUE(link_->SetRetransmitRetries(3, 3));
    }
    ASSERT_EQ(Var(9), expected) << "message " << i;
  }
  EXPECT_GT(succeeded, 100);
  EXPECT_GT(faulty_->BytesCorrupted(), 100u);
  const auto stats = *link_->GetLongTermRetransmitStatistics();
  int retried = 0;
  for (int col = 1; col <= 10; ++col) retried += stats[0][static_cast<size_t>(col)];
  EXPECT_GT(retried, 20) << "retries are counted";
  EXPECT_EQ(stats[0][11], failed);

  // A 1,000-byte download on this line: either the brick holds exactly the body, or failure.
  ASSERT_TRUE(link_->BeginOfTask(1));
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(link_->SetVar(1, 2, static_cast<int16_t>(i)));
  const bool ok = link_->EndOfTask();
  const auto body = link_->TakeAssembledBodies().at(0).code;
  if (ok) {
    EXPECT_EQ(Brick().State().programs.Body(0, sim::BodyKind::kTask, 1), body);
  } else {
    EXPECT_GT((*link_->GetLongTermRetransmitStatistics())[1][11], 0);
  }
}

}  // namespace
}  // namespace tolle::link
