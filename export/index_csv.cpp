/*
 * Turns index records into CSV text, appended to the caller's string, so whatever that string
 * already holds stays in front of the header line.
 */
#include "export/index_csv.h"

#include <cstdlib>

#include "common/data/binary_fields.h"
#include "export/csv_text.h"

namespace qk::exporter {

std::string_view historyKindName(std::int16_t historySize) {
  if (historySize < 0) return "daily";
  if (historySize > 0) return "weekly";
  return "none";
}

void appendIndexCsv(std::string& out, const std::vector<IndexRecord>& entries) {
  out += kIndexCsvHeader;
  for (const IndexRecord& entry : entries) {
    appendTextField(out, withoutLeadingBlanks(entry.symbol));
    out += ',';
    appendTextField(out, entry.securityName);
    out += ',';
    appendTextField(out, withoutLeadingBlanks(entry.exchange));
    out += ',';
    out += historyKindName(entry.historySize);
    out += ',';
    // The kind already tells the sign, so only the magnitude goes out: -200 gives "daily,200".
    // Widening to int first lets even -32768 have a positive counterpart.
    out += std::to_string(std::abs(static_cast<int>(entry.historySize)));
    for (const float value : {entry.earnings, entry.dividend, entry.goalLow, entry.goalHigh, entry.limitPrice}) {
      out += ',';
      appendShortest(out, value);
    }
    out += '\n';
  }
}

}  // namespace qk::exporter
