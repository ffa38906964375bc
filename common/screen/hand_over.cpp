#include "common/screen/hand_over.h"

#include "common/screen/dialogue.h"
#include "common/screen/messages.h"
#include "common/screen/program_switch.h"
#include "common/screen/screen_output.h"
#include "common/screen/settings_file.h"

namespace qk {

void handOver(Program& p, char letter, std::string_view program) {
  p.settings.setHandOverLetter(letter);
  writeSettings(p);
  // Everything is written: a hang-up at the program-disk prompt has nothing left to save.
  p.hangUpWrite = nullptr;
  startProgram(p, program);
}

void handOver(Program& p, char letter, std::int16_t stamp, std::string_view program) {
  p.settings.setIndexStamp(stamp);
  handOver(p, letter, program);
}

void backToMenuAfter(Program& p, std::string_view message) {
  showError(p, message);
  useTextColours(p);
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Press the ", "Esc", " or ", "Enter", " key to return to the Master Menu."});
  waitEnterOrEsc(p);
  handOver(p, 'M', "QKMMENU2");
}

}  // namespace qk
