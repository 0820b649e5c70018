// Reading the committed NQC reference bodies (tests/brick/protocol/data/*/*.body).
//
// A .body file holds what NQC compiled from the .nqc program beside it:
//
//   # comment lines
//   target RCX            (or CM)
//   # sets: var 0 x = 7, ...   (flow programs: the variables the program leaves behind)
//   task 0 main 14         number, name and size in bytes as NQC listed them
//   13 07 02 07           one instruction per line, in hex
//   sub 0 bump
//   ...
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brick/protocol/opcodes.h"

namespace tolle::protocol::testing {

struct NqcBody {
  bool task = true;  // false: subroutine
  int number = 0;
  std::string name;
  size_t listedSize = 0;  // the size NQC announced; equals code.size() in a sound file
  std::vector<uint8_t> code;
};

struct NqcProgram {
  BrickKind brick = BrickKind::kRcx;
  std::string sets;  // the "# sets:" note, empty for straight-line programs
  std::vector<NqcBody> bodies;
  std::string error;  // set when the file cannot be read

  const NqcBody* Find(bool task, int number) const {
    for (const NqcBody& b : bodies) {
      if (b.task == task && b.number == number) return &b;
    }
    return nullptr;
  }
};

inline NqcProgram ReadNqcBodyFile(const std::string& path) {
  NqcProgram program;
  std::ifstream in(path);
  if (!in) {
    program.error = "cannot read " + path;
    return program;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# sets: ", 0) == 0) {
      program.sets = line.substr(8);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "target") {
      std::string target;
      words >> target;
      program.brick = target == "CM" ? BrickKind::kCyberMaster : BrickKind::kRcx;
    } else if (first == "task" || first == "sub") {
      NqcBody body;
      body.task = first == "task";
      words >> body.number >> body.name >> body.listedSize;
      program.bodies.push_back(body);
    } else if (!program.bodies.empty()) {
      std::istringstream hex(line);
      std::string byte;
      while (hex >> byte) {
        program.bodies.back().code.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
      }
    }
  }
  for (const NqcBody& body : program.bodies) {
    if (body.code.size() != body.listedSize) {
      program.error = path + ": " + body.name + " holds " + std::to_string(body.code.size()) +
                      " bytes, NQC listed " + std::to_string(body.listedSize);
    }
  }
  return program;
}

}  // namespace tolle::protocol::testing
