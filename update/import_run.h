// One run of a historical price import over a security's price history: each record is merged
// (mergeHistoryRecord) and counted. For a weekly history the run also remembers which weeks it
// has merged into, so that the first record of a week in this run replaces the week's volume,
// high and low instead of adding to what an earlier import left there, and so that the week's
// close comes from its latest record whatever the order of the file.
#pragma once

#include <map>

#include "common/data/history_format.h"
#include "update/history_merge.h"
#include "update/history_record.h"

namespace qk::update {

struct ImportRun {
  float beginning = 0;  // records dated before it are passed over
  float today = 0;      // and so are records dated after it
  int merged = 0;       // records merged so far
  // Weekly: the date of each week merged into in this run, with its latest record's date.
  std::map<float, float> latestRecordOfWeek;
};

// Merges `record` into `history` and counts it when merged. A daily record dated before the
// oldest slot, and a weekly one dated more than six days before it, has no slot in the history
// and is passed over.
MergeResult mergeImportRecord(ImportRun& run, PriceHistory& history, const HistoryRecord& record);

}  // namespace qk::update
