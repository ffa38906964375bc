/*
 * Brings the screen and settings to a known state for a program, and ends it by throwing
 * ProgramEnd.
 */
#include "common/start_up.h"

#include "common/settings_file.h"

namespace qk {

void startUp(Program& p) {
  p.screen.setColour(7, 0);
  p.screen.clear();
  p.messageLineClear = true;
  p.lastKey = Key{};
  // Must precede applyTextScheme, which reads the scheme digit from p.settings.
  readSettings(p);
  applyTextScheme(p);
}

void applyTextScheme(Program& p) {
  p.colours = textSchemeFor(p.settings.textScheme()).colours;
  p.screen.setColour(p.colours.text, p.colours.background);
}

void quitToDos(Program& p, std::string reason) {
  p.screen.setColour(7, 0);
  p.screen.clear();
  p.screen.setCursorVisible(true);
  // Worked out before the reason is moved from.
  const int exitCode = reason.empty() ? 0 : 1;
  throw ProgramEnd{RunResult{exitCode, std::move(reason)}};
}

}  // namespace qk
