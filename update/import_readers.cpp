/*
 * Reads the pieces that make up an import record: digit runs, the decimals or fraction that
 * complete a whole number, and items to be skipped. The number readers build on readDigitRun and
 * add their part to a whole number the caller has already read. They report a position with a
 * failure as well as with a value, and the caller carries it on through the record. The letters of
 * an item order are resolved separately, so that this need not be repeated for each record.
 */
#include "update/import_readers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "update/item_reader.h"

namespace qk::update {

namespace {

// The rest of a run whose first kExactDigits digits from `position` are worth `exact`.
DigitRun continueDigitRun(std::string_view record, std::size_t position, std::uint64_t exact) {
  // From here on the value is a double, which takes a run of any length but rounds once the digits
  // exceed its precision.
  double value = static_cast<double>(exact);
  std::size_t end = position + kExactDigits;
  for (; end < record.size() && isImportDigit(record[end]); ++end) value = value * 10 + (record[end] - '0');
  return DigitRun{end - position, value};
}

// 10 to the power `n` as repeated multiplication by 10 gives it: exact up to 10^22.
double powerOfTen(std::size_t n) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::size_t kLast = std::size(kExact) - 1;
  // The table answers directly up to 22; beyond it the loop multiplies once for each further
  // power, so 25 takes three steps from 10^22.
  if (n <= kLast) return kExact[n];
  double scale = kExact[kLast];
  for (std::size_t i = kLast; i < n; ++i) scale *= 10;
  return scale;
}

}  // namespace

DigitRun readDigitRun(std::string_view record, std::size_t position) {
  if (position >= record.size()) return DigitRun{};
  const char* const first = record.data() + position;
  const char* const end = record.data() + record.size();
  // An unsigned integer takes no sign; none or too few digits leave it 0.
  std::uint64_t exact = 0;
  // The integer reading stops after kExactDigits digits or at the end of the record, whichever
  // comes first.
  const char* const exactLast = end - first > std::ptrdiff_t{kExactDigits} ? first + kExactDigits : end;
  const char* const exactEnd = std::from_chars(first, exactLast, exact).ptr;
  const auto length = static_cast<std::size_t>(exactEnd - first);
  // Only a run that reached the limit and has another digit behind it goes on as a double; one of
  // exactly kExactDigits digits is complete.
  if (length == kExactDigits && exactEnd != end && isImportDigit(*exactEnd)) return continueDigitRun(record, position, exact);
  return DigitRun{length, static_cast<double>(exact)};
}

// The decimals are read as one whole number and scaled down by their count: for 45.125 the run 125
// is divided by 1000 and added to 45. With no digits, 0 is divided by 1 and the whole number stays
// as it is.
ReadNumber readLongDecimals(std::string_view record, double whole, std::size_t first) {
  const DigitRun digits = readDigitRun(record, first);
  const std::size_t end = first + digits.length;
  // Some 309 digits overflow a double, and so does their scale: no value can be given then. A
  // record cut to its examined length never gets there.
  if (std::isinf(digits.value)) return noNumber(end);
  return numberRead(whole + digits.value / powerOfTen(digits.length), end);
}

// For "45 3/8" whole is 45, top is 3 and the 8 is read here, giving 45.375. Both parts may have at
// most two digits.
ReadNumber readFraction(std::string_view record, double whole, std::size_t numerator, double top, std::size_t slash) {
  if (slash - numerator > 2 || slash + 1 >= record.size()) return noNumber(slash);
  const std::size_t denominator = slash + 1;
  const DigitRun bottom = readDigitRun(record, denominator);
  const std::size_t end = denominator + bottom.length;
  if (bottom.length < 1 || bottom.length > 2) return noNumber(end);
  // Only a proper fraction above 0 counts: 0/8, 8/8 and 9/8 all give no number.
  if (top <= 0 || bottom.value <= 0 || top >= bottom.value) return noNumber(end);
  return numberRead(whole + top / bottom.value, end);
}

// Decides whether the digits after a blank belong to the number before it, which only a slash
// directly behind them shows.
ReadNumber readAfterBlank(std::string_view record, double whole, std::size_t second) {
  const DigitRun top = readDigitRun(record, second);
  const std::size_t secondEnd = second + top.length;
  if (top.length > 0 && secondEnd < record.size() && record[secondEnd] == '/') {
    return readFraction(record, whole, second, top.value, secondEnd);
  }
  // The position returned is the start of the second run, not its end: in "45 1200" the 45 stands
  // alone and 1200 is left for the next item.
  return numberRead(whole, second);
}

ReadNumber readImportNumber(std::string_view record, std::size_t position) { return numberAt(record, position); }

// Only capitals are known; a small letter gives kNone like any other character.
Item itemOf(char letter) {
  switch (letter) {
    case 'A': return Item::kAsk;
    case 'B': return Item::kBid;
    case 'C': return Item::kClose;
    case 'P': return Item::kPrevious;
    case 'R': return Item::kReject;
    case 'S': return Item::kSkip;
    case 'U': return Item::kShares;
    case 'V': return Item::kHundreds;
    case 'D': return Item::kDayFirst;
    case 'M': return Item::kMonthFirst;
    case 'Y': return Item::kYearFirst;
    default: return Item::kNone;
  }
}

ItemOrder itemOrderOf(std::string_view order) {
  ItemOrder resolved;
  for (char letter : order) {
    // The first blank ends the order, so "DC  " gives two items; an unknown letter before it still
    // takes its place as kNone.
    if (letter == ' ') break;
    resolved.items.push_back(itemOf(letter));
  }
  return resolved;
}

// Returns where the next item starts: 6 for "ABC",45 with its quotes and 4 for N/A 45, both from
// position 0. Blanks and commas inside quotes belong to the item, and a quote that is never closed
// takes the rest of the record.
std::size_t skipImportItem(std::string_view record, std::size_t position) {
  std::size_t p = position;
  if (p >= record.size()) return p;
  while (p < record.size() && record[p] == ' ') ++p;
  if (p >= record.size()) return p;
  if (record[p] == '"') {
    ++p;
    while (p < record.size() && record[p] != '"') ++p;
    if (p < record.size()) ++p;  // the closing quote
    if (p < record.size() && record[p] == ',') ++p;
    return p;
  }
  while (p < record.size() && record[p] != ' ') ++p;
  if (p < record.size()) ++p;  // the blank that ends it
  return p;
}

}  // namespace qk::update
