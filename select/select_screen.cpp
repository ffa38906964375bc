/*
 * Index arithmetic and record access for the list; the gap helpers move records only within the
 * table, so their callers must keep entryCount, topEntry and selectedEntry in step.
 */
#include "select/select_screen.h"

namespace qk::select {

int selectedRow(const SelectScreen& s) {
  if (s.entryCount() <= 0) return kFirstListRow;
  return s.selectedEntry() - s.topEntry() + kFirstListRow;
}

ListWindow SelectScreen::listWindow() const {
  ListWindow window{topEntry(), topEntry(), selectedEntry()};
  fillWindow(window, entryCount(), kSelectListRules);
  return window;
}

void openGapAt(SelectScreen& s, int at) {
  // Runs from the end down so that no record is overwritten before it is copied; the table needs
  // room for entry N + 1.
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
