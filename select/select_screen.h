// The state of the stock select screen for one program run: the index table with N, T and S,
// the restore buffer, the working copy of the line under the selector block and the current
// column; the last entry shown follows from N and T. The routines of the screen share it by
// reference.
#pragma once

#include <cstdint>
#include <string>

#include "common/data/calendar.h"
#include "common/screen/index_file.h"
#include "common/data/index_format.h"
#include "common/screen/list_window.h"

namespace qk::select {

// What the main loop redraws after a command: the whole screen, the legend and counts
// (rows 19-24), or nothing more.
enum class Redraw { kWholeScreen = -1, kLegend = 0, kNothing = 1 };

// The items of a list line, by their number as the current column.
namespace column {
inline constexpr int kName = 1;
inline constexpr int kSymbol = 2;
inline constexpr int kExchange = 3;
inline constexpr int kHistorySize = 4;
inline constexpr int kEarnings = 5;
inline constexpr int kDividend = 6;
inline constexpr int kPriceGoals = 7;
inline constexpr int kLimitPrice = 8;
inline constexpr int kCount = 8;
}  // namespace column

// The list window: rows 4 to 17, PgUp and PgDn by 12 lines, the append line after entry N.
inline constexpr int kFirstListRow = 4;
inline constexpr int kLastListRow = 17;
inline constexpr ListRules kSelectListRules{kIndexListRows, 12, true};
// The most records a price history file may have (the arrays of every program hold 319).
inline constexpr int kMaxHistorySize = 319;
inline constexpr int kMinHistorySize = 31;

struct SelectScreen {
  // Entries, capacity, N (entryCount), T (topEntry), S (selectedEntry), the stamp and the
  // index-changed flag.
  IndexTable index;
  // The most recently deleted record: a pending deletion while it is not empty (byte 34, the
  // last symbol character, above blank). 64 blanks at start.
  IndexRecordBytes restoreBuffer{};
  // The record of the line under the selector block; the blank record on the append line.
  IndexRecordBytes workingCopy = blankIndexRecord();
  int currentColumn = column::kSymbol;
  Today today;

  SelectScreen() { restoreBuffer.fill(' '); }

  int& entryCount() { return index.entryCount; }
  int& topEntry() { return index.topEntry; }
  int& selectedEntry() { return index.selectedEntry; }
  int entryCount() const { return index.entryCount; }
  int topEntry() const { return index.topEntry; }
  int selectedEntry() const { return index.selectedEntry; }
  IndexRecordBytes& entry(int i) { return index.entries[static_cast<std::size_t>(i)]; }
  const IndexRecordBytes& entry(int i) const { return index.entries[static_cast<std::size_t>(i)]; }
  // The list window over entries 1..N: T, L (the entry on its last filled line) and S.
  ListWindow listWindow() const;
  int lastShown() const { return listWindow().bottom; }
};

// The screen row of the selected entry: 4 while the index is empty.
int selectedRow(const SelectScreen& s);

// Moves entries S..N one place up (from N down to S), so that element S is free; element S
// then holds the blank record. N is not changed.
void openGapAt(SelectScreen& s, int at);
// Moves entries at + 1..N one place down over entry `at`; the blank record goes to N. N is not
// changed.
void closeGapAt(SelectScreen& s, int at);

// The history size of a record: -n daily, +n weekly, 0 none.
std::int16_t historySizeOf(const IndexRecordBytes& record);
// Daily for a negative size, weekly otherwise (a record without history is named weekly).
HistoryKind historyKindOf(std::int16_t historySize);
// The 6 characters of the symbol field, right-aligned with leading blanks.
std::string symbolOf(const IndexRecordBytes& record);

// Changes the decoded fields of a record and stores them back; the values the dialogues accept
// always fit their 16-bit fields.
template <typename Change>
void changeRecord(IndexRecordBytes& record, Change change) {
  IndexRecord fields = decodeIndexRecord(record);
  change(fields);
  IndexRecordBytes changed = record;
  if (encodeIndexRecord(fields, changed).ok()) record = changed;
}

}  // namespace qk::select
