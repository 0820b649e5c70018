/*
 * Forwards the link's own events. A DownloadDone becomes a brick sound or an error box, and the
 * other two events go to hooks that do nothing until they are set.
 */
#include "brick/link/pbbrick.h"

#include <string>

#include "brick/link/link_messages.h"

namespace tolle::link {

PBBRICK::PBBRICK(ScreenPort& screen, PortDevices devices, TransportFactory factory,
                 LinkOptions options)
    : screen_(screen), link_(&screen, std::move(devices), std::move(factory), options) {
  // The link is a member, so the receiver it is given lives exactly as long as the link.
  link_.SetEvents(this);
}

PBBRICK::PBBRICK(ScreenPort& screen, Transport& transport, LinkOptions options)
    : screen_(screen), link_(&screen, transport, options) {
  link_.SetEvents(this);
}

void PBBRICK::DownloadDone(int16_t errorCode, int16_t /*unused*/) {
  if (errorCode == 0) {
    link_.PlaySystemSound(2);
    return;
  }
  std::string message(text::kErrorPrefix);
  // 48 is the character '0', so code 3 shows "Error: 3".
  message.push_back(static_cast<char>(48 + errorCode));
  screen_.MessageBox(text::kProgramName, message, MessageIcon::None, MessageButtons::Ok);
}

void PBBRICK::VariableChange(int16_t /*source*/, int16_t /*number*/) {
  if (variableChange_) variableChange_();
}

void PBBRICK::WatchPolled(int16_t /*source*/, int16_t /*number*/, bool answered) {
  if (watchPolled_) watchPolled_(answered);
}

}  // namespace tolle::link
