// Replacing a user's file without ever leaving half of it behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace tolle {

// Writes content to a temporary file in the same folder and renames it over file. On any
// failure the old file is untouched, the temporary file is removed and the answer is false.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace tolle
