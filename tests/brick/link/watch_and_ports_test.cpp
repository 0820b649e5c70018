// Value watching (host-side polling driven by Tick), PBBRICK's VariableChange hook.
#include "brick/link/pbbrick.h"
#include "link_fixture.h"

namespace tolle::link {
namespace {

class WatchTest : public LinkFixture {
 protected:
  struct Recorder : LinkEvents {
    void DownloadDone(int16_t, int16_t) override {}
    void VariableChange(int16_t source, int16_t number) override {
      changes.emplace_back(source, number);
    }
    void WatchPolled(int16_t, int16_t, bool answered) override { polls.push_back(answered); }
    std::vector<std::pair<int16_t, int16_t>> changes;
    std::vector<bool> polls;
  };
  WatchTest() { link_->SetEvents(&events_); }
  Recorder events_;
};

TEST_F(WatchTest, ChangeIsRaisedOnceWhenDue) {
  link_->StartValueWatch(0, 5, 500);
  link_->Tick();
  EXPECT_TRUE(events_.changes.empty()) << "nothing changed";
  Brick().LoadBody(0, sim::BodyKind::kTask, 0, std::vector<uint8_t>{0x14, 0x05, 0x02, 0x07, 0x00});
  Brick().StartTask(0);
  sim_.Advance(100'000);
  screen_.ticks += 100;
  link_->Tick();
  EXPECT_TRUE(events_.changes.empty()) << "not due yet: 100 of 500 ms";
  screen_.ticks += 500;
  link_->Tick();
  ASSERT_EQ(events_.changes.size(), 1u);
  EXPECT_EQ(events_.changes[0], std::make_pair(int16_t{0}, int16_t{5}));
  screen_.ticks += 600;
  link_->Tick();
  EXPECT_EQ(events_.changes.size(), 1u) << "the value stayed 7";
}

TEST_F(WatchTest, StoppedWatchPollsNoMore) {
  link_->StartValueWatch(1, 0, 100);
  link_->StopValueWatch(1, 0);
  const uint64_t before = Brick().RequestsHandled();
  screen_.ticks += 1000;
  link_->Tick();
  EXPECT_EQ(Brick().RequestsHandled(), before);
}

TEST_F(WatchTest, PollsKeepTheirCadence) {
  screen_.tickStep = 0;  // the station's clock moves only here
  link_->StartValueWatch(0, 1, 500);
  const uint64_t start = Brick().RequestsHandled();
  screen_.ticks += 510;  // ticked a little late
  link_->Tick();
  screen_.ticks += 480;  // 990: not due yet
  link_->Tick();
  EXPECT_EQ(Brick().RequestsHandled(), start + 1);
  screen_.ticks += 10;  // 1000: due one interval after the last was due
  link_->Tick();
  EXPECT_EQ(Brick().RequestsHandled(), start + 2);
  EXPECT_EQ(events_.polls, (std::vector<bool>{true, true}));
}

// A brick that has gone costs one attempt per interval; the watch goes on and says so. While
// the poll waits, only the owner's watch events run (until a poll has gone unanswered), and a
// Tick from inside them polls nothing.
TEST_F(WatchTest, AGoneBrickIsTriedOncePerIntervalWithoutNesting) {
  screen_.tickStep = 0;  // the input hold never runs out on its own here
  int rounds = 0;
  uint32_t step = 0;
  link_->SetWatchEvents([&] {
    ++rounds;
    screen_.ticks += step;
    link_->Tick();
  });
  link_->StartValueWatch(0, 1, 100);
  ASSERT_TRUE(link_->PBTurnOff());
  const int screenRounds = screen_.eventRounds;
  const int64_t before = Brick().NowMicros();
  screen_.ticks += 100;
  link_->Tick();
  EXPECT_LT(Brick().NowMicros() - before, 600'000) << "one attempt, not four";
  EXPECT_GT(rounds, 0);
  EXPECT_EQ(screen_.eventRounds, screenRounds) << "the screen's own events wait";
  EXPECT_EQ(events_.polls, std::vector<bool>{false});
  // Still gone: the next poll's long wait lets every event run.
  screen_.ticks += 1000;
  link_->Tick();
  EXPECT_GT(screen_.eventRounds, screenRounds);
  Brick().PowerOn();
  screen_.ticks += 1000;
  link_->Tick();
  EXPECT_EQ(events_.polls, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(events_.changes.empty());
  // Held back for at most the hold time, even when the reply never comes.
  ASSERT_TRUE(link_->PBTurnOff());
  step = 10;
  screen_.tickStep = 10;
  const int heldRounds = rounds;
  const int screenBefore = screen_.eventRounds;
  screen_.ticks += 1000;
  link_->Tick();
  EXPECT_EQ(rounds - heldRounds, 10) << "100 ms of 10 ms rounds";
  EXPECT_GT(screen_.eventRounds, screenBefore);
}

TEST_F(WatchTest, PbbrickHookRunsOnVariableChange) {
  PBBRICK brick(screen_, sim_);
  int fires = 0;
  brick.VariableChange(0, 1);  // no hook yet: nothing happens
  brick.SetVariableChangeHook([&fires] { ++fires; });
  RcxLink& link = brick.Spirit1();
  ASSERT_TRUE(link.OpenLink());
  link.StartValueWatch(0, 3, 10);
  ASSERT_TRUE(link.SetVar(3, 2, 1));
  screen_.ticks += 20;
  link.Tick();
  EXPECT_EQ(fires, 1);
}

}  // namespace
}  // namespace tolle::link
