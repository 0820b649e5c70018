// Writing a user's file: replacing it without ever leaving half of it behind, and telling
// beforehand whether it could be written at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolle {

// Writes content to a temporary file in the same folder (the file's name with ".tmp" added)
// and renames it over file, so the file holds either its old content or the whole new one,
// whatever happens meanwhile (a full disk, a file-size limit, the process killed). A symbolic
// link is followed: the file it points at is replaced and the link stays. The new file keeps
// the old one's permissions. A file that may not be written is not replaced, nor one whose
// owner may not write it: that file was made read-only, and whatever rights the process has
// (an administrator's) do not get round it. On any failure the old file is untouched, the
// temporary file is removed and the answer is false, with the reason in `why` when given
// ("the file is read-only", or the system's text such as "Permission denied").
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         std::string* why = nullptr);

// Whether this process could open the file for writing (a missing file: create it in its
// folder), found out without creating or changing anything.
bool CanOpenForWriting(const std::filesystem::path& file);

}  // namespace tolle
