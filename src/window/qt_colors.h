// Colour entries (decimal 0x00BBGGRR text) as toolkit colours and back.
#pragma once

#include <QColor>
#include <optional>
#include <string>

#include "station/settings.h"

namespace tolle {

inline QColor ToQColor(uint32_t value) {
  const station::Rgb rgb = station::RgbOf(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

inline uint32_t ToValue(const QColor& colour) {
  return station::ValueOf({colour.red(), colour.green(), colour.blue()});
}

// Nothing for an empty or unusable entry.
inline std::optional<QColor> EntryColor(const std::string& entry) {
  const auto value = station::ColorValue(entry);
  if (!value) return std::nullopt;
  return ToQColor(*value);
}

}  // namespace tolle
