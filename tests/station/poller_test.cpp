/*
 * Checks the poller's pieces: how motor status and hex text are shown, the table of poll slots,
 * the interval list, the state of the buttons, and how read failures are classed. A scripted fake
 * brick drives whole poll passes, which read the ticked slots in slot order, stop on a silent
 * brick or on Stop, and refuse to nest. The poll history turns kept passes into CSV rows.
 */
#include "station/poller.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "brick/link/link_messages.h"
#include "station/poll_history.h"
#include "support/fake_brick.h"

namespace tolle::station {
namespace {

TEST(Poller, MotorStatusDecodesTheDigitsOfTheHexText) {
  struct Case {
    const char* name;
    int16_t status;
    const char* shown;
  } cases[] = {
      {"all clear", 0, "OFF Float CCW Power: 0"},
      {"one hex digit, padded to eight", 5, "OFF Float CCW Power: 5"},
      {"brake, power 7", 71, "OFF Brake CCW Power: 7"},
      {"on, bit 3 shows as CW", 0x88, "ON Float CW Power: 0"},
      {"every bit", 255, "ON Brake CW Power: 7"},
      // Negative: sixteen digits, positions counted from the left of those.
      {"negative, high bits set", -1, "ON Brake CW Power: 7"},
      {"negative, only the top bit", -32768, "ON Float CCW Power: 0"},
      {"three hex digits, positions from the left", 0x123, "OFF Float CCW Power: 2"},
  };
  // Status 5 is padded to the eight hex digits "00000005" before its fields are read.
  for (const auto& c : cases) EXPECT_EQ(MotorStatusText(c.status), c.shown) << c.name;
}

TEST(Poller, Hex2BinGivesFourDigitsPerHexDigit) {
  // Each hex digit becomes four bits, so "A3" gives 1010 then 0011, and an empty text stays empty.
  EXPECT_EQ(Hex2Bin("A3"), "10100011");
  EXPECT_EQ(Hex2Bin("0F"), "00001111");
  EXPECT_EQ(Hex2Bin("FFB9"), "1111111110111001");
  EXPECT_EQ(Hex2Bin(""), "");
}

TEST(Poller, SlotsNameTheirSourceAndNumber) {
  struct Case {
    int index;
    const char* caption;
    int16_t source;
    int16_t number;
  } cases[] = {
      {0, "Var 0", 0, 0},     {31, "Var 31", 0, 31}, {32, "Sensor 1", 9, 0},
      {34, "Sensor 3", 9, 2}, {35, "Motor A", 3, 0}, {37, "Motor C", 3, 2},
      {38, "Timer 0", 1, 0},  {41, "Timer 3", 1, 3}, {42, "Message", 15, 0},
  };
  for (const auto& c : cases) {
    // Slots 0 to 31 are variables (source 0), 32 to 34 sensors (source 9) with captions counted
    // from 1, 35 to 37 motors (source 3), 38 to 41 timers (source 1), and 42 the message (source
    // 15).
    const PollSlot& slot = PollSlots().at(static_cast<size_t>(c.index));
    EXPECT_EQ(slot.caption, c.caption);
    EXPECT_EQ(slot.source, c.source) << c.caption;
    EXPECT_EQ(slot.number, c.number) << c.caption;
  }
  // Only a motor slot turns its value into status text; any other slot shows the plain number,
  // negatives included.
  EXPECT_EQ(PollValueText(35, 71), "OFF Brake CCW Power: 7");
  EXPECT_EQ(PollValueText(3, -71), "-71");
}

TEST(Poller, IntervalListAndItsSeconds) {
  const auto& list = PollIntervals();
  ASSERT_EQ(list.size(), 23U);
  EXPECT_EQ(list.front(), "1 second");
  EXPECT_EQ(list.at(kDefaultIntervalIndex), "10 seconds");
  EXPECT_EQ(list.at(10), "12 seconds");
  EXPECT_EQ(list.back(), "60 seconds");
  EXPECT_EQ(IntervalSeconds("25 seconds"), 25);
  // IntervalSeconds reads the leading number and gives 0 when there is none.
  EXPECT_EQ(IntervalSeconds("seconds"), 0);
}

TEST(Poller, StateFollowsTheButtons) {
  PollerState rcx(false);
  // Before any interval is chosen, the state uses the default of 10 seconds.
  EXPECT_EQ(rcx.IntervalMs(), 10000) << "Poll Regular before a choice polls every 10 seconds";
  rcx.ChooseInterval("1 second");
  EXPECT_EQ(rcx.IntervalMs(), 1000);
  rcx.CheckAll();
  for (int i = 0; i < kPollCount; ++i) EXPECT_TRUE(rcx.Ticked(i)) << i;
  rcx.CheckNone();
  for (int i = 0; i < kPollCount; ++i) EXPECT_FALSE(rcx.Ticked(i)) << i;

  EXPECT_EQ(rcx.RegularCaption(), "Poll Regular");
  EXPECT_TRUE(rcx.ButtonsEnabled());
  // While regular polling runs, the caption becomes "Stop Poll" and the other buttons are disabled
  // until it is toggled back.
  rcx.ToggleRegular();
  EXPECT_EQ(rcx.RegularCaption(), "Stop Poll");
  EXPECT_FALSE(rcx.ButtonsEnabled());
  rcx.ToggleRegular();
  EXPECT_TRUE(rcx.ButtonsEnabled());

  // A CyberMaster state disables the message box, and Check All leaves that box unticked.
  PollerState cyberMaster(true);
  EXPECT_FALSE(cyberMaster.BoxEnabled(kPollMessage));
  cyberMaster.CheckAll();
  EXPECT_FALSE(cyberMaster.Ticked(kPollMessage)) << "Check All leaves the message unticked";
  EXPECT_TRUE(cyberMaster.Ticked(41));
}

TEST(Poller, FailureCausesSayWhetherTheBrickAnswered) {
  namespace lt = link::text;
  struct Case {
    std::string cause;
    ReadFailure failure;
  } cases[] = {
      {std::string(lt::kNoAnswer), ReadFailure::kBrickSilent},
      {std::string(lt::kDamagedEcho), ReadFailure::kBrickSilent},
      {std::string(lt::kNoFirmware), ReadFailure::kBrickSilent},
      {std::string(lt::kNoSuchPort), ReadFailure::kBrickSilent},
      {std::string(lt::kNoTransport) + "/dev/ttyS0", ReadFailure::kBrickSilent},
      {"/dev/ttyS0: the tower did not echo what was sent", ReadFailure::kBrickSilent},
      {"/dev/usb/legousbtower0: No such device", ReadFailure::kBrickSilent},
      {std::string(lt::kLinkBusy), ReadFailure::kLinkBusy},
      {std::string(lt::kDamagedReply), ReadFailure::kValueOnly},
      {std::string(lt::kBrickRefused) + " (status 3)", ReadFailure::kValueOnly},
      {"", ReadFailure::kValueOnly},  // an unusable reply, or a component that names no cause
  };
  // Only the busy text is classed as link busy. A damaged reply, a refusal or an empty cause is
  // classed as value only, and every other cause, device errors included, as a silent brick.
  for (const auto& c : cases) EXPECT_EQ(ClassifyReadFailure(c.cause), c.failure) << c.cause;
}

// A brick whose polls answer per source and number, or fail with a cause.
class PollBrick : public testing::FakeBrick {
 public:
  // Records the call through the base class, then answers from the maps. A listed failure sets the
  // cause and gives no value; a success clears the cause, so FailureCause always describes the
  // last poll; a key listed nowhere answers 0.
  std::optional<int16_t> Poll(int16_t source, int16_t number) override {
    FakeBrick::Poll(source, number);
    const std::pair<int, int> key{source, number};
    if (auto failure = failures.find(key); failure != failures.end()) {
      cause = failure->second;
      return std::nullopt;
    }
    cause.clear();
    auto value = values.find(key);
    return value == values.end() ? int16_t{0} : value->second;
  }
  std::string_view FailureCause() const override { return cause; }

