// What a failed operation gives as its cause (LastError, and FailureCause for the language):
// no answer, a damaged echo, not enough memory, no firmware on the brick.
#include <functional>
#include <set>
#include <string>

#include "brick/link/link_messages.h"
#include "link_fixture.h"

namespace tolle::link {
namespace {

class RomOnlyTest : public LinkFixture {
 protected:
  RomOnlyTest() : LinkFixture(RomOnly()) {}
};

// A brick with only its ROM answers the ping but ignores everything that needs firmware. The
// link asks the ROM and says so; a query gives up after one attempt instead of four.
TEST_F(RomOnlyTest, BrickWithoutFirmwareIsNamedAndQueriesFailFast) {
  ASSERT_TRUE(link_->IsBrickAlive());
  struct Case {
    const char* name;
    std::function<bool()> run;
    int64_t atMostMicros;
  };
  const Case cases[] = {
      {"poll", [&] { return link_->Poll(0, 1).has_value(); }, 1'000'000},
      {"memmap", [&] { return link_->MemMap().has_value(); }, 3'000'000},
      {"battery", [&] { return link_->PBBattery().has_value(); }, 1'000'000},
      {"setvar", [&] { return link_->SetVar(1, 2, 3); }, 3'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t start = sim_.NowMicros();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(link_->LastError(), text::kNoFirmware);
    EXPECT_EQ(link_->FailureCause(), text::kNoFirmware);
    EXPECT_LE(sim_.NowMicros() - start, c.atMostMicros);
  }
}

class DownloadCauseTest : public LinkFixture {};

TEST_F(DownloadCauseTest, FullMemoryIsNamedAndNothingIsLeft) {
  ASSERT_TRUE(link_->SetDataLog(2000));  // 6,003 of the 6,144 bytes
  ASSERT_TRUE(link_->BeginOfTask(1));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(link_->SetVar(1, 2, static_cast<int16_t>(i)));
  EXPECT_FALSE(link_->EndOfTask());
  EXPECT_EQ(link_->LastError(), text::kNoMemory);
  EXPECT_FALSE(Brick().State().programs.Defined(0, sim::BodyKind::kTask, 1));
}

class SilentBrickTest : public LinkFixture {
 protected:
  void Silence(std::set<uint64_t> badEchoes) {
    FaultPlan plan;
    plan.vanishAfterBytes = 1;
    plan.badEchoOnWrite = std::move(badEchoes);
    faulty_ = std::make_unique<FaultTransport>(sim_, plan);
    Connect(*faulty_);
  }
  std::unique_ptr<FaultTransport> faulty_;
};

// The cause is that of the last attempt: a damaged echo there means the request itself was
// probably hit, which is not "the brick did not answer".
TEST_F(SilentBrickTest, DamagedEchoIsNamedNotAMissingAnswer) {
  Silence({0, 1, 2, 3});
  EXPECT_FALSE(link_->SetVar(1, 2, 3));
  EXPECT_EQ(link_->LastError(), text::kDamagedEcho);
}

TEST_F(SilentBrickTest, CleanEchoWithoutReplyIsAMissingAnswer) {
  Silence({0, 1, 2});
  EXPECT_FALSE(link_->SetVar(1, 2, 3));
  EXPECT_EQ(link_->LastError(), text::kNoAnswer);
}

}  // namespace
}  // namespace tolle::link
