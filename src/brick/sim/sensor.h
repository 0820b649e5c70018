// One sensor input of the simulated brick: its configuration (type, mode, slope), the raw
// reading fed from outside and the value the firmware computes from it by mode.
//
// The firmware samples each input continuously; here a new raw reading arrives through
// SetRaw (from a test, the station's sensor panel or a scripted world) and the counting
// modes (edge, pulse, angle) advance on the transitions between successive readings.
#pragma once

#include <cstdint>

namespace tolle::sim {

enum class SensorType : uint8_t {
  kNone = 0,
  kTouch = 1,
  kTemperature = 2,
  kLight = 3,
  kRotation = 4
};

enum class SensorMode : uint8_t {
  kRaw = 0,
  kBoolean = 1,
  kEdgeCount = 2,
  kPulseCount = 3,
  kPercent = 4,
  kCelsius = 5,
  kFahrenheit = 6,
  kAngle = 7,
};

class Sensor {
 public:
  // An open input reads as the top of the converter's range.
  static constexpr int kOpenRaw = 1023;

  // Type 0..4; the type also selects its usual mode (touch boolean, temperature Celsius,
  // light percent, rotation angle, none raw). Other types are ignored. Returns false then.
  bool SetType(int type);
  // Mode code as the brick receives it: mode << 5 | slope. Clears the value.
  void SetModeCode(uint8_t code);
  // Clears the counted or measured value (edge/pulse/angle counts, boolean state kept).
  void ClearValue();

  // A new reading of the input, clamped to 0..1023.
  void SetRaw(int raw);
  // Turns a rotation sensor by `sixteenths` of a turn (signed); counts in angle mode.
  void Rotate(int sixteenths);

  int Type() const { return static_cast<int>(type_); }
  SensorMode Mode() const { return mode_; }
  int Slope() const { return slope_; }
  // The packed mode byte as a poll of the sensor mode reports it.
  int ModeCode() const { return static_cast<int>(mode_) << 5 | slope_; }
  int Raw() const { return raw_; }
  int Boolean() const { return boolean_ ? 1 : 0; }
  // The value of the current mode.
  int16_t Value() const;

 private:
  void UpdateBoolean(int previousRaw);

  SensorType type_ = SensorType::kNone;
  SensorMode mode_ = SensorMode::kRaw;
  int slope_ = 0;
  int raw_ = kOpenRaw;
  bool boolean_ = false;
  int transitions_ = 0;
  int angle_ = 0;
};

}  // namespace tolle::sim
