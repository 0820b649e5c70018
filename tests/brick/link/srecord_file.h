// A synthetic firmware image for link tests: `size` bytes at 0x8000 written as S-records.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace tolle::link {

// Writes the image into the folder and answers the file's path.
inline std::string WriteSRecordFile(const tolle::testing::TempFolder& folder, size_t size) {
  const auto path = folder.path() / "firmware.srec";
  std::ofstream out(path);
  char line[80];
  for (size_t at = 0; at < size; at += 16) {
    const size_t n = std::min<size_t>(16, size - at);
    const unsigned address = 0x8000 + static_cast<unsigned>(at);
    unsigned sum = static_cast<unsigned>(n + 3) + (address >> 8) + (address & 0xFF);
    int used =
        std::snprintf(line, sizeof line, "S1%02X%04X", static_cast<unsigned>(n + 3), address);
    for (size_t i = 0; i < n; ++i) {
      const unsigned byte = static_cast<unsigned>((at + i) * 7 + 3) & 0xFF;
      sum += byte;
      used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), "%02X", byte);
    }
    std::snprintf(line + used, sizeof line - static_cast<size_t>(used), "%02X\n", ~sum & 0xFF);
    out << line;
  }
  out << "S9038000"
      << "7C\n";
  return path.string();
}

}  // namespace tolle::link
