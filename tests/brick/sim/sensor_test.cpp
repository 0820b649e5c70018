// Sensor values by type and mode, computed from the raw readings fed from outside.
#include "brick/sim/sensor.h"

#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace tolle::sim {
namespace {

// One parameterised case: an optional type and mode code, raw readings fed in order, and the value
// expected after the last one.
struct ModeCase {
  const char* name;
  int type;      // -1: leave the type
  int modeCode;  // -1: the type's own mode
  std::vector<int> raws;
  int16_t value;
};

// Slope modes hold the slope in the low bits of the mode code, as with 0x83 for slope 3: under
// 0x25, a fall from 1023 to 1010 is 13 and reads pressed, while a fall to 1020 is only 3 and is
// ignored. EdgeCount counts all five changes from the released open input, and PulseCount counts
// two full pulses.
const ModeCase kModes[] = {
    {"RawByDefault", -1, -1, {512}, 512},
    {"TouchPressed", 1, -1, {100}, 1},
    {"TouchReleased", 1, -1, {1000}, 0},
    {"BooleanHysteresisKeepsPressed", -1, 0x20, {100, 500}, 1},
    {"BooleanHysteresisKeepsReleased", -1, 0x20, {1000, 500}, 0},
    {"BooleanReleasedAboveHighMark", -1, 0x20, {100, 563}, 0},
    // an open input reads 1023 before the first reading
    {"BooleanSlopeFall", -1, 0x25, {1010}, 1},
    {"BooleanSlopeSmallFallIgnored", -1, 0x25, {1020}, 0},
    {"BooleanSlopeRiseReleases", -1, 0x25, {800, 700, 720}, 0},
    {"EdgeCount", -1, 0x40, {100, 1000, 100, 1000, 100}, 5},
    {"PulseCount", -1, 0x60, {100, 1000, 100, 1000}, 2},
    {"LightPercent", 3, -1, {700}, 46},
    {"LightPercentClampsHigh", 3, -1, {100}, 100},
    {"LightPercentDark", 3, -1, {1023}, 0},
    {"TemperatureCelsius", 2, -1, {545}, 300},
    {"TemperatureCelsiusLowLimit", 2, -1, {1023}, -198},
    {"TemperatureCelsiusHighLimit", 2, -1, {0}, 695},
    {"TemperatureFahrenheit", 2, 0xC0, {545}, 860},
    {"TemperatureFahrenheitLow", 2, 0xC0, {1023}, -36},
    {"RawClampsInput", -1, -1, {5000}, 1023},
};

class SensorModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SensorModeTest, Value) {
  const auto& c = GetParam();
  Sensor sensor;
  // Negative fields mean "leave as is", so the default sensor keeps its type or mode.
  if (c.type >= 0) sensor.SetType(c.type);
  if (c.modeCode >= 0) sensor.SetModeCode(static_cast<uint8_t>(c.modeCode));
  // Each SetRaw is one reading; the hysteresis, slope and count cases depend on the order of the
  // list.
  for (int raw : c.raws) sensor.SetRaw(raw);
  EXPECT_EQ(sensor.Value(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Sensor, SensorModeTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting type 3 or 4 also sets that type's mode code; type 5 is refused and the earlier type 4
// stays.
TEST(SensorTest, TypeSetsItsMode) {
  Sensor sensor;
  sensor.SetType(3);
  EXPECT_EQ(sensor.ModeCode(), 0x80);
  sensor.SetType(4);
  EXPECT_EQ(sensor.ModeCode(), 0xE0);
  EXPECT_FALSE(sensor.SetType(5));
  EXPECT_EQ(sensor.Type(), 4);
}

// In mode 0xE0 rotations add up (20 - 4 = 16); ClearValue resets the count to 0, and so does
// setting the mode code again, even when it is unchanged.
TEST(SensorTest, SettingTheModeOrClearingClearsCounts) {
  Sensor sensor;
  sensor.SetModeCode(0xE0);
  sensor.Rotate(20);
  sensor.Rotate(-4);
  EXPECT_EQ(sensor.Value(), 16);
  sensor.ClearValue();
  EXPECT_EQ(sensor.Value(), 0);
  sensor.Rotate(3);
  sensor.SetModeCode(0xE0);
  EXPECT_EQ(sensor.Value(), 0);
}

// 0x32 sets a sensor's type and 0x42 its mode code, with sensors numbered from 0 here; poll
// sources 9 to 13 then read that sensor's value, type, mode code, raw reading and boolean state.
TEST(SensorTest, RequestsConfigureAndPollEverySensorSource) {
  SimBrick brick;
  testing::Host host(brick);
  host.Ask({0x32, 1, 3});     // sensor 2: light
  host.Ask({0x42, 1, 0x83});  // percent, slope 3
  brick.SetSensorRaw(1, 700);
  EXPECT_EQ(host.Poll(9, 1), 46);
  EXPECT_EQ(host.Poll(10, 1), 3);
  EXPECT_EQ(host.Poll(11, 1), 0x83);
  EXPECT_EQ(host.Poll(12, 1), 700);
  EXPECT_EQ(host.Poll(13, 1), 1);            // fell by more than the slope
  EXPECT_EQ(host.Poll(9, 3), std::nullopt);  // there is no fourth sensor
}

TEST(SensorTest, ClearSensorValueRequest) {
  SimBrick brick;
  testing::Host host(brick);
  host.Ask({0x32, 0, 4});
  // Type 4 counts rotation; 0xD1 followed by the sensor number resets the count.
  brick.RotateSensor(0, 33);
  EXPECT_EQ(host.Poll(9, 0), 33);
  host.Ask({0xD1, 0});
  EXPECT_EQ(host.Poll(9, 0), 0);
}

TEST(SensorTest, CyberMasterKnowsModesUpToPercent) {
  SimBrick brick({.kind = BrickKind::kCyberMaster});
  testing::Host host(brick);
  // The CyberMaster keeps mode 0x80 when 0xE0 is asked for, and it has no source 12 to poll.
  host.Ask({0x42, 0, 0x80});
  EXPECT_EQ(host.Poll(11, 0), 0x80);
  host.Ask({0x42, 0, 0xE0});
  EXPECT_EQ(host.Poll(11, 0), 0x80);
  EXPECT_EQ(host.Poll(12, 0), std::nullopt);  // no raw source
}

struct PollCase {
  const char* name;
  uint8_t source;
  uint8_t number;
};

// Polls a real brick leaves unanswered: sources a poll cannot name and numbers out of range.
const PollCase kUnanswered[] = {
    {"Constant", 2, 5},    {"Random", 4, 5},        {"Variable32", 0, 32}, {"Timer4", 1, 4},
    {"Motor3", 3, 3},      {"TachoOnRcx", 5, 0},    {"AgcOnRcx", 16, 0},   {"Source17", 17, 0},
    {"Source255", 255, 0}, {"WatchNumber1", 14, 1}, {"Program1", 8, 1},
};

// Each case must get no reply at all, not a reply with a zero value.
class UnansweredPollTest : public ::testing::TestWithParam<PollCase> {};

TEST_P(UnansweredPollTest, NoReply) {
  SimBrick brick;
  EXPECT_EQ(testing::Host(brick).Poll(GetParam().source, GetParam().number), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Poll, UnansweredPollTest, ::testing::ValuesIn(kUnanswered),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrickSettingsTest, DisplayIrPowerAndPowerDown) {
  SimBrick brick;
  testing::Host host(brick);
  // Display and IR power requests with out-of-range numbers are ignored and keep the earlier
  // setting. With 0xB1 given 0, 0x60 leaves the brick on; with 0xB1 given 5, 0x60 is still
  // answered and the brick is off afterwards.
  host.Ask({0x33, 2, 5, 0});
  EXPECT_EQ(brick.State().displayNumber, 5);
  host.Ask({0x33, 2, 9, 0});  // no display 9
  EXPECT_EQ(brick.State().displayNumber, 5);
  host.Ask({0x31, 1});
  EXPECT_EQ(brick.State().irPower, 1);
  host.Ask({0x31, 7});
  EXPECT_EQ(brick.State().irPower, 1);
  host.Ask({0xB1, 0});
  host.Ask({0x60});
  EXPECT_TRUE(brick.State().poweredOn);
  host.Ask({0xB1, 5});
  EXPECT_TRUE(host.Ask({0x60}));  // answered, then off
  EXPECT_FALSE(brick.State().poweredOn);
}

}  // namespace
}  // namespace tolle::sim
