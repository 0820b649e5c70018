// The built station started as a script would start it: where no display can be used it must
// end with status 3 (what ./x run falls back on), never abort inside the toolkit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace tolle {
namespace {

using testing::TempFolder;

constexpr int kNoDisplay = 3;

struct StationRun {
  int status = -1;
  std::string err;
};

// Runs the station with the environment given as `env` arguments (the display variables are
// removed first), its settings in a scratch folder.
StationRun RunStation(const TempFolder& folder, const std::string& environment) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                              environment + " '" + TOLLEMARCHER_STATION + "' --no-splash" +
                              " --folder '" + folder.path().string() + "' </dev/null 2>'" +
                              folder.File("err.txt") + "'";
  StationRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = TempFolder::Read(folder.File("err.txt"));
  return run;
}

// A display number with no X server behind it on this machine.
std::string DeadDisplay() {
  for (int number = 4711;; ++number) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
      return ":" + std::to_string(number);
    }
  }
}

TEST(StationStart, NoUsableDisplayEndsWithTheNoDisplayStatus) {
  const std::string dead = DeadDisplay();
  const struct {
    const char* name;
    std::string environment;
  } cases[] = {
      {"no display variable at all", ""},
      {"DISPLAY naming no X server", "DISPLAY=" + dead},
      {"the X platform chosen, no X server", "QT_QPA_PLATFORM=xcb DISPLAY=" + dead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const StationRun run = RunStation(folder, c.environment);
    EXPECT_EQ(run.status, kNoDisplay) << run.err;
    EXPECT_NE(run.err.find("tollemarcher-cli works without one"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Reinstalling"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "RCX.CFG"));
  }
}

}  // namespace
}  // namespace tolle
