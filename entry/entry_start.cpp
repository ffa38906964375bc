#include "entry/entry_start.h"

#include <string>

#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/hand_over.h"
#include "common/screen/history_file.h"
#include "common/screen/index_read_prompts.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "common/screen/start_up.h"

namespace qk::entry {

namespace {


[[noreturn]] void backToMenu(Program& p, char letter) { handOver(p, letter, "QKMMENU2"); }
[[noreturn]] void backToStockSelect(Program& p) { handOver(p, 'A', "QKADDEL2"); }

// The selected entry, with the prompts until it can be read or the user gives up ("S").
void readEntry(Program& p, EntryScreen& s) {
  const auto result = readIndexWithPrompts(p, [&](IndexReadResult& found) {
    return readSelectedEntry(p.platform.files, p.settings.dataPath(), p.settings.indexStamp(), s.selected, found);
  });
  if (!result) backToMenu(p, 'S');
  if (*result == IndexReadResult::kNoEntry || s.selected.record.historySize == 0) backToMenu(p, 'M');
  clearRows(p, 22);
}

// "Price history too big for this program." on a cleared screen; only Esc leads on, back to the
// stock select program.
[[noreturn]] void refuseTooBig(Program& p) {
  useTextColours(p);
  p.screen.clear();
  showError(p, "Price history too big for this program.");
  p.screen.locate(14, 1);
  printKeyPrompt(p, {"Press the ", "Esc", " key to return to the Stock Select screen."});
  const int column = p.screen.cursorColumn();
  for (;;) {
    if (escPressed(waitKeyAt(p, 14, column))) backToStockSelect(p);
    wrongKey(p);
  }
}

// The price history, with the prompts until it can be read or the user gives up ("A").
void readHistory(Program& p, EntryScreen& s) {
  s.historyName = priceFileName(p.settings.dataPath(), s.security());
  switch (readHistoryRingUntilRead(p, s.historyName, s.history)) {
    case PromptedRead::kRead: return;
    case PromptedRead::kTooManySlots: refuseTooBig(p);
    case PromptedRead::kGivenUp: backToStockSelect(p);
  }
}

}  // namespace

void startDataEntry(Program& p, EntryScreen& s) {
  startUp(p);
  readEntry(p, s);
  readHistory(p, s);
  s.unsaved = false;
  computeNextTradingDate(s);
  goToEnd(s.browse, s.history.header);
  s.browse.column = 1;
}

}  // namespace qk::entry
