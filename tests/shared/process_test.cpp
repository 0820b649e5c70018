// Starting another program (ExeStart and the event controller), directly and without waiting.
#include "shared/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/recording_screen.h"
#include "support/temp_folder.h"

namespace tolle::testing {
namespace {

// A screen that really starts programs, as the station's screens do.
class StartingScreen : public RecordingScreen {
 public:
  bool StartProgram(const std::string& path) override { return StartProcess(path); }
};

TEST(StartProcessTest, StartsAProgramWithoutAShellAndWithoutWaiting) {
  TempFolder folder;
  // The name holds characters a shell would act on; started directly they are plain.
  const std::string program = folder.File("run;me$x.sh");
  const std::string marker = folder.File("started");
  std::ofstream(program) << "#!/bin/sh\nsleep 0.5\ntouch '" << marker << "'\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);

  StartingScreen screen;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(screen.StartProgram(program));
  EXPECT_FALSE(std::filesystem::exists(marker));  // it returned before the program finished
  while (!std::filesystem::exists(marker) &&
         std::chrono::steady_clock::now() - before < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST(StartProcessTest, FailsForAFileThatCannotRun) {
  TempFolder folder;
  const std::string text = folder.File("notes.txt");
  std::ofstream(text) << "not a program\n";
  std::filesystem::permissions(
      text, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::string error;
  EXPECT_FALSE(StartProcess(text, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(StartProcess(folder.File("missing")));
  EXPECT_FALSE(StartProcess(""));
}

}  // namespace
}  // namespace tolle::testing
