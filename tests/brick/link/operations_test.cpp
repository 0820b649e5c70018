// Every operation of the link once against the simulated brick, with the brick's answer or
// the change it made.
#include <functional>
#include <string>

#include "link_fixture.h"

namespace tolle::link {
namespace {

using sim::MotorMode;

// Uses the fixture's default simulated brick, which has firmware; the link is already open when
// each test starts.
class OperationsTest : public LinkFixture {};

// An immediate operation and what the brick must show afterwards.
struct ImmediateCase {
  const char* name;
  // Returns false as soon as one link call in its chain fails, because && stops at the first
  // false.
  std::function<bool(RcxLink&)> call;
  std::function<bool(const sim::SimBrick&)> check;
};

// Cases that need a known start value set it first in the same call. For example SumVar sets
// variable 1 to 5 and adds 7 for 12, and AndVar gives 12 & 10 = 8.
const ImmediateCase kImmediateCases[] = {
    {"SetVar", [](RcxLink& l) { return l.SetVar(3, 2, 1000); },
     [](const sim::SimBrick& b) { return b.Variable(3) == 1000; }},
    {"SumVar", [](RcxLink& l) { return l.SetVar(1, 2, 5) && l.SumVar(1, 2, 7); },
     [](const sim::SimBrick& b) { return b.Variable(1) == 12; }},
    {"SubVar", [](RcxLink& l) { return l.SetVar(1, 2, 5) && l.SubVar(1, 2, 7); },
     [](const sim::SimBrick& b) { return b.Variable(1) == -2; }},
    {"MulVar", [](RcxLink& l) { return l.SetVar(1, 2, 5) && l.MulVar(1, 2, 7); },
     [](const sim::SimBrick& b) { return b.Variable(1) == 35; }},
    {"DivVar", [](RcxLink& l) { return l.SetVar(1, 2, 35) && l.DivVar(1, 2, 7); },
     [](const sim::SimBrick& b) { return b.Variable(1) == 5; }},
    {"SgnVar", [](RcxLink& l) { return l.SgnVar(1, 2, -9); },
     [](const sim::SimBrick& b) { return b.Variable(1) == -1; }},
    {"AbsVar", [](RcxLink& l) { return l.AbsVar(1, 2, -9); },
     [](const sim::SimBrick& b) { return b.Variable(1) == 9; }},
    {"AndVar", [](RcxLink& l) { return l.SetVar(1, 2, 12) && l.AndVar(1, 2, 10); },
     [](const sim::SimBrick& b) { return b.Variable(1) == 8; }},
    {"OrVar", [](RcxLink& l) { return l.SetVar(1, 2, 12) && l.OrVar(1, 2, 3); },
     [](const sim::SimBrick& b) { return b.Variable(1) == 15; }},
    {"OnAndDirections", [](RcxLink& l) { return l.SetRwd("2") && l.On("02"); },
     [](const sim::SimBrick& b) {
       // After SetRwd("2") and On("02"), outputs 0 and 2 are on and output 2 runs in reverse.
       // Output 1 was not named and still floats.
       const auto& m = b.State().motors;
       return m[0].mode == MotorMode::kOn && m[2].mode == MotorMode::kOn && !m[2].forward &&
              m[1].mode == MotorMode::kFloat;
     }},
    {"OffIsBrake", [](RcxLink& l) { return l.On("1") && l.Off("1"); },
     [](const sim::SimBrick& b) { return b.State().motors[1].mode == MotorMode::kOff; }},
    {"Float", [](RcxLink& l) { return l.On("0") && l.Float("0"); },
     [](const sim::SimBrick& b) { return b.State().motors[0].mode == MotorMode::kFloat; }},
    {"AlterDirFlips", [](RcxLink& l) { return l.SetFwd("0") && l.AlterDir("0"); },
     [](const sim::SimBrick& b) { return !b.State().motors[0].forward; }},
    {"SetPower", [](RcxLink& l) { return l.SetPower("12", 2, 3); },
     [](const sim::SimBrick& b) {
       // Both outputs named in "12" receive the third argument, 3, as their power.
       return b.State().motors[1].power == 3 && b.State().motors[2].power == 3;
     }},
    {"PlayTone", [](RcxLink& l) { return l.PlayTone(440, 50); },
     [](const sim::SimBrick& b) {
       // The emptiness test comes first because back() on an empty vector is undefined.
       return !b.State().sounds.empty() && b.State().sounds.back().frequency == 440;
     }},
    {"PlaySystemSound", [](RcxLink& l) { return l.PlaySystemSound(3); },
     [](const sim::SimBrick& b) {
       return !b.State().sounds.empty() && b.State().sounds.back().sound == 3;
     }},
    {"ClearTimer", [](RcxLink& l) { return l.ClearTimer(2); },
     [](const sim::SimBrick& b) { return b.State().TimerValue(2) == 0; }},
    {"SetSensorType", [](RcxLink& l) { return l.SetSensorType(1, 3); },
     [](const sim::SimBrick& b) { return b.State().sensors[1].Type() == 3; }},
    {"SetSensorMode", [](RcxLink& l) { return l.SetSensorMode(0, 1, 0); },
     [](const sim::SimBrick& b) { return b.State().sensors[0].ModeCode() == 0x20; }},
    {"ClearSensorValue", [](RcxLink& l) { return l.ClearSensorValue(0); },
     [](const sim::SimBrick& b) { return b.State().sensors[0].Value() == 0; }},
    {"SelectDisplay", [](RcxLink& l) { return l.SelectDisplay(2, 4); },
     [](const sim::SimBrick& b) { return b.State().displayNumber == 4; }},
    {"SetWatch", [](RcxLink& l) { return l.SetWatch(12, 34); },
     [](const sim::SimBrick& b) { return b.State().WatchMinutes() == 12 * 60 + 34; }},
    {"PBTxPowerShortIsBrickZero", [](RcxLink& l) { return l.PBTxPower(0) && l.PBTxPower(1); },
     [](const sim::SimBrick& b) { return b.State().irPower == 0; }},
    {"SetPowerDownTime", [](RcxLink& l) { return l.SetPowerDownTime(10); },
     [](const sim::SimBrick& b) { return b.State().powerDownMinutes == 10; }},
    {"PBTurnOffIgnoredWhenNever", [](RcxLink& l) { return l.SetPowerDownTime(0) && l.PBTurnOff(); },
     [](const sim::SimBrick& b) { return b.State().poweredOn; }},
    {"SelectPrgm", [](RcxLink& l) { return l.SelectPrgm(2); },
     [](const sim::SimBrick& b) { return b.State().currentSlot == 2; }},
    {"SetDataLogAndNext",
     [](RcxLink& l) { return l.SetDataLog(5) && l.SetVar(4, 2, 77) && l.DatalogNext(0, 4); },
     [](const sim::SimBrick& b) {
       // Entry 0 counts itself, so SetDataLog(5) followed by one DatalogNext gives two entries,
       // the second holding variable 4's 77.
       const auto log = b.DatalogEntries();
       return log.size() == 2 && log[1].value == 77;
     }},
    {"SendPBMessageSetsTheMessage", [](RcxLink& l) { return l.SendPBMessage(2, 9); },
     [](const sim::SimBrick& b) { return b.State().message == 9; }},
    {"ClearPBMessage", [](RcxLink& l) { return l.SendPBMessage(2, 9) && l.ClearPBMessage(); },
     [](const sim::SimBrick& b) { return b.State().message == 0; }},
    {"DeleteTaskAndAll",
     [](RcxLink& l) {
       // Task 1 is gone whether DeleteTask or DeleteAllTasks removed it; the sub deletions are
       // checked only for their success.
       return l.DeleteTask(1) && l.DeleteAllTasks() && l.DeleteSub(0) && l.DeleteAllSubs();
     },
     [](const sim::SimBrick& b) {
       return !b.State().programs.Defined(0, sim::BodyKind::kTask, 1);
     }},
    {"StartTaskThenStopTask",
     [](RcxLink& l) {
       // Wait is accepted only inside a body, so here it becomes part of task 4's body between
       // BeginOfTask and EndOfTask.
       return l.BeginOfTask(4) && l.Wait(2, 500) && l.EndOfTask() && l.StartTask(4) &&
              l.StopTask(4);
     },
     [](const sim::SimBrick& b) {
       // The body is stored in the brick's current program slot. StopTask leaves it defined but no
       // longer running.
       return b.State().programs.Defined(b.State().currentSlot, sim::BodyKind::kTask, 4) &&
              !b.Tasks().Running(4);
     }},
    {"StopAllTasks", [](RcxLink& l) { return l.StopAllTasks(); },
     [](const sim::SimBrick& b) { return b.Tasks().RunningCount() == 0; }},
};

// EXPECT rather than ASSERT, so one failing case does not hide the cases after it; SCOPED_TRACE
// names the case that failed.
TEST_F(OperationsTest, ImmediateOperationsChangeTheBrick) {
  for (const auto& c : kImmediateCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.call(*link_));
    EXPECT_TRUE(c.check(Brick()));
  }
}

TEST_F(OperationsTest, QueriesAnswerTheBricksValues) {
  EXPECT_TRUE(link_->IsBrickAlive());
  ASSERT_TRUE(link_->SetVar(7, 2, -300));
  // Source 0 with index 7 reads back the variable SetVar just set, and the negative value shows it
  // comes back signed.
  EXPECT_EQ(link_->Poll(0, 7), -300);
  Brick().SetBatteryMillivolts(8765);
  EXPECT_EQ(link_->PBBattery(), 8765);
  EXPECT_EQ(link_->FirmwareVersion(), "ROM 3.01 / firmware 3.09");
  const auto map = link_->MemMap();
  ASSERT_TRUE(map);
  // For this brick the memory map has 95 numbers, with the success code first.
  ASSERT_EQ(map->size(), 95u);
  EXPECT_EQ((*map)[0], 1) << "element 0 is the success code";
  EXPECT_GT((*map)[94], 0) << "last valid address, relative to 0x8000";
  // With no datalog set up, a one-entry upload from 0 returns only the size entry: type 255, value
  // 1.
  const auto log = link_->UploadDatalog(0, 1);
  ASSERT_TRUE(log);
  ASSERT_EQ(log->size(), 1u);
  EXPECT_EQ((*log)[0].type, 255);
  EXPECT_EQ((*log)[0].value, 1) << "no datalog: entry 0 counts only itself";
}

TEST_F(OperationsTest, WatchIsPolledAsHoursAndMinutes) {
  ASSERT_TRUE(link_->SetWatch(9, 30));
  // 9:30 polls as 930, that is hours times 100 plus minutes: 9 * 100 + 30.
  EXPECT_EQ(link_->Poll(14, 0), 930);
}

TEST_F(OperationsTest, RepeatedCommandsAreEachExecuted) {
  // The second identical request goes out with the alternating bit flipped; a brick that
  // took it for a retry would add only once.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(link_->SumVar(2, 2, 1));
  // Five identical requests must give 5. A brick that took the repeats for retries would add only
  // once and hold 1.
  EXPECT_EQ(Var(2), 5);
}

TEST_F(OperationsTest, BodyOnlyOperationsFailOutsideABody) {
  // These four are accepted only inside a task or sub body, so with no body open each one is
  // refused.
  EXPECT_FALSE(link_->GoSub(0));
  EXPECT_FALSE(link_->Wait(2, 10));
  EXPECT_FALSE(link_->If(0, 1, 0, 2, 5));
  EXPECT_FALSE(link_->EndLoop());
  EXPECT_FALSE(link_->EndOfTask()) << "no body open";
  EXPECT_FALSE(link_->LastError().empty());
}

TEST_F(OperationsTest, EncoderRefusalsFailWithoutSending) {
  const uint64_t before = Brick().RequestsHandled();
  // Variable 40 and output "7" are refused by the encoder. RequestsHandled staying unchanged shows
  // none of the three calls reached the brick.
  EXPECT_FALSE(link_->SetVar(40, 2, 1));
  EXPECT_FALSE(link_->On("7"));
  EXPECT_FALSE(link_->Poll(2, 0).has_value()) << "a constant cannot be polled";
  EXPECT_EQ(Brick().RequestsHandled(), before);
}

TEST_F(OperationsTest, StatisticsCountEveryExchange) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(link_->SetVar(1, 2, static_cast<int16_t>(i)));
  // Row 0 counts immediate messages and row 1 download blocks. The column is the number of retries
  // a message needed, and column 11 counts failures. Reading the short-term table resets it.
  const auto shortTerm = link_->GetShortTermRetransStatistics();
  ASSERT_TRUE(shortTerm);
  EXPECT_EQ((*shortTerm)[0][0], 4) << "four immediate messages answered at once";
  EXPECT_EQ(RowSum(*shortTerm, 1), 0);
  EXPECT_EQ(RowSum(*link_->GetShortTermRetransStatistics(), 0), 0) << "short term restarts";
  EXPECT_EQ((*link_->GetLongTermRetransmitStatistics())[0][0], 4) << "long term keeps counting";
}

