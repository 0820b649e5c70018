// The DataLog button's retrieval: the pieces it reads, what it shows, and every way it stops.
#include "station/datalog_retrieval.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brick/link/fault_transport.h"
#include "brick/link/rcx_link.h"
#include "brick/link/sim_transport.h"
#include "station/datalog_view.h"
#include "support/fake_brick.h"
#include "support/recording_screen.h"
#include "support/sim_datalog.h"

namespace tolle::station {
namespace {

using testing::FakeBrick;
using testing::RecordingScreen;

// A successful retrieval reports exactly these phases to the screen, in this order.
const std::vector<std::string> kPhases = {std::string(datalog_text::kVerifying),
                                          std::string(datalog_text::kCheckingSize),
                                          std::string(datalog_text::kRetrieving)};

// A datalog of `count` entries as the brick keeps it: entry 0 holds the count.
std::vector<DatalogEntry> Log(int count) {
  std::vector<DatalogEntry> log;
  // Entry 0 holds the size type and the total count, itself included, so Log(3) is the size entry
  // saying 3 followed by entries 1 and 2. A count of 0 gives no entries at all.
  if (count > 0) log.push_back({kDatalogSizeType, 0, static_cast<int16_t>(count)});
  for (int i = 1; i < count; ++i) {
    // Types alternate between 9 and 0, numbers cycle through 0 to 2, and values are i*11-400, so
    // every entry differs and the early ones are negative. For example, i=1 gives type 9, number
    // 1, value -389.
    log.push_back({static_cast<int16_t>(i % 2 == 0 ? 0 : 9), static_cast<int16_t>(i % 3),
                   static_cast<int16_t>(i * 11 - 400)});
  }
  return log;
}

// Each case gets a fresh Globals, recording screen and fake brick, so it starts on an RCX with no
// earlier calls recorded.
struct Retrieval {
  Retrieval() { g.giBrickType = kRcx; }
  // The uploads asked of the brick.
  std::vector<std::string> Uploads() const {
    std::vector<std::string> uploads;
    // The fake brick records every call in order. Only the uploads are kept here, so piece sizes
    // can be compared without the link setup calls in the way.
    for (const std::string& call : brick.calls) {
      if (call.starts_with("UploadDatalog")) uploads.push_back(call);
    }
    return uploads;
  }

