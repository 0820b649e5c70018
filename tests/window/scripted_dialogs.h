// A dialog service for window tests: every box and dialog is recorded and answered from
// answers queued in advance. A Yes/No question with no answer queued is answered No and
// counted as unexpected, so a test never hangs on a dialog it did not plan for.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "window/dialog_service.h"

namespace tolle::testing {

class ScriptedDialogs : public DialogService {
 public:
  struct Asked {
    std::string title;
    std::string text;
    MessageIcon icon;
  };

  MessageAnswer Message(QWidget*, std::string_view title, std::string_view text, MessageIcon icon,
                        MessageButtons buttons) override {
    asked.push_back({std::string(title), std::string(text), icon});
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers.empty()) {
      ++unexpected;
      return MessageAnswer::No;
    }
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  QString OpenFile(QWidget*, const FileDialogRequest& request) override { return Take(request); }
  QString SaveFile(QWidget*, const FileDialogRequest& request) override { return Take(request); }
  std::optional<QColor> Color(QWidget*, const QColor& initial) override {
    colorInitials.push_back(initial);
    if (colors.empty()) return std::nullopt;
    const auto colour = colors.front();
    colors.pop_front();
    return colour;
  }

  // The titles of the boxes shown so far.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const Asked& box : asked) titles.push_back(box.title);
    return titles;
  }

  std::vector<Asked> asked;
  std::deque<MessageAnswer> answers;
  std::deque<QString> files;  // an empty string cancels
  std::vector<std::string> fileTitles;
  std::vector<QString> defaultNames;
  std::vector<QString> fileFolders;  // where each file dialog opened
  std::deque<std::optional<QColor>> colors;
  std::vector<QColor> colorInitials;
  int unexpected = 0;

 private:
  QString Take(const FileDialogRequest& request) {
    fileTitles.emplace_back(request.title);
    defaultNames.push_back(request.defaultName);
    fileFolders.push_back(request.folder);
    if (files.empty()) return {};
    const QString file = files.front();
    files.pop_front();
    return file;
  }
};

}  // namespace tolle::testing
