#include "common/screen/hand_over.h"

#include "common/screen/program_switch.h"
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

}  // namespace qk
