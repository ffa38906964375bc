/*
 * Corrects the item in the current column of the selected security. The dialogues change
 * s.workingCopy, and the index entry is overwritten from it only when the correction goes through.
 * Work on the price history file comes first, after a RecordedChange has been begun with the file
 * names concerned, and storeAndSave then writes the index.
 */
#include "select/correct_item.h"

#include <cstdlib>
#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/history_file.h"
#include "common/data/history_format.h"
#include "common/screen/messages.h"
#include "select/add_security.h"
#include "select/file_traps.h"
#include "select/history_setup.h"
#include "select/item_dialogues.h"
#include "select/list_view.h"
#include "select/pending_deletion.h"
#include "select/recorded_change.h"

namespace qk::select {

namespace {

std::string fileNameOf(const Program& p, const IndexRecordBytes& record) {
  return priceFileName(p.settings.dataPath(), decodeIndexRecord(record));
}

void storeAndSave(Program& p, SelectScreen& s) {
  s.entry(s.selectedEntry()) = s.workingCopy;
  s.index.changed = true;
  saveIndexUntilWritten(p, s);
}

void putBackStoredSize(Program& p, SelectScreen& s, std::int16_t stored) {
  // Only the working copy holds the new size at this point, so the index entry needs no repair.
  changeRecord(s.workingCopy, [stored](IndexRecord& r) { r.historySize = stored; });
  drawWorkingItem(p, s, column::kHistorySize, false);
}

// A security without a history gets one: the history dialogue, then the file set-up.
void giveHistory(Program& p, SelectScreen& s) {
  const DialogueEnd end = askHistory(p, s);
  clearRows(p, 19);
  if (end == DialogueEnd::kCancelled || historySizeOf(s.workingCopy) == 0) return;
  RecordedChange change(p, s);
  // The change must be begun before the pending deletion is completed; if either fails, no file is
  // set up and the entry keeps its size of 0.
  if (!change.begin({fileNameOf(p, s.workingCopy)}) || !completeDeletionOfSameSecurity(p, s, s.workingCopy)) return;
  setUpPriceHistory(p, s);
  clearRows(p, 19);
  // setUpPriceHistory reports failure by setting the size to 0, which is what the entry already
  // holds, so nothing needs saving.
  if (historySizeOf(s.workingCopy) == 0) return;
  storeAndSave(p, s);
}

// The file is rewritten in the new size: enlarging adds older dated empty slots, shrinking drops
// the oldest. The old file stays as it was until the new one replaces it whole.
void resizeHistory(Program& p, SelectScreen& s, std::int16_t stored, HistoryKind kind) {
  const DialogueEnd end = askHistorySize(p, s, kind);
  clearRows(p, 19);
  const std::int16_t wanted = historySizeOf(s.workingCopy);
  if (end == DialogueEnd::kCancelled || wanted == stored) return;
  // Giving up the history changes the index alone; the price file is not touched here.
  if (wanted == 0) {
    storeAndSave(p, s);
    return;
  }
  const std::string name = fileNameOf(p, s.workingCopy);
  RecordedChange change(p, s);
  if (!change.begin({name})) {
    putBackStoredSize(p, s, stored);
    return;
  }
  HistoryWindow window;
  // The old contents must be in memory before the write below, which goes to the same name.
  if (readWindow(p, name, window) != HistoryOutcome::kDone) {
    putBackStoredSize(p, s, stored);
    return;
  }
  HistoryOutcome written = HistoryOutcome::kCancelled;
  int slots = 0;
  do {
    // The sign of a size tells daily (negative) from weekly, so -200 asks for 200 slots. The count
    // is set anew in each round, so a repeated try starts from the wanted size.
    slots = std::abs(wanted);
    written = writeWindow(p, name, slots, window);
  } while (written == HistoryOutcome::kCancelled);
  if (written == HistoryOutcome::kGivenUp) {
    putBackStoredSize(p, s, stored);
    return;
  }
  if (written == HistoryOutcome::kFull) {
    waitAfterFullDisk(p, "In order to add more data to this file, it will be necessary to",
                      "delete another stock from this diskette, or to start a new one.");
    clearRows(p, 19);
    putBackStoredSize(p, s, stored);
    return;
  }
  // The index is saved only after the file has its new size; the failed outcomes above put the old
  // size back instead.
  storeAndSave(p, s);
}

void correctHistorySize(Program& p, SelectScreen& s) {
  const std::int16_t stored = historySizeOf(s.workingCopy);
  // A stored size of 0 means no history. Otherwise the kind comes from the stored size and is
  // passed on to the size dialogue.
  if (stored == 0)
    giveHistory(p, s);
  else
    resizeHistory(p, s, stored, historyKindOf(stored));
}

// A new symbol of a security with a history renames its file.
void correctSymbol(Program& p, SelectScreen& s) {
  // askSymbol changes the working copy, and the old file name can be built only from the old
  // record.
  const IndexRecordBytes before = s.workingCopy;
  if (askSymbol(p, s) != SymbolAnswer::kNewSymbol) return;
  // Without a history there is no file to rename, and the new symbol waits for the next save.
  if (historySizeOf(s.workingCopy) == 0) {
    s.entry(s.selectedEntry()) = s.workingCopy;
    s.index.changed = true;
    return;
  }
  RecordedChange change(p, s);
  if (!change.begin({fileNameOf(p, before), fileNameOf(p, s.workingCopy)}) ||
      !completeDeletionOfSameSecurity(p, s, s.workingCopy))
    return;
  switch (renamePriceFile(p, fileNameOf(p, before), fileNameOf(p, s.workingCopy))) {
    case RenameOutcome::kCancelled:
      return;
    case RenameOutcome::kSourceMissing:
      showError(p, "Price history file not found.");
      // With its file gone the security keeps the new symbol but loses its history, so the index
      // does not promise a file that is not there.
      changeRecord(s.workingCopy, [](IndexRecord& r) { r.historySize = 0; });
      drawWorkingItem(p, s, column::kHistorySize, false);
      break;
    case RenameOutcome::kTargetExists:
    case RenameOutcome::kDone:
      break;
  }
  storeAndSave(p, s);
}

}  // namespace

Redraw correctItem(Program& p, SelectScreen& s) {
  clearRows(p, 19);
  switch (s.currentColumn) {
    case column::kHistorySize:
      correctHistorySize(p, s);
      break;
    case column::kSymbol:
      correctSymbol(p, s);
      break;
    default:
      // An answer other than kAnswered leaves the stored entry and the changed flag alone.
      if (askItem(p, s, s.currentColumn) == DialogueEnd::kAnswered) {
        s.entry(s.selectedEntry()) = s.workingCopy;
        s.index.changed = true;
      }
      break;
  }
  return Redraw::kLegend;
}

}  // namespace qk::select
