#include "select/stock_select.h"

#include <string_view>

#include "common/hang_up.h"
#include "common/index_file.h"
#include "common/keyboard.h"
#include "common/messages.h"
#include "select/browse.h"
#include "select/commands.h"
#include "select/list_view.h"
#include "select/select_screen.h"
#include "select/select_start.h"

namespace qk::select {

namespace {

// The digit keys of the numeric keypad (the browse keys Left, Right, Up, Down, PgUp, PgDn,
// Home, End), then the command letters W R A C H Q X G E in both cases.
constexpr std::string_view kDispatch = "46829371wWrRaAcChHqQxXgGeE";
// The scan codes of the same browse keys.
constexpr std::string_view kBrowseScanCodes = "KMHPIQGO";
constexpr int kBrowseKeys = 8;

struct KeyAction {
  enum class Kind { kNone, kBrowse, kCommand };
  Kind kind = Kind::kNone;
  int number = 0;  // browse operation 1-8, or command 1-9
};

KeyAction actionOf(const Key& key) {
  if (key.isExtended()) {
    const auto at = kBrowseScanCodes.find(key.second);
    if (at == std::string_view::npos) return {};
    return {KeyAction::Kind::kBrowse, static_cast<int>(at) + 1};
  }
  if (key.first == 0) return {};
  const auto at = kDispatch.find(key.first);
  if (at == std::string_view::npos) return {};
  const int position = static_cast<int>(at) + 1;
  if (position <= kBrowseKeys) return {KeyAction::Kind::kBrowse, position};
  return {KeyAction::Kind::kCommand, (position - 7) / 2};
}

void takeWorkingCopy(SelectScreen& s) {
  const bool onSecurity = s.entryCount() > 0 && s.selectedEntry() <= s.entryCount();
  s.workingCopy = onSecurity ? s.entry(s.selectedEntry()) : blankIndexRecord();
}

void redraw(Program& p, SelectScreen& s, Redraw what) {
  switch (what) {
    case Redraw::kWholeScreen:
      drawHeading(p);
      drawList(p, s);
      drawSeparator(p);
      [[fallthrough]];
    case Redraw::kLegend:
      drawLegend(p, s);
      break;
    case Redraw::kNothing:
      break;
  }
}

KeyAction waitForAction(Program& p) {
  for (;;) {
    p.screen.locate(24, 45);
    p.screen.setCursorVisible(true);
    waitKey(p);
    const KeyAction action = actionOf(p.lastKey);
    if (action.kind != KeyAction::Kind::kNone) return action;
    wrongKey(p);
  }
}

void runListLoop(Program& p, SelectScreen& s) {
  for (;;) {
    takeWorkingCopy(s);
    drawWorkingItem(p, s, s.currentColumn, true);
    const KeyAction action = waitForAction(p);
    if (action.kind == KeyAction::Kind::kBrowse) {
      drawWorkingItem(p, s, s.currentColumn, false);
      browse(p, s, action.number);
    } else {
      redraw(p, s, runCommand(p, s, action.number));
    }
  }
}

}  // namespace

void stockSelect(Program& p) {
  SelectScreen s;
  runScreen(p, [&] {
    startStockSelect(p, s);
    // From here on the index in memory is what leaving would save (the pending deletion's file
    // stays on disk).
    p.hangUpWrite = [&s](Program& q) { saveIndex(q, s.index); };
    runListLoop(p, s);
  });
}

RunResult runStockSelect(Platform& platform) {
  return runProgram(platform, ProgramKind::kStockSelect, stockSelect);
}

}  // namespace qk::select
