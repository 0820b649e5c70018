// How the station's Exit ends the program.
#pragma once

namespace tolle {

class FrmMain;

// Once the station's Exit has written the settings and closed the windows, the program ends:
// through the event loop as usual, or at once when Exit came in the middle of a download. The
// download talks to the brick further up the call stack (between its lines, in its 2-second
// wait after each body, while it awaits a reply) and would run on to its end, unseen, before
// the event loop could return. So in that case the link is closed and the process ends here;
// the brick keeps what it had received.
void EndProgramOnExit(FrmMain& station);

}  // namespace tolle
