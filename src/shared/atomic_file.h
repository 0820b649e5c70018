// Writing a user's file: replacing it without ever leaving half of it behind, and telling
// beforehand whether it could be written at all.
#pragma once

#include <filesystem>
#include <string_view>

namespace tolle {

// Writes content to a temporary file in the same folder (the file's name with ".tmp" added)
// and renames it over file, so the file holds either its old content or the whole new one,
// whatever happens meanwhile (a full disk, a file-size limit, the process killed). A symbolic
// link is followed: the file it points at is replaced and the link stays. The new file keeps
// the old one's permissions. A file that may not be written is not replaced. On any failure
// the old file is untouched, the temporary file is removed and the answer is false.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

// Whether this process could open the file for writing (a missing file: create it in its
// folder), found out without creating or changing anything.
bool CanOpenForWriting(const std::filesystem::path& file);

}  // namespace tolle