TEST_F(OperationsTest, RetryCountsAreChecked) {
  // Both counts must lie in 0 to 10, so -1 and 11 are refused.
  EXPECT_TRUE(link_->SetRetransmitRetries(0, 10));
  EXPECT_FALSE(link_->SetRetransmitRetries(-1, 3));
  EXPECT_FALSE(link_->SetRetransmitRetries(3, 11));
}

TEST_F(OperationsTest, TowerChecksAnswerForAnOpenLink) {
  // On the simulated line both tower checks report true once the link is open.
  EXPECT_TRUE(link_->TowerAlive());
  EXPECT_TRUE(link_->TowerAndCableConnected());
}

// ---- Datalog in pieces -----------------------------------------------------------------------

struct DatalogCase {
  // Also becomes the suffix of the instantiated test's name.
  const char* name;
  int total;  // entries in the log, entry 0 (the size entry) included
};

// Parameterised over log sizes on both sides of the 50-entry piece limit.
class DatalogPiecesTest : public LinkFixture, public ::testing::WithParamInterface<DatalogCase> {};

// Reads the whole datalog the way the datalog window does: entry 0's value is the count, then
// pieces of at most 50 from entry 0 on.
std::vector<DatalogEntry> ReadWholeDatalog(RcxLink& link) {
  // Entry 0's value is the total number of entries, the size entry included.
  const auto head = link.UploadDatalog(0, 1);
  if (!head || head->empty()) return {};
  std::vector<DatalogEntry> all;
  // Reading starts again at 0, so the size entry is also the first element of the result, where
  // the test expects it.
  int from = 0;
  int remaining = (*head)[0].value;
  while (remaining > 0) {
    // 120 entries are read as pieces of 50, 50 and 20 starting at 0, 50 and 100.
    const int size = std::min(remaining, 50);
    const auto piece = link.UploadDatalog(static_cast<int16_t>(from), static_cast<int16_t>(size));
    // One failed piece discards everything read so far; the empty result then fails the size
    // check.
    if (!piece) return {};
    all.insert(all.end(), piece->begin(), piece->end());
    remaining -= size;
    from += size;
  }
  return all;
}