  Globals g;
  RecordingScreen screen;
  FakeBrick brick;
  // Declared after the three members it refers to, because members are built in declaration order.
  Language lang{g, screen, brick};
};

TEST(DatalogRetrievalTest, ReadsTheWholeLogInPiecesOfFifty) {
  struct Case {
    int count;
    std::vector<std::string> uploads;
  };
  // The first upload always asks for entry 0 alone to learn the count, then the log is read from 0
  // in pieces of at most 50. For 120 entries that is 0 to 49, 50 to 99, and then 20 starting at
  // 100.
  const std::vector<Case> cases = {
      {0, {"UploadDatalog(0,1)"}},
      {1, {"UploadDatalog(0,1)", "UploadDatalog(0,1)"}},
      {50, {"UploadDatalog(0,1)", "UploadDatalog(0,50)"}},
      {51, {"UploadDatalog(0,1)", "UploadDatalog(0,50)", "UploadDatalog(50,1)"}},
      {120,
       {"UploadDatalog(0,1)", "UploadDatalog(0,50)", "UploadDatalog(50,50)",
        "UploadDatalog(100,20)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Retrieval r;
    r.brick.datalog = Log(c.count);
    // Log(0) adds no entry, so the brick is given a size entry that says 0 instead. That still
    // reads as an empty log.
    if (c.count == 0) r.brick.datalog = {{kDatalogSizeType, 0, 0}};

    EXPECT_EQ(RetrieveDatalog(r.lang), DatalogOutcome::kShown);
    EXPECT_EQ(r.Uploads(), c.uploads);
    EXPECT_EQ(r.screen.phases, kPhases);
    EXPECT_TRUE(r.screen.boxes.empty());
    EXPECT_FALSE(r.screen.progressOpen);
    EXPECT_EQ(r.screen.shown, std::vector<std::string>{"frmDatalog"});
    // With a zero count, nothing is shown or stored and giDatalogLast becomes -1. Otherwise the
    // size entry itself is the first entry kept.
    const std::vector<DatalogEntry> expected =
        c.count == 0 ? std::vector<DatalogEntry>{} : r.brick.datalog;
    EXPECT_EQ(r.screen.datalog, expected) << "entry 0 itself is the first entry shown";
    EXPECT_EQ(r.g.gvDatalog, expected);
    EXPECT_EQ(r.g.giDatalogLast, c.count - 1);
    // Progress counts the entries read across all pieces, so it ends at the count.
    EXPECT_EQ(r.screen.progressDone, c.count == 0 ? 0 : c.count);
  }
}

TEST(DatalogRetrievalTest, SetsUpTheLinkAndAsksForTheBrickFirst) {
  Retrieval r;
  // Port 2 in the globals reaches the link as BrickComPort(3), as the expected calls show.
  r.g.giComPort = 2;
  r.brick.datalog = Log(3);
  RetrieveDatalog(r.lang);
  const std::vector<std::string> expected = {
      "BrickComPort(3)", "BrickKind(1)",       "BrickLinkType(0)",   "OpenLink()",
      "IsBrickAlive()",  "UploadDatalog(0,1)", "UploadDatalog(0,3)",
  };
  // The link is configured and opened, and the brick is confirmed present, before any upload is
  // asked for.
  EXPECT_EQ(r.brick.calls, expected);
}

TEST(DatalogRetrievalTest, EachFailureShowsItsBoxAndLeavesTheWindowAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Retrieval&)> arrange;
    DatalogOutcome outcome;
    std::string_view title;
    std::string_view text;
    std::vector<std::string> uploads;
  };
  // Each case breaks one step. In the last case, resize(60) keeps entry 0 saying 120, so the piece
  // at 50 asks past the end of the log and fails.
  const std::vector<Case> cases = {
      {"CyberMaster",
       [](Retrieval& r) { r.g.giBrickType = kCyberMaster; },
       DatalogOutcome::kWrongBrick,
       datalog_text::kWrongBrickTitle,
       datalog_text::kWrongBrick,
       {}},
      {"brick absent",
       [](Retrieval& r) { r.brick.alive = false; },
       DatalogOutcome::kNoBrick,
       datalog_text::kNoBrickTitle,
       datalog_text::kNoBrick,
       {}},
      {"size not read",
       [](Retrieval& r) { r.brick.failing.insert("UploadDatalog(0,1)"); },
       DatalogOutcome::kRetrievalError,
       datalog_text::kRetrievalErrorTitle,
       datalog_text::kRetrievalError,
       {"UploadDatalog(0,1)"}},
      {"no entry 0",
       [](Retrieval& r) { r.brick.datalog.clear(); },
       DatalogOutcome::kRetrievalError,
       datalog_text::kRetrievalErrorTitle,
       datalog_text::kRetrievalError,
       {"UploadDatalog(0,1)"}},
      {"negative count",
       [](Retrieval& r) {
         r.brick.datalog = {{kDatalogSizeType, 0, -3}};
       },
       DatalogOutcome::kRetrievalError,
       datalog_text::kRetrievalErrorTitle,
       datalog_text::kRetrievalError,
       {"UploadDatalog(0,1)"}},
      {"piece fails part-way",
       [](Retrieval& r) { r.brick.failing.insert("UploadDatalog(50,50)"); },
       DatalogOutcome::kRetrievalError,
       datalog_text::kRetrievalErrorTitle,
       datalog_text::kRetrievalError,
       {"UploadDatalog(0,1)", "UploadDatalog(0,50)", "UploadDatalog(50,50)"}},
      {"log shorter than its count",
       [](Retrieval& r) { r.brick.datalog.resize(60); },
       DatalogOutcome::kRetrievalError,
       datalog_text::kRetrievalErrorTitle,
       datalog_text::kRetrievalError,
       {"UploadDatalog(0,1)", "UploadDatalog(0,50)", "UploadDatalog(50,50)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Retrieval r;
    // A previous retrieval's results are put in place first, so each case can check that a failure
    // leaves them untouched.
    r.brick.datalog = Log(120);
    r.g.giDatalogLast = 6;
    r.g.gvDatalog = Log(7);
    c.arrange(r);

    EXPECT_EQ(RetrieveDatalog(r.lang), c.outcome);
    ASSERT_EQ(r.screen.boxes.size(), 1U);
    EXPECT_EQ(r.screen.boxes[0].title, c.title);
    EXPECT_EQ(r.screen.boxes[0].text, c.text);
    EXPECT_EQ(r.screen.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(r.screen.progressOpen);
    EXPECT_EQ(r.screen.phases.front(), datalog_text::kVerifying);
    EXPECT_TRUE(r.screen.shown.empty()) << "nothing is shown";
    EXPECT_EQ(r.g.giDatalogLast, 6) << "the last retrieval's table stays";
    EXPECT_EQ(r.g.gvDatalog, Log(7));
    EXPECT_EQ(r.Uploads(), c.uploads);
  }
}

TEST(DatalogRetrievalTest, TheCyberMasterIsRefusedBeforeTheLinkIsTouched) {
  Retrieval r;
  r.g.giBrickType = kCyberMaster;
  RetrieveDatalog(r.lang);
  // The brick-type check comes first, so not even the port is set for a CyberMaster.
  EXPECT_TRUE(r.brick.calls.empty());
}

// Over the real link and the simulated brick: a whole log of 120 entries, and the same log
// with the brick gone after the first piece.
TEST(DatalogRetrievalTest, OverTheLinkAWholeLogAndOneThatBreaksOffPartWay) {
  constexpr int kRecords = 119;  // and entry 0: 120 entries, read as 50, 50 and 20
  // Bytes the station writes before the second piece: the presence ping (7) and three
  // upload requests of 15 (the size, the first piece, the second piece).
  constexpr uint64_t kBeforeSecondPieceAnswer = 7 + 15 + 15 + 1;
  // A cut-off of 0 lets the whole log through. The other cut-off drops the line after the first
  // piece has been answered.
  for (const uint64_t vanishAfter : {uint64_t{0}, kBeforeSecondPieceAnswer}) {
    SCOPED_TRACE(vanishAfter);
    link::SimTransport sim;
    testing::FillSimDatalog(sim.Brick(), kRecords);
    link::FaultPlan plan;
    plan.vanishAfterBytes = vanishAfter;
    link::FaultTransport line(sim, plan);
    Globals g;
    g.giBrickType = kRcx;
    RecordingScreen screen;
    link::RcxLink brick(&screen, line);
    Language lang(g, screen, brick);

    const DatalogOutcome outcome = RetrieveDatalog(lang);
    if (vanishAfter == 0) {
      ASSERT_EQ(outcome, DatalogOutcome::kShown);
      // The 119 records plus entry 0 make 120 entries.
      ASSERT_EQ(screen.datalog.size(), 120U);
      // The size entry: type 255, the low five bits of its type byte as number, the count.
      EXPECT_EQ(screen.datalog[0], (DatalogEntry{kDatalogSizeType, 31, 120}));
      // Record i has type 0 and number i mod 32, so numbers wrap after 31; record 33, for example,
      // has number 1.
      for (int i = 1; i <= kRecords; ++i) {
        EXPECT_EQ(screen.datalog[static_cast<size_t>(i)],
                  (DatalogEntry{0, static_cast<int16_t>(i % 32), testing::SimDatalogValue(i)}));
      }
    } else {
      EXPECT_EQ(outcome, DatalogOutcome::kRetrievalError);
      EXPECT_TRUE(line.Vanished());
      // Progress stops at the entries of the first piece, but the error box still replaces any
      // display.
      EXPECT_EQ(screen.progressDone, 50) << "the first piece came";
      EXPECT_TRUE(screen.shown.empty());
      ASSERT_EQ(screen.boxes.size(), 1U);
      EXPECT_EQ(screen.boxes[0].title, datalog_text::kRetrievalErrorTitle);
    }
  }
}

}  // namespace
}  // namespace tolle::station
