// Colour entries (decimal 0x00BBGGRR text) as toolkit colours and back.
#pragma once

#include <QColor>

#include "station/settings.h"

namespace tolle {

inline QColor ToQColor(uint32_t value) {
  const station::Rgb rgb = station::RgbOf(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

inline uint32_t ToValue(const QColor& colour) {
  return station::ValueOf({colour.red(), colour.green(), colour.blue()});
}

// The colour an entry of the colour table means (an empty one: its default).
inline QColor ShownColor(const StationSettings& settings, ColorIndex index) {
  return ToQColor(station::ColorOf(settings, index));
}

}  // namespace tolle