TEST_P(DatalogPiecesTest, WholeLogArrivesInOrder) {
  const int total = GetParam().total;
  const int entries = total - 1;
  // The log is sized at least 1. With total 1 nothing is logged and entry 0 still reports 1, so
  // its value follows the entries written, not the size requested.
  ASSERT_TRUE(link_->SetDataLog(static_cast<int16_t>(std::max(entries, 1))));
  for (int i = 0; i < entries; ++i) {
    // Entry i of the log holds (i - 1) * 3 - 100: -100, -97 and so on.
    ASSERT_TRUE(link_->SetVar(0, 2, static_cast<int16_t>(i * 3 - 100)));
    ASSERT_TRUE(link_->DatalogNext(0, 0));
  }
  const auto log = ReadWholeDatalog(*link_);
  ASSERT_EQ(log.size(), static_cast<size_t>(total));
  EXPECT_EQ(log[0].type, 255);
  EXPECT_EQ(log[0].value, total);
  for (int i = 1; i < total; ++i) {
    // Type 0 matches the variable source that DatalogNext(0, 0) logged.
    EXPECT_EQ(log[static_cast<size_t>(i)].type, 0) << "variable";
    EXPECT_EQ(log[static_cast<size_t>(i)].value, (i - 1) * 3 - 100) << "entry " << i;
  }
}

