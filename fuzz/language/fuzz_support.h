// Shared by the language's fuzz targets: a brick that answers everything (so the paths that
// handle answers run too), a safe folder to work in, and the input rule that keeps generated
// file names inside that folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shared/null_brick.h"

namespace tolle::fuzz {

class AnsweringBrick : public NullBrick {
 public:
  bool IsBrickAlive() override { return true; }
  std::optional<int16_t> Poll(int16_t, int16_t number) override { return number; }
  std::optional<std::vector<int16_t>> MemMap() override { return std::vector<int16_t>{1, 2, 3}; }
  std::optional<std::vector<DatalogEntry>> UploadDatalog(int16_t from, int16_t size) override {
    std::vector<DatalogEntry> entries(static_cast<size_t>(size < 0 ? 0 : size % 60),
                                      DatalogEntry{1, from, 40});
    if (entries.empty()) entries.push_back({0, 0, 40});
    return entries;
  }
  std::optional<RetransmitStats> GetShortTermRetransStatistics() override {
    return RetransmitStats{};
  }
  std::optional<RetransmitStats> GetLongTermRetransmitStatistics() override {
    return RetransmitStats{};
  }
  bool SetVar(int16_t, int16_t, int16_t) override { return true; }
  bool On(std::string_view) override { return true; }
  bool BeginOfTask(int16_t) override { return true; }
  bool EndOfTask() override { return true; }
  bool SetDataLog(int16_t) override { return true; }
};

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
