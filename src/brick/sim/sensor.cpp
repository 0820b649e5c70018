#include "brick/sim/sensor.h"

#include <algorithm>

namespace tolle::sim {
namespace {

// Boolean thresholds with hysteresis (slope 0): below the low mark the input is pressed,
// above the high mark released, in between it keeps its state.
constexpr int kBooleanLow = 460;
constexpr int kBooleanHigh = 562;

// Light percent: the firmware's straight-line fit, 146 - raw / 7, clamped to 0..100
// (raw 1023 reads 0 %, raw 322 and less read 100 %).
int Percent(int raw) {
  return std::clamp(146 - raw / 7, 0, 100);
}

// Temperature in tenths of a degree Celsius: (785 - raw) / 8 degrees, limited to the
// sensor's range -19.8 .. 69.5.
int CelsiusTenths(int raw) {
  return std::clamp((785 - raw) * 10 / 8, -198, 695);
}

}  // namespace

bool Sensor::SetType(int type) {
  static constexpr SensorMode kDefaultMode[] = {SensorMode::kRaw, SensorMode::kBoolean,
                                                SensorMode::kCelsius, SensorMode::kPercent,
                                                SensorMode::kAngle};
  if (type < 0 || type > 4) return false;
  type_ = static_cast<SensorType>(type);
  mode_ = kDefaultMode[type];
  slope_ = 0;
  ClearValue();
  return true;
}

void Sensor::SetModeCode(uint8_t code) {
  mode_ = static_cast<SensorMode>(code >> 5);
  slope_ = code & 0x1F;
  ClearValue();
}

void Sensor::ClearValue() {
  transitions_ = 0;
  angle_ = 0;
}

void Sensor::SetRaw(int raw) {
  const int previous = raw_;
  raw_ = std::clamp(raw, 0, 1023);
  const bool before = boolean_;
  UpdateBoolean(previous);
  if (boolean_ != before) ++transitions_;
}

void Sensor::UpdateBoolean(int previousRaw) {
  if (slope_ == 0) {
    if (raw_ < kBooleanLow) boolean_ = true;
    if (raw_ > kBooleanHigh) boolean_ = false;
    return;
  }
  // With a slope the state follows fast changes: a rise larger than the slope releases,
  // a fall larger than the slope presses.
  if (raw_ - previousRaw > slope_) boolean_ = false;
  if (previousRaw - raw_ > slope_) boolean_ = true;
}

void Sensor::Rotate(int sixteenths) {
  angle_ += sixteenths;
}

int16_t Sensor::Value() const {
  switch (mode_) {
    case SensorMode::kRaw:
      return static_cast<int16_t>(raw_);
    case SensorMode::kBoolean:
      return static_cast<int16_t>(Boolean());
    case SensorMode::kEdgeCount:
      return static_cast<int16_t>(transitions_);
    case SensorMode::kPulseCount:
      return static_cast<int16_t>(transitions_ / 2);
    case SensorMode::kPercent:
      return static_cast<int16_t>(Percent(raw_));
    case SensorMode::kCelsius:
      return static_cast<int16_t>(CelsiusTenths(raw_));
    case SensorMode::kFahrenheit:
      return static_cast<int16_t>(CelsiusTenths(raw_) * 9 / 5 + 320);
    case SensorMode::kAngle:
      return static_cast<int16_t>(angle_);
  }
  return 0;
}

}  // namespace tolle::sim
