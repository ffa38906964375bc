/*
 * Keeps list positions and entry shifts in step with N, T and S, and reads single fields by
 * decoding the whole record.
 */
#include "select/select_screen.h"

#include <algorithm>

namespace qk::select {

int selectedRow(const SelectScreen& s) {
  if (s.entryCount() <= 0) return kFirstListRow;
  // With T = 10 and S = 12 the row is 12 - 10 + 4 = 6.
  return s.selectedEntry() - s.topEntry() + kFirstListRow;
}

// At most 14 lines from T, and at most N.
int SelectScreen::lastShown() const { return std::min(entryCount(), topEntry() + kIndexListRows - 1); }

void openGapAt(SelectScreen& s, int at) {
  // Going down from N copies each entry before it is overwritten; element N + 1 must exist.
  for (int i = s.entryCount(); i >= at; --i) s.entry(i + 1) = s.entry(i);
  s.entry(at) = blankIndexRecord();
}

void closeGapAt(SelectScreen& s, int at) {
  for (int i = at; i < s.entryCount(); ++i) s.entry(i) = s.entry(i + 1);
  s.entry(s.entryCount()) = blankIndexRecord();
}

std::int16_t historySizeOf(const IndexRecordBytes& record) {
  return decodeIndexRecord(record).historySize;
}

HistoryKind historyKindOf(std::int16_t historySize) {
  return historySize < 0 ? HistoryKind::kDaily : HistoryKind::kWeekly;
}

std::string symbolOf(const IndexRecordBytes& record) { return decodeIndexRecord(record).symbol; }

}  // namespace qk::select
