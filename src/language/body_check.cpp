/*
 * Feeds each checked line to an RCX link that is never opened and only assembles task and
 * subroutine bodies. It remembers the first refusal inside an open body and reports it when that
 * body's end line arrives.
 */
#include "language/body_check.h"

#include "brick/link/rcx_link.h"
#include "language/command_messages.h"
#include "language/messages.h"

namespace tolle {
namespace {

// The end that assembles and judges a body without downloading it.
Command WithoutDownload(Command end) {
  if (end == Command::EndOfTask) return Command::EndOfTaskNoDownload;
  if (end == Command::EndOfSub) return Command::EndOfSubNoDownload;
  return end;
}

}  // namespace

BodyCheck::BodyCheck(int16_t brickType)
    : assembler_(
          std::make_unique<link::RcxLink>(nullptr, link::PortDevices(), link::TransportFactory())) {
  assembler_->BrickKind(brickType);  // the property numbers the kinds as giBrickType does
}

BodyCheck::~BodyCheck() = default;

bool BodyCheck::Add(Language& lang, const CommandRow& row, const BrickArgs& args,
                    std::string_view line) {
  if (row.id == Command::BeginOfTask || row.id == Command::BeginOfSub) {
    // A begin line the assembler refuses leaves no body open, so the lines after it are ignored. A
    // begin inside an open body starts over and forgets earlier refusals.
    open_ = row.call(*assembler_, args);
    firstError_.clear();
    return true;
  }
  if (!open_) return true;
  if (row.send == SendKind::EndOfBlock) {
    open_ = false;
    // The end is assembled through its no-download row, so the body is judged but not sent. A
    // refused end counts only when no earlier line of the body failed.
    const bool assembled = GetCommandRow(WithoutDownload(row.id)).call(*assembler_, args);
    if (firstError_.empty() && !assembled) firstError_ = assembler_->LastError();
    if (firstError_.empty()) return true;
    return lang.Fail({msg::kErrorInCommand, line, msg::kBodyCannotBeDownloaded, firstError_});
  }
  if (row.send != SendKind::Plain) return true;
  if (!row.call(*assembler_, args) && firstError_.empty()) {
    firstError_ = assembler_->LastError();
  }
  return true;
}

}  // namespace tolle