  std::map<std::pair<int, int>, int16_t> values;
  std::map<std::pair<int, int>, std::string> failures;
  std::string cause;
};

std::array<bool, kPollCount> Ticks(std::initializer_list<int> indexes) {
  std::array<bool, kPollCount> ticks{};
  // at() throws on an index past kPollCount, so a mistyped slot fails loudly.
  for (int i : indexes) ticks.at(static_cast<size_t>(i)) = true;
  return ticks;
}

struct PassFixture {
  PollBrick brick;
  PollPass pass{brick};
  std::map<int, std::string> shown;
  // Each shown text is stored under its slot index, so the tests can check which slots were shown.
  std::optional<PollPassResult> Run(std::initializer_list<int> ticked) {
    return pass.Run(Ticks(ticked), [this](int i, const std::string& text) { shown[i] = text; });
  }
};

TEST(PollPass, ReadsTheTickedValuesInOrder) {
  PassFixture f;
  f.brick.values = {{{0, 5}, -12}, {{3, 1}, 71}, {{15, 0}, 3}};
  // The ticks are given as 42, 5, 36, but the polls go out in slot order: variable 5 is (0,5),
  // motor B is (3,1) and the message is (15,0).
  const auto result = f.Run({42, 5, 36});
  ASSERT_TRUE(result);
  EXPECT_EQ(f.brick.TakeCalls(),
            (std::vector<std::string>{"Poll(0,5)", "Poll(3,1)", "Poll(15,0)"}));
  EXPECT_EQ(f.shown,
            (std::map<int, std::string>{{5, "-12"}, {36, "OFF Brake CCW Power: 7"}, {42, "3"}}));
  EXPECT_EQ(result->values.at(36), int16_t{71});
  // Slot 0 was not ticked, so its value is empty.
  EXPECT_FALSE(result->values.at(0));
  EXPECT_EQ(PassStatus(*result), "Last pass: 3 values read.");
}

TEST(PollPass, NothingTickedSendsNothing) {
  PassFixture f;
  const auto result = f.Run({});
  ASSERT_TRUE(result);
  EXPECT_TRUE(f.brick.calls.empty());
  EXPECT_EQ(PassStatus(*result), "No value is ticked: nothing was polled.");
}

TEST(PollPass, AnAnsweredFailureSkipsOnlyItsValue) {
  PassFixture f;
  // An empty cause is classed as value only: the pass skips slot 1's text and still reads slot 2.
  f.brick.failures[{0, 1}] = "";
  const auto result = f.Run({0, 1, 2});
  ASSERT_TRUE(result);
  EXPECT_EQ(f.brick.calls.size(), 3U);
  EXPECT_EQ(f.shown.count(1), 0U);
  EXPECT_EQ(f.shown.size(), 2U);
  EXPECT_EQ(PassStatus(*result), "Last pass: 2 values read, 1 could not be read.");
}

TEST(PollPass, ASilentBrickEndsThePassAtTheFirstFailure) {
  PassFixture f;
  f.brick.failures[{0, 1}] = std::string(link::text::kNoAnswer);
  const auto result = f.Run({0, 1, 2, 35, 42});
  ASSERT_TRUE(result);
  // The silent answer at (0,1) ends the pass, so slots 2, 35 and 42 are never polled.
  EXPECT_EQ(f.brick.TakeCalls(), (std::vector<std::string>{"Poll(0,0)", "Poll(0,1)"}));
  EXPECT_EQ(result->end, PollPassResult::End::kBrickSilent);
  EXPECT_EQ(PassStatus(*result),
            "The brick did not answer at Var 1; the rest of the pass was skipped.");

  // The same fixture is reused, so (0,1) still fails; the pass now stops earlier, at (0,0), and
  // the status adds the cause's wording.
  f.brick.failures[{0, 0}] = std::string(link::text::kNoFirmware);
  EXPECT_EQ(PassStatus(*f.Run({0, 1})),
            "The brick did not answer at Var 0 (there is no firmware on the brick); the rest "
            "of the pass was skipped.");
  f.brick.failures[{0, 0}] = std::string(link::text::kLinkBusy);
  EXPECT_EQ(PassStatus(*f.Run({0, 1})),
            "The link was busy with another exchange at Var 0; the rest of the pass was "
            "skipped.");
}

TEST(PollPass, APassNeverStartsWhileAnotherRuns) {
  PassFixture f;
  int refused = 0;
  // The link lets events run while it waits: a second request arrives inside the first pass.
  f.brick.onCall = [&f, &refused](const std::string&) {
    // Runs on every brick call of the outer pass. Both nested Runs return nothing, one for each of
    // the outer pass's two polls, and nothing extra reaches the brick.
    if (!f.pass.Run(Ticks({0, 1, 2}), nullptr)) ++refused;
  };
  const auto result = f.Run({0, 1});
  ASSERT_TRUE(result);
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(f.brick.calls, (std::vector<std::string>{"Poll(0,0)", "Poll(0,1)"}));
  f.brick.onCall = nullptr;
  EXPECT_TRUE(f.Run({0})) << "the next pass runs once the first has ended";
}

TEST(PollPass, StopEndsThePassAfterTheCurrentRead) {
  PassFixture f;
  // Stop during the first read lets that read finish and ends the pass with kStopped.
  f.brick.onCall = [&f](const std::string&) { f.pass.Stop(); };
  const auto result = f.Run({0, 1, 2});
  EXPECT_EQ(f.brick.calls.size(), 1U);
  EXPECT_EQ(result->end, PollPassResult::End::kStopped);
}

TEST(PollHistory, CsvHasOneRowPerPassAndAColumnPerPolledValue) {
  PollHistory history;
  PollValues first{};
  first.at(0) = 12;
  first.at(35) = 71;
  PollValues second{};
  second.at(0) = -3;
  second.at(5) = 7;
  history.Add(5000, first);
  // A pass that read nothing is dropped, so its time does not become a row.
  history.Add(5500, PollValues{});  // read nothing (the brick was silent): not kept
  history.Add(6250, second);
  EXPECT_EQ(history.Passes().size(), 2U);
  // Times are counted from the first kept pass, so 5000 ms gives 0.000 and 6250 ms gives 1.250.
  // Columns appear only for slots read in some kept pass, in slot order, and a cell stays empty
  // where that pass had no value.
  EXPECT_EQ(CsvText(history.Csv()), "time,Var 0,Var 5,Motor A\n0.000,12,,71\n1.250,-3,7,\n");
  // An empty history gives only the header.
  EXPECT_EQ(CsvText(PollHistory().Csv()), "time\n");
}

TEST(PollHistory, SecondsTextKeepsThreeDecimals) {
  EXPECT_EQ(SecondsText(0), "0.000");
  EXPECT_EQ(SecondsText(1005), "1.005");
  EXPECT_EQ(SecondsText(3600000), "3600.000");
  // Milliseconds become seconds with three decimals, and the sign is kept below one second.
  EXPECT_EQ(SecondsText(-20), "-0.020");
}

}  // namespace
}  // namespace tolle::station
