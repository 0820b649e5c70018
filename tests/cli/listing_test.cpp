// End-to-end: tollemarcher-cli listing shows what a download would send and does nothing
// else: no result file is written or created, no program is started.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using tolle::testing::CliRun;

class ListingCliTest : public tolle::testing::CliTest {
 protected:
  // True when the file shows up within a short while (a started program is not waited for).
  bool AppearsSoon(const fs::path& file) {
    for (int i = 0; i < 25; ++i) {
      if (fs::exists(file)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

TEST_F(ListingCliTest, ListsWhatWouldBeSentAndChangesNothing) {
  const fs::path kept = Write("kept.dat", "old");
  const fs::path created = dir_ / "created.dat";
  const fs::path started = dir_ / "started";
  const fs::path program = Write("mark.sh", "#!/bin/sh\ntouch '" + started.string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  const fs::path file =
      Write("p.rcp", "SetVar(1,2,3)\nMMapTo(" + kept.string() + ",NEW)\nPollTo(0,1," +
                         created.string() + ",NEWLINE)\nExeStart(" + program.string() +
                         ")\nBeginOfTask(0)\nOn(0)\nEndOfTask()\nPlaySystemSound(2)\n");
  const CliRun run = Cli("listing --brick rcx '" + file.string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "direct setv var 1, const 3: 14 01 02 03 00\n"
            "direct memmap: 20\n"
            "direct poll var 1: 12 00 01\n"
            "task 0: 21 81\n"
            "direct sound 2: 51 02\n");
  EXPECT_EQ(tolle::testing::TempFolder::Read(kept.string()), "old");
  EXPECT_FALSE(fs::exists(created));
  EXPECT_FALSE(AppearsSoon(started));
}

// A listing talks to no port, so the port map's state does not matter to it.
TEST_F(ListingCliTest, NeedsNoUsablePortMap) {
  Write("PORTS.CFG", "COM1:/dev/ttyS0\n");
  const fs::path file = Write("p.rcp", "PlaySystemSound(2)\n");
  const CliRun run = Cli("listing --brick rcx '" + file.string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "direct sound 2: 51 02\n");
}

}  // namespace
