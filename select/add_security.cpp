#include "select/add_security.h"

#include <array>

#include "common/screen/dialogue.h"
#include "common/data/history_format.h"
#include "common/screen/index_file.h"
#include "common/screen/screen_output.h"
#include "select/history_setup.h"
#include "select/item_dialogues.h"
#include "select/list_view.h"
#include "select/pending_deletion.h"
#include "select/recorded_change.h"

namespace qk::select {

namespace {

// The items asked for after the name and the history, in this order.
constexpr std::array<int, 6> kLaterItems{column::kSymbol,   column::kExchange,
                                         column::kEarnings, column::kDividend,
                                         column::kPriceGoals, column::kLimitPrice};

// Byte 34 of the symbol while the history is chosen, so that the line shows the history item.
constexpr char kHistoryMark = '+';

void placeNewLine(Program& p, SelectScreen& s) {
  s.entry(s.entryCount() + 1) = blankIndexRecord();
  if (s.entryCount() <= 0) {
    s.topEntry() = s.selectedEntry() = 1;
    s.entryCount() = 1;
  } else if (s.selectedEntry() == s.entryCount() + 1) {
    ++s.entryCount();
  } else {
    openGapAt(s, s.selectedEntry());
    ++s.entryCount();
    scrollListDown(p, selectedRow(s));
  }
  s.workingCopy = blankIndexRecord();
}

// Takes the new line out again; the index on disk was not touched.
void removeNewLine(Program& p, SelectScreen& s) {
  clearRows(p, 19);
  if (s.entryCount() <= s.selectedEntry()) {
    useTextColours(p);
    printAt(p, selectedRow(s), 1, std::string(80, ' '));
    s.entry(s.entryCount()) = blankIndexRecord();
    --s.entryCount();
    return;
  }
  closeGapAt(s, s.selectedEntry());
  scrollListUp(p, selectedRow(s));
  const int lastBefore = s.lastShown();
  --s.entryCount();
  // The line that moved up into the window's last row.
  if (s.lastShown() == lastBefore) drawLine(p, s.entry(lastBefore), kLastListRow);
}

void setHistoryMark(SelectScreen& s, bool on) {
  changeRecord(s.workingCopy, [on](IndexRecord& r) { r.symbol[5] = on ? kHistoryMark : ' '; });
}

DialogueEnd askHistoryOfNewLine(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, column::kHistorySize, true);
  setHistoryMark(s, true);
  const DialogueEnd end = askHistory(p, s);
  setHistoryMark(s, false);
  return end;
}

// An item after the history: Esc asks "Cancel data entry"; No or Esc asks for the item again.
DialogueEnd askLaterItem(Program& p, SelectScreen& s, int item) {
  for (;;) {
    drawWorkingItem(p, s, item, true);
    if (askItem(p, s, item) == DialogueEnd::kAnswered) return DialogueEnd::kAnswered;
    if (askYesNoCancelDataEntry(p).yesNoAnswer) return DialogueEnd::kCancelled;
  }
}

DialogueEnd askAllItems(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, column::kName, true);
  if (askName(p, s) == DialogueEnd::kCancelled) return DialogueEnd::kCancelled;
  if (askHistoryOfNewLine(p, s) == DialogueEnd::kCancelled) return DialogueEnd::kCancelled;
  for (const int item : kLaterItems)
    if (askLaterItem(p, s, item) == DialogueEnd::kCancelled) return DialogueEnd::kCancelled;
  return DialogueEnd::kAnswered;
}

}  // namespace

void saveIndexUntilWritten(Program& p, SelectScreen& s) {
  while (saveIndex(p, s.index) == IndexOutcome::kCancelled) {
  }
}

Redraw addSecurity(Program& p, SelectScreen& s) {
  drawWorkingItem(p, s, s.currentColumn, false);
  clearRows(p, 19);
  placeNewLine(p, s);
  DialogueEnd answered = DialogueEnd::kCancelled;
  try {
    answered = askAllItems(p, s);
  } catch (const HangUp&) {
    // The terminal went away inside the dialogue: the add is dropped as Esc drops it, so the
    // hang-up write saves the index without the new line.
    removeNewLine(p, s);
    throw;
  }
  if (answered == DialogueEnd::kCancelled) {
    removeNewLine(p, s);
    return Redraw::kLegend;
  }
  clearRows(p, 19);
  RecordedChange change(p, s);
  const bool withHistory = historySizeOf(s.workingCopy) != 0;
  // Giving the record up at its disk prompt gives the history up, as the set-up's prompts do.
  const bool recorded = change.begin(
      withHistory ? std::vector{priceFileName(p.settings.dataPath(), decodeIndexRecord(s.workingCopy))}
                  : std::vector<std::string>{});
  if (!completeDeletionOfSameSecurity(p, s, s.workingCopy)) {
    removeNewLine(p, s);
    return Redraw::kLegend;
  }
  if (withHistory) {
    if (recorded)
      setUpPriceHistory(p, s);
    else
      setHistorySize(p, s, 0);
    clearRows(p, 19);
  }
  s.entry(s.selectedEntry()) = s.workingCopy;
  s.index.changed = true;
  saveIndexUntilWritten(p, s);
  return Redraw::kLegend;
}

}  // namespace qk::select
