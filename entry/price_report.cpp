/*
 * Lays the price history out as text lines for the printer. priceReportPages starts at the latest
 * slot and steps back round the ring to the slot that oldestReportedSlot picks, giving each page
 * its header from reportHeader and filling the rest with lines from reportLine. The line builders
 * write in fixed columns through putAt, which only ever appends, so each line must be put together
 * from left to right.
 */
#include "entry/price_report.h"

#include <cmath>

#include "common/data/calendar.h"
#include "common/data/picture.h"
#include "entry/signed_number.h"

namespace qk::entry {

namespace {

// Both counts must equal the lines reportHeader pushes, 7 on the first page and 5 on later ones,
// because the room for slot lines is worked out from them.
constexpr int kFirstPageHeaderLines = 7;
constexpr int kPageHeaderLines = 5;
constexpr float kLeastPrice = 0.125F;
const std::string kRule = std::string(4, ' ') + std::string(72, '-');

// Puts `text` at `column` (from 1), padding the line with blanks up to it.
void putAt(std::string& line, int column, const std::string& text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  // A line already longer than the column is not cut: the new text follows directly and ends up
  // further right, as after a long security name.
  if (line.size() < at) line.resize(at, ' ');
  line += text;
}

// "##.#" from 9.995, else "#.##".
std::string figureText(float value) { return formatPicture(value, value >= 9.995F ? "##.#" : "#.##"); }

std::string titleLine(const IndexRecord& security) {
  std::string line;
  putAt(line, 5, security.securityName + " " + security.symbol);
  const std::string exchange = exchangeWithoutBlanks(security);
  if (!exchange.empty()) line += " (" + exchange + ")";
  return line;
}

std::string goalsLine(const IndexRecord& security, const HeaderFigures& figures) {
  std::string line;
  // With goals of at most 999 the text takes no more than 30 characters, columns 5 to 34, and
  // stays clear of the returns at column 36.
  const auto printable = [](float goal) { return goal > 0 && goal <= 999; };
  if (printable(figures.goalLow) && printable(figures.goalHigh)) {
    const auto whole = [](float goal) { return signedWhole(static_cast<int>(std::lround(goal))) + " "; };
    putAt(line, 5, "3-5 YEAR PRICE GOAL" + whole(figures.goalLow) + "-" + whole(figures.goalHigh));
    if (figures.price >= kLeastPrice && returnsShown(figures)) {
      putAt(line, 36, formatPicture(figures.returns->low, "####% TO") + formatPicture(figures.returns->high, "####%"));
    }
  }
  putAt(line, 54, formatPicture(security.dividend, "ANNUAL DIVIDEND =###.##"));
  return line;
}

std::string ratiosLine(const HeaderFigures& figures) {
  std::string line;
  const float pe = figures.priceEarnings;
  putAt(line, 54, "P/E = " + (pe <= 0 || pe >= 99.5F ? std::string("NMF") : figureText(pe)));
  const float yield = figures.yield;
  putAt(line, 66, "YLD =  " + (yield < 0 || yield >= 99.95F ? std::string() : figureText(yield)));
  return line;
}

std::string columnsLine(const HistoryHeader& history) {
  std::string line;
  putAt(line, 7, "DATE      100's       HIGH       LOW       CLOSE");
  const float first = history.averagePeriods[0];
  const float last = history.averagePeriods[2];
  // The starting columns differ by one so that both forms end at columns 65 and 76, where the
  // eight-character averages of reportLine end too.
  if (history.period == kDailyPeriod) {
    putAt(line, 59, formatPicture(first, "###-DAY    ") + formatPicture(last, "###-DAY"));
  } else {
    putAt(line, 58, formatPicture(first, "###-WEEK   ") + formatPicture(last, "###-WEEK"));
  }
  return line;
}

}  // namespace

int oldestReportedSlot(const PriceHistory& history) {
  const int n = static_cast<int>(history.slots.size());
  for (int position = 1; position <= n; ++position) {
    const int slot = chronologicalSlot(history.header, position);
    // A holiday has a negative close, so holidays and slots without a price are passed over before
    // the first priced slot, while later ones are printed.
    if (slotAt(history, slot).close >= 0.01F) return slot;
  }
  return history.header.latestSlot;
}

std::string reportLine(const HistorySlot& slot) {
  std::string line;
  putAt(line, 5, dateText(slot.date) + formatPicture(slot.volume, "#########"));
  if (slot.close < 0) {
    putAt(line, 48, "holiday");
  } else {
    for (float price : {slot.high, slot.low, slot.close}) line += formatPicture(price, "#######.###");
  }
  // The averages stand outside the branch above, so a holiday line can show them as well.
  if (slot.firstAverage >= 0.001F) putAt(line, 58, formatPicture(slot.firstAverage, "####.###"));
  if (slot.lastAverage >= 0.001F) putAt(line, 69, formatPicture(slot.lastAverage, "####.###"));
  return line;
}

std::vector<std::string> reportHeader(const HistoryHeader& history, const IndexRecord& security,
                                      const HeaderFigures& figures, bool firstPage) {
  std::vector<std::string> lines;
  std::string title = titleLine(security);
  if (firstPage) {
    putAt(title, 54, formatPicture(security.earnings, "ANNUAL EARNINGS =###.##"));
    lines.push_back(title);
    lines.push_back(goalsLine(security, figures));
    lines.push_back(ratiosLine(figures));
  } else {
    lines.push_back(title);
  }
  lines.push_back(kRule);
  std::string headings;
  putAt(headings, 16, "VOLUME");
  putAt(headings, 61, "MOVING AVERAGES");
  lines.push_back(headings);
  lines.push_back(columnsLine(history));
  lines.push_back(kRule);
  return lines;
}

std::vector<ReportPage> priceReportPages(const PriceHistory& history, const IndexRecord& security,
                                         const HeaderFigures& figures) {
  std::vector<ReportPage> pages;
  const int n = static_cast<int>(history.slots.size());
  if (n == 0) return pages;
  const int last = oldestReportedSlot(history);
  int slot = history.header.latestSlot;
  for (bool done = false; !done;) {
    ReportPage page;
    page.header = reportHeader(history.header, security, figures, pages.empty());
    const int room = kReportPageLines - (pages.empty() ? kFirstPageHeaderLines : kPageHeaderLines);
    while (!done && static_cast<int>(page.lines.size()) < room) {
      page.lines.push_back(reportLine(slotAt(history, slot)));
      // The test comes after the line is added, so the last slot is printed too, and done is set
      // before another page can start: 100 slots give pages of 49 and 51 lines and no empty third.
      done = slot == last;
      slot = previousSlot(slot, n);
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace qk::entry
