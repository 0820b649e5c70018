// The screen port: everything the station core needs from whatever shows it to a person.
//
// The Qt station implements it with windows, tollemarcher-cli with standard output and
// tests with a recorder. All calls happen on the one thread that runs the core.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/brick_control.h"

namespace tolle {

enum class MessageIcon { None, Information, Exclamation, Question, Critical };
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class ScreenPort {
 public:
  virtual ~ScreenPort() = default;

  // Results window ("Program Compile Results"). AppendResults adds text in the error colour
  // when isError, else in the text colour; it shows the window if needed.
  virtual void ClearResults() = 0;
  virtual void AppendResults(std::string_view text, bool isError) = 0;
  virtual bool ResultsEmpty() const = 0;

  virtual MessageAnswer MessageBox(std::string_view title, std::string_view text, MessageIcon icon,
                                   MessageButtons buttons) = 0;

  // Lets pending window events run (a no-op where there are none).
  virtual void DoEvents() = 0;
  // Milliseconds on a monotonic clock (the system tick count).
  virtual uint32_t TickCount() = 0;
  // Holds the caller for ms milliseconds while events keep running (the Pause command).
  virtual void Pause(uint32_t ms) = 0;

  // Progress window ("Talking to RCX"): phase text, and bytes done of total for transfers.
  virtual void ShowProgress(std::string_view phase) = 0;
  virtual void SetProgress(int64_t done, int64_t total) = 0;
  virtual void CloseProgress() = 0;

  // Result windows of the data commands.
  virtual void ShowPollResult(int16_t value) = 0;
  virtual void ShowDatalog(const std::vector<DatalogEntry>& entries) = 0;
  virtual void ShowMemMap(const std::vector<int16_t>& map) = 0;
  virtual void ShowStatistics(const RetransmitStats& stats, bool shortTerm) = 0;

  // Starts the program file as its own process (no shell) and returns at once.
  // False when it could not be started.
  virtual bool StartProgram(const std::string& path) = 0;
};

}  // namespace tolle
