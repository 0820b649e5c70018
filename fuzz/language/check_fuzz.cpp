// The whole syntax check (and, for odd first bytes, the download) on any program text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "language/driver.h"
#include "support/recording_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tolle;
  // Entering the scratch folder makes result files land there, and the guard goes back to the
  // starting folder on every return, including the empty-input one.
  const fuzz::InScratchFolder scratch;
  const auto folder = fuzz::ScratchFolder();
  if (size == 0) return 0;
  // Bit 0 of the first byte chooses the download over the syntax check; bit 1 chooses the RCX over
  // the CyberMaster.
  const uint8_t mode = data[0];
  std::string text =
      fuzz::KeepNamesLocal(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  Globals g;
  g.giBrickType = (mode & 2) ? kRcx : kCyberMaster;
  testing::RecordingScreen screen;
  // The brick answers every request, so the download's answer-handling paths run.
  testing::FakeBrick brick = fuzz::AnsweringBrick();
  Language lang(g, screen, brick);
  if (mode & 1) {
    RunDownload(lang, std::move(text), folder);
  } else {
    RunSyntaxCheck(lang, std::move(text), folder);
  }
  return 0;
}
