// Value watching (host-side polling driven by Tick), PBBRICK's VariableChange hook.
#include <string>
#include <utility>
#include <vector>

#include "brick/link/link_messages.h"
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
  explicit WatchTest(sim::SimOptions options = {}) : LinkFixture(options) {
    link_->SetEvents(&events_);
  }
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

// A brick that has gone costs one attempt per interval; the watch goes on and says so. Every
// event runs while the poll waits, and a Tick from inside them polls nothing.
TEST_F(WatchTest, AGoneBrickIsTriedOncePerIntervalWithoutNesting) {
  screen_.tickStep = 0;
  int rounds = 0;
  screen_.onEvents = [&] {
    ++rounds;
    link_->Tick();
  };
  link_->StartValueWatch(0, 1, 100);
  ASSERT_TRUE(link_->PBTurnOff());
  rounds = 0;
  const int64_t before = Brick().NowMicros();
  screen_.ticks += 100;
  link_->Tick();
  EXPECT_LT(Brick().NowMicros() - before, 600'000) << "one attempt, not four";
  EXPECT_GT(rounds, 0);
  EXPECT_EQ(events_.polls, std::vector<bool>{false});
  screen_.ticks += 1000;
  link_->Tick();
  Brick().PowerOn();
  screen_.ticks += 1000;
  link_->Tick();
  EXPECT_EQ(events_.polls, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(events_.changes.empty());
}

// The line's timing, so that a poll's reply takes several read slices and events run
// meanwhile.
sim::SimOptions Timed() {
  sim::SimOptions options;
  options.timingRealism = true;
  return options;
}

class WatchTakeOverTest : public WatchTest {
 protected:
  WatchTakeOverTest() : WatchTest(Timed()) {}
};

// A person's exchange started while a watch poll waits (a click handled by the poll's events)
// does not fail for the busy link: it waits out the poll's reply, which the watch still gets,
// then goes out on a quiet line. Further Ticks meanwhile poll nothing. The click comes at each
// event round of the poll in turn, the last one after the reply is complete.
TEST_F(WatchTakeOverTest, AnExchangeDuringAWatchPollWaitsForThePoll) {
  int16_t value = 0;
  for (const bool brickOn : {true, false}) {
    for (int round = 1;; ++round) {
      SCOPED_TRACE(std::string(brickOn ? "brick answering" : "brick gone") + ", event round " +
                   std::to_string(round));
      Brick().PowerOn();
      link_->StartValueWatch(0, 1, 100);
      ASSERT_TRUE(link_->SetVar(1, 2, ++value));
      if (!brickOn) {
        ASSERT_TRUE(link_->PBTurnOff());
      }
      events_.polls.clear();
      events_.changes.clear();
      const uint64_t before = Brick().RequestsHandled();
      int rounds = 0;
      bool sent = false;
      std::string error;
      screen_.onEvents = [&] {
        if (++rounds != round) return;
        sent = link_->SetVar(2, 2, value);
        error = link_->LastError();
        link_->Tick();
      };
      screen_.ticks += 100;
      link_->Tick();
      screen_.onEvents = nullptr;
      link_->StopValueWatch(0, 1);
      if (rounds < round) {
        EXPECT_GT(round, 1);
        break;  // the poll was over before this round
      }
      EXPECT_EQ(events_.polls, std::vector<bool>{brickOn});
      if (brickOn) {
        EXPECT_TRUE(sent) << error;
        EXPECT_EQ(Var(2), value);
        EXPECT_EQ(Brick().RequestsHandled(), before + 2) << "the poll and the click's request";
        EXPECT_EQ(events_.changes, (std::vector<std::pair<int16_t, int16_t>>{{0, 1}}));
      } else {
        EXPECT_FALSE(sent);
        EXPECT_EQ(error, text::kNoAnswer) << "the click met the gone brick, not a busy link";
        EXPECT_TRUE(events_.changes.empty());
      }
    }
  }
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
