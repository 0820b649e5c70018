// Shared by the language's fuzz targets: a brick that answers everything (so the paths that
// handle answers run too), a safe folder to work in, and the input rule that keeps generated
// file names inside that folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fake_brick.h"

namespace tolle::fuzz {

// A brick that answers everything: every operation succeeds, and its datalog holds 40 entries,
// so ranges within it pass the check.
inline testing::FakeBrick AnsweringBrick() {
  testing::FakeBrick brick;
  brick.memMap = {1, 2, 3};
  brick.SetDatalog(std::vector<DatalogEntry>(40, DatalogEntry{1, 0, 40}));
  return brick;
}

// A fresh folder under the temporary folder with a few include files in it: a chain, a
// self-include and an empty file. It is removed when the fuzzer exits.
inline std::filesystem::path ScratchFolder() {
  // The name stays in a plain array so the clean-up at exit never reads a destroyed object.
  static char name[] = "/tmp/tolle_fuzz_XXXXXX";
  static const std::filesystem::path folder = [] {
    if (mkdtemp(name) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(name, ignored);
    });
    std::filesystem::path dir = name;
    std::ofstream(dir / "a.rcp") << "On(0)\r\n#INCLUDE(b.rcp)\r\n#DEFINE(FROM_A,1)";
    std::ofstream(dir / "b.rcp") << "SetVar(1,2,3)\n";
    std::ofstream(dir / "self.rcp") << "#INCLUDE(self.rcp)\n#INCLUDE(self.rcp)\n";
    std::ofstream(dir / "empty.rcp");
    return dir;
  }();
  return folder;
}

// Works in the scratch folder for one input (result files land there), then goes back: the
// fuzzer reads its corpus by names relative to where it started.
class InScratchFolder {
 public:
  InScratchFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(ScratchFolder());
  }
  ~InScratchFolder() { std::filesystem::current_path(previous_); }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// Slashes become '_' except in "//" comment lines (which never name a file), so no generated
// name reaches outside the scratch folder.
inline std::string KeepNamesLocal(std::string text) {
  bool lineStart = true;
  bool commentLine = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    if (c == '\r' || c == '\n') {
      lineStart = true;
      commentLine = false;
      continue;
    }
    if (lineStart && (c == ' ' || c == '\t')) continue;
    if (lineStart) {
      commentLine = c == '/' && i + 1 < text.size() && text[i + 1] == '/';
      lineStart = false;
    }
    if (!commentLine && c == '/') c = '_';
  }
  return text;
}

}  // namespace tolle::fuzz
