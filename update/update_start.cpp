/*
 * Builds the price table for a run, or leaves for the master menu. The hand-over letter picks
 * weekly or daily, the index is read, and the size of the listing is checked before a row is made.
 * The ways out do not return, so the code after the checks can rely on a listing that is neither
 * empty nor too long.
 */
#include "update/update_start.h"

#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/fatal_report.h"
#include "common/screen/hand_over.h"
#include "common/screen/index_file.h"
#include "common/screen/index_read_prompts.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk::update {

namespace {

constexpr std::size_t kMostRows = kIndexCapacity;

[[noreturn]] void backToMenu(Program& p, char letter) { handOver(p, letter, "QKMMENU2"); }

// The listed securities, with the prompts until the index can be read or the user gives up.
std::vector<ListedSecurity> readListing(Program& p, const UpdateScreen& s) {
  std::vector<ListedSecurity> listed;
  const auto result = readIndexWithPrompts(p, [&](IndexReadResult& found) {
    showWorking(p, kReadingIndexText);
    // The read can be repeated after a prompt, so entries from an earlier attempt must go first.
    listed.clear();
    return listSecurities(p.platform.files, p.settings.dataPath(),
                          s.weekly ? HistoryKind::kWeekly : HistoryKind::kDaily, listed, found);
  });
  if (!result) backToMenu(p, 'S');
  clearRows(p, 22);
  return listed;
}

[[noreturn]] void refuseTooMany(Program& p) {
  showError(p, kIndexTooBigText);
  useTextColours(p);
  p.screen.locate(24, 1);
  printKeyPrompt(p, {"Press the ", "Esc", " key to return to the Master Menu."});
  for (;;) {
    if (escPressed(waitKeyAt(p, 24, 48))) backToMenu(p, 'S');
    wrongKey(p);
  }
}

[[noreturn]] void reportNoStocks(Program& p, const UpdateScreen& s) {
  backToMenuAfter(p, std::string("No stocks tracked ") + (s.weekly ? "weekly" : "daily") + " were found.");
}

}  // namespace

void startPriceUpdate(Program& p, UpdateScreen& s) {
  s.weekly = p.settings.handOverLetter() == 'W';
  // A daily run counts as having new data from the start, so exitToMenu asks before leaving even
  // if nothing was typed.
  s.newData = !s.weekly;
  drawUpdateFrame(p, s);
  const std::vector<ListedSecurity> listed = readListing(p, s);
  if (listed.size() > kMostRows) refuseTooMany(p);
  if (listed.empty()) reportNoStocks(p, s);
  // Rows are appended, so s.rows must be empty on entry.
  for (const ListedSecurity& security : listed) {
    PriceRow row;
    row.ticker = security.symbol;
    // Pads short symbols to the fixed width drawSelection relies on; longer ones are cut to six
    // characters.
    row.ticker.resize(6, ' ');
    if (!s.weekly) row.current = -1;
    s.rows.push_back(row);
  }
  s.window = ListWindow{};
  // Needs the final row count, and must come before drawing, which reads the window's top and
  // bottom.
  fillWindow(s.window, s.rowCount(), kTableRules);
  drawTableWindow(p, s);
}

}  // namespace qk::update
