#include "shared/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace tolle {
namespace {

namespace fs = std::filesystem;

// Writing through a temporary file must not get round a file the user made read-only.
TEST(AtomicFile, AReadOnlyFileIsNotReplaced) {
  testing::TempFolder temp;
  const fs::path file = temp.path() / "keep.txt";
  std::ofstream(file, std::ios::binary) << "old";
  fs::permissions(file, fs::perms::owner_read);
  if (std::ofstream(file, std::ios::app).is_open()) {
    GTEST_SKIP() << "running with rights that write any file";
  }
  EXPECT_FALSE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(testing::TempFolder::Read(file.string()), "old");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read);
  EXPECT_FALSE(fs::exists(temp.path() / "keep.txt.tmp"));
}

}  // namespace
}  // namespace tolle
