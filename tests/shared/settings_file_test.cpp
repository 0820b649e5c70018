// Settings files are read only when they are regular files of at most 64 KB.
#include "shared/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace tolle {
namespace {

namespace fs = std::filesystem;

// Only a missing path gives found false. A path that exists but is too large or not a regular file
// is found with empty text and a problem naming the path. Symlinks are followed: the link to a
// small file is read, while the one to /dev/zero is refused as not a regular file.
TEST(SettingsFile, OnlySmallRegularFilesAreRead) {
  testing::TempFolder temp;
  const fs::path& dir = temp.path();
  std::ofstream(dir / "small", std::ios::binary) << "0,1\r\n";
  // Exactly kMaxSettingsBytes is allowed, and one byte more is refused.
  std::ofstream(dir / "limit", std::ios::binary) << std::string(kMaxSettingsBytes, 'x');
  std::ofstream(dir / "large", std::ios::binary) << std::string(kMaxSettingsBytes + 1, 'x');
  fs::create_directory(dir / "folder");
  // A named pipe exists on disk but is not a regular file.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "small", dir / "link");
  struct Case {
    const char* name;
    bool found;
    size_t size;
    const char* problem;  // "" when none
  };
  const Case cases[] = {
      {"small", true, 5, ""},
      {"limit", true, kMaxSettingsBytes, ""},
      {"link", true, 5, ""},
      {"missing", false, 0, ""},
      {"large", true, 0, "larger than 64 KB"},
      {"folder", true, 0, "not a regular file"},
      {"fifo", true, 0, "not a regular file"},
      {"zero", true, 0, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsText read = ReadSettingsFile(dir / c.name);
    EXPECT_EQ(read.found, c.found);
    EXPECT_EQ(read.text.size(), c.size);
    if (*c.problem == '\0') {
      EXPECT_EQ(read.problem, "");
    } else {
      EXPECT_EQ(read.problem,
                (dir / c.name).string() + ": damaged settings file (" + c.problem + ")");
    }
  }
}

}  // namespace
}  // namespace tolle
