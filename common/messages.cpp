#include "common/messages.h"

#include "common/screen_output.h"

namespace qk {

void showError(Program& p, std::string_view message) {
  p.screen.locate(25, 1);
  p.screen.setColour(p.colours.error, p.colours.background);
  p.screen.print(message.substr(0, 40));
  useTextColours(p);
  p.messageLineClear = false;
  p.platform.console.beep();
}

void wrongKey(Program& p) { showError(p, "Wrong key pressed, try again."); }

}  // namespace qk
