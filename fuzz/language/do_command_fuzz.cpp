// DoCommand on any line in any mode. The first byte chooses the mode flags, the brick kind and
// whether the brick answers; the rest is the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "language/language.h"
#include "shared/null_brick.h"
#include "support/recording_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tolle;
  const fuzz::InScratchFolder scratch;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string line =
      fuzz::KeepNamesLocal(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  Globals g;
  g.gbSendToBrick = mode & 1;
  g.gbDebugMode = mode & 2;
  g.gbProgramMode = mode & 4;
  g.gbDebugConsole = mode & 8;
  g.giBrickType = (mode & 16) ? kRcx : kCyberMaster;
  g.gDefines[0] = {"MOTORS", "012"};
  g.gDefines[1] = {"SPEED", "-7"};
  g.gDefines[2] = {"EMPTY", ""};
  testing::RecordingScreen screen;
  NullBrick silent;
  testing::FakeBrick answering = fuzz::AnsweringBrick();
  BrickControl& brick = (mode & 32) ? static_cast<BrickControl&>(answering) : silent;
  Language lang(g, screen, brick);
  if (mode & 64) {
    lang.IsCommand(line);
  } else {
    lang.DoCommand(line);
  }
  return 0;
}
