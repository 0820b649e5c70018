#include "language/language.h"

namespace tolle {

bool StripLeadingBlanks(std::string& line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  line.erase(0, n);
  return true;
}

}  // namespace tolle