// The name generator turns each case's name into the instantiated test's suffix.
INSTANTIATE_TEST_SUITE_P(Sizes, DatalogPiecesTest,
                         ::testing::Values(DatalogCase{"OnlyTheSizeEntry", 1},
                                           DatalogCase{"Two", 2}, DatalogCase{"Fifty", 50},
                                           DatalogCase{"FiftyOne", 51},
                                           DatalogCase{"HundredTwenty", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolle::link

namespace tolle::link {
namespace {

// SimOptions for a CyberMaster. The fixture's Connect sets BrickKind(0) because the kind is not
// kRcx.
sim::SimOptions CyberMaster() {
  sim::SimOptions options;
  options.kind = protocol::BrickKind::kCyberMaster;
  return options;
}

class CyberMasterTest : public LinkFixture {
 protected:
  CyberMasterTest() : LinkFixture(CyberMaster()) {}
};

TEST_F(CyberMasterTest, SessionDriveAndMemoryMap) {
  ASSERT_TRUE(link_->IsBrickAlive());
  // Drive(3, -3) turns motor 0 on forward and runs motor 1 in reverse, as the checks below
  // confirm.
  ASSERT_TRUE(link_->Drive(3, -3));
  const auto& motors = Brick().State().motors;
  EXPECT_EQ(motors[0].mode, sim::MotorMode::kOn);
  EXPECT_TRUE(motors[0].forward);
  EXPECT_FALSE(motors[1].forward);
  const auto map = link_->MemMap();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->size(), 13u) << "error code and the twelve places of the CyberMaster layout";
  EXPECT_FALSE(link_->UploadDatalog(0, 1).has_value()) << "a CyberMaster has no datalog";
  EXPECT_FALSE(link_->SetWatch(1, 2)) << "nor a watch";
}

}  // namespace
}  // namespace tolle::link
