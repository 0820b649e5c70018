// The task and subroutine bodies of a check pass, assembled on the side.
//
// A download sends the lines outside bodies one by one and each body whole at its end line, so
// a body the brick cannot take (an If left open, a GoSub inside a subroutine, a body larger
// than the brick's memory) used to fail only half-way through a download, after earlier lines
// and bodies had gone to the brick. The check pass therefore assembles every body as the
// download's link would, on a link of its own that is never opened, and fails the line that
// ends a body that does not assemble, with the assembler's reason. Nothing is sent.
//
// A body is judged only from a begin line that passed its own checks to the next end line;
// an end line with no body open is left to the download, as is a body that never ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "language/command_table.h"
#include "language/language.h"

namespace tolle {

namespace link {
class RcxLink;
}

class BodyCheck {
 public:
  explicit BodyCheck(int16_t brickType);
  ~BodyCheck();
  BodyCheck(const BodyCheck&) = delete;
  BodyCheck& operator=(const BodyCheck&) = delete;

  // A line that passed its own checks, with the numbers it would send. False (after reporting)
  // when the line ends a body that cannot be assembled.
  bool Add(Language& lang, const CommandRow& row, const BrickArgs& args, std::string_view line);

 private:
  std::unique_ptr<link::RcxLink> assembler_;  // never opened: body operations only assemble
  bool open_ = false;
  std::string firstError_;  // the first operation of the open body the assembler refused
};

}  // namespace tolle
