// What `cmake --install` and the Debian package give: every file in its place, an installed
// station that starts and finds its README, the package's control fields and file list (read
// with dpkg-deb, nothing installed), and a desktop entry that desktop-file-validate accepts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tolle {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

struct ShellRun {
  int status = -1;
  std::string out;
};

// Runs a shell command; its standard output (standard error goes along).
ShellRun Shell(const std::string& command, const TempFolder& scratch) {
  const std::string out = scratch.File("shell-out.txt");
  const int raw = std::system((command + " >'" + out + "' 2>&1").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TempFolder::Read(out)};
}

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The installed files, relative to the prefix.
const std::vector<std::string> kInstalledFiles = {
    "bin/tollemarcher",
    "bin/tollemarcher-cli",
    "bin/tollemarcher-sim",
    "share/tollemarcher/README.txt",
    "share/applications/tollemarcher.desktop",
    "share/icons/hicolor/scalable/apps/tollemarcher.svg",
    "share/icons/hicolor/16x16/apps/tollemarcher.png",
    "share/icons/hicolor/32x32/apps/tollemarcher.png",
    "share/icons/hicolor/48x48/apps/tollemarcher.png",
    "share/icons/hicolor/64x64/apps/tollemarcher.png",
    "share/icons/hicolor/128x128/apps/tollemarcher.png",
    "share/icons/hicolor/256x256/apps/tollemarcher.png",
    "share/man/man1/tollemarcher.1",
    "share/man/man1/tollemarcher-cli.1",
    "share/man/man1/tollemarcher-sim.1",
    "share/bash-completion/completions/tollemarcher-cli",
    "lib/udev/rules.d/60-tollemarcher.rules",
};

TEST(Install, TheTreeHoldsEveryFileAndTheStationFindsItsReadme) {
  TempFolder scratch;
  const fs::path prefix = scratch.path() / "prefix";
  const ShellRun install =
      Shell("cmake --install '" TOLLE_BUILD_DIR "' --prefix '" + prefix.string() + "'", scratch);
  ASSERT_EQ(install.status, 0) << install.out;
  for (const std::string& file : kInstalledFiles) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  // The installed station keeps its settings in the user's folder (its bin folder can be
  // written to here, as root can) and shows the README installed with it.
  const std::string station = "env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME='" +
                              (scratch.path() / "config").string() + "' '" +
                              (prefix / "bin" / "tollemarcher").string() + "'";
  const ShellRun paths = Shell(station + " --paths", scratch);
  EXPECT_EQ(paths.status, 0) << paths.out;
  EXPECT_NE(
      paths.out.find("settings: " + (scratch.path() / "config" / "tollemarcher").string() + "\n"),
      std::string::npos)
      << paths.out;
  EXPECT_NE(paths.out.find("README: " + (prefix / "share/tollemarcher/README.txt").string() + "\n"),
            std::string::npos)
      << paths.out;
  // And it starts: still running when stopped after a few seconds (status 124 of timeout).
  const ShellRun started = Shell("timeout 4 " + station + " --no-splash", scratch);
  EXPECT_EQ(started.status, 124) << started.out;
}

TEST(Package, ControlFieldsAndFileList) {
  for (const char* tool : {"cpack", "dpkg-deb"}) {
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is missing: the package cannot be inspected";
  }
  TempFolder scratch;
  // The package of this build, uncompressed (quick); ./x package makes the real one.
  const ShellRun pack =
      Shell("cd '" + scratch.path().string() + "' && cpack -G DEB --config '" +
                TOLLE_BUILD_DIR "/CPackConfig.cmake' -D CPACK_DEBIAN_COMPRESSION_TYPE=none",
            scratch);
  ASSERT_EQ(pack.status, 0) << pack.out;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << pack.out;

  const ShellRun fields =
      Shell("dpkg-deb -f '" + deb.string() + "' Package Depends Section", scratch);
  ASSERT_EQ(fields.status, 0) << fields.out;
  EXPECT_NE(fields.out.find("Package: tollemarcher\n"), std::string::npos) << fields.out;
  for (const char* runtime : {"libqt6widgets6", "qt6-qpa-plugins", "libqt6serialport6",
                              "libqt6charts6", "libqt6multimedia6", "libsdl2-2.0-0"}) {
    EXPECT_NE(fields.out.find(runtime), std::string::npos) << runtime << "\n" << fields.out;
  }
  const ShellRun list = Shell("dpkg-deb -c '" + deb.string() + "'", scratch);
  ASSERT_EQ(list.status, 0) << list.out;
  for (const std::string& file : kInstalledFiles) {
    EXPECT_NE(list.out.find("./usr/" + file + "\n"), std::string::npos) << file;
  }
}

TEST(Package, DesktopEntryIsValid) {
  if (!HaveTool("desktop-file-validate")) {
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is missing";
  }
  TempFolder scratch;
  const ShellRun check =
      Shell("desktop-file-validate '" TOLLE_SOURCE_DIR "/dist/tollemarcher.desktop'", scratch);
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "");  // not even a hint
}

}  // namespace
}  // namespace tolle
