#include "common/screen/start_up.h"

#include "common/data/index_format.h"
#include "common/screen/settings_file.h"

namespace qk {

void startUp(Program& p) {
  p.screen.setColour(7, 0);
  p.screen.clear();
  p.messageLineClear = true;
  p.lastKey = Key{};
  readSettings(p);
  // What writes killed in an earlier run left in the data folder goes now, not only before
  // the first write there.
  p.platform.files.removeStaleTemporaries(indexFileName(p.settings.dataPath()));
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
  const int exitCode = reason.empty() ? 0 : 1;
  throw ProgramEnd{RunResult{exitCode, std::move(reason)}};
}

}  // namespace qk
