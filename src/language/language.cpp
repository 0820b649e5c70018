#include "language/language.h"

#include "language/messages.h"

namespace tolle {

bool StripLeadingBlanks(std::string& line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  line.erase(0, n);
  return true;
}

void Language::ClearDefines() {
  for (Define& define : g.gDefines) {
    define.Name.clear();
    define.Value.clear();
  }
}

void Language::ReportError() {
  if (g.gbDebugConsole) {
    screen.MessageBox(msg::kProgramFlowErrorTitle, g.gsErrorText, MessageIcon::Exclamation,
                      MessageButtons::Ok);
  } else {
    screen.AppendResults(g.gsErrorText, true);
  }
}

bool Language::Fail(std::string_view message) {
  return Fail({message});
}

bool Language::Fail(std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) g.gsErrorText.append(piece);
  g.gsErrorText.append(msg::kCrLf);
  ReportError();
  return false;
}

}  // namespace tolle
