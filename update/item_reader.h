// The readers of a record's numbers and items, inline so that the reader of a whole record takes
// them into its own loop: a record is read in a few hundred steps, and the calls between the
// pieces were a good part of them. The rare shapes (fractions, digit runs too long to be exact)
// are read out of line.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/import_readers.h"

namespace qk::update {

// The digits from `p` up to `end`, `p` moved past them, and their value as an integer: exact for
// up to kExactDigits of them (the value of a longer run wraps, and the caller reads it again).
// Where four bytes are left the first four are tested without the end test: the runs of a
// record are short, and the end test is a good part of each step. std::from_chars, which the
// compiler calls rather than takes in, made the records of the current-price import 60% and
// those of the history import 37% slower to take apart; it reads the rare long runs instead
// (readDigitRun).
[[gnu::always_inline]] inline std::uint64_t takeDigits(const char*& p, const char* end) {
  const auto digitAt = [&p](int i) { return static_cast<unsigned>(static_cast<unsigned char>(p[i])) - unsigned{'0'}; };
  std::uint64_t value = 0;
  if (end - p >= 4) {
    const unsigned d0 = digitAt(0);
    if (d0 > 9) return 0;
    const unsigned d1 = digitAt(1);
    if (d1 > 9) {
      p += 1;
      return d0;
    }
    const unsigned d2 = digitAt(2);
    if (d2 > 9) {
      p += 2;
      return d0 * 10 + d1;
    }
    const unsigned d3 = digitAt(3);
    if (d3 > 9) {
      p += 3;
      return d0 * 100 + d1 * 10 + d2;
    }
    value = d0 * 1000 + d1 * 100 + d2 * 10 + d3;
    p += 4;
  }
  for (; p != end; ++p) {
    const unsigned digit = digitAt(0);
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  return value;
}

// 10 to the power `n`, exact, for the scale of up to kExactDigits decimals.
inline constexpr double kExactPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

inline ReadNumber noNumber(std::size_t next) { return ReadNumber{-1, next}; }
inline ReadNumber numberRead(double value, std::size_t next) { return ReadNumber{value, next}; }

// What follows a whole part of `whole` and a blank: a fraction's numerator, or the next item at
// `second`.
ReadNumber readAfterBlank(std::string_view record, double whole, std::size_t second);
// A fraction whose numerator of `top` runs from `numerator` to the "/" at `slash`.
ReadNumber readFraction(std::string_view record, double whole, std::size_t numerator, double top, std::size_t slash);
// A decimal part of more than kExactDigits digits from `first`.
ReadNumber readLongDecimals(std::string_view record, double whole, std::size_t first);

// readImportNumber, for the record readers to take in.
[[gnu::always_inline]] inline ReadNumber numberAt(std::string_view record, std::size_t position) {
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  const char* p = begin + position;
  while (p != end && !isImportDigit(*p) && *p != '.') ++p;
  if (p == end) return noNumber(static_cast<std::size_t>(p - begin));
  double whole = 0;
  if (*p != '.') {
    const char* const first = p;
    const std::uint64_t digits = takeDigits(p, end);
    const auto at = [begin](const char* q) { return static_cast<std::size_t>(q - begin); };
    // Up to kExactDigits digits the integer is exact, and far below the sign bit.
    whole = p - first <= static_cast<std::ptrdiff_t>(kExactDigits) ? static_cast<double>(static_cast<std::int64_t>(digits))
                                                                   : readDigitRun(record, at(first)).value;
    if (p == end) return numberRead(whole, at(p));
    if (*p == '/') return readFraction(record, 0, at(first), whole, at(p));
    if (*p == ' ') return readAfterBlank(record, whole, at(p) + 1);
    if (*p != '.') return numberRead(whole, at(p));
  }
  const char* const first = ++p;
  const std::uint64_t digits = takeDigits(p, end);
  const auto length = static_cast<std::size_t>(p - first);
  if (length == 0) return noNumber(static_cast<std::size_t>(first - begin));
  if (length > kExactDigits) return readLongDecimals(record, whole, static_cast<std::size_t>(first - begin));
  return numberRead(whole + static_cast<double>(static_cast<std::int64_t>(digits)) / kExactPowersOfTen[length],
                    static_cast<std::size_t>(p - begin));
}

// Reads at `position` an item that both imports know: ask or high, bid or low, close (each
// 0.001 to 4999.999), an item to reject, a number to skip, a volume in shares (rounded to
// hundreds) or in hundreds (whole); a volume at most kMostImportVolume. False when the item
// cannot be read or is out of range, or is none of these.
[[gnu::always_inline]] inline bool readSharedItem(std::string_view record, std::size_t& position, Item item,
                                                ItemValues& values) {
  if (item == Item::kReject) {
    position = skipImportItem(record, position);
    return true;
  }
  const auto isVolume = [](double hundreds) { return hundreds <= kMostImportVolume; };
  const ReadNumber number = numberAt(record, position);
  position = number.next;
  const double value = number.value;
  const auto stored = static_cast<float>(value);
  switch (item) {
    case Item::kAsk: values.high = stored; return isImportPrice(value);
    case Item::kBid: values.low = stored; return isImportPrice(value);
    case Item::kClose: values.close = stored; return isImportPrice(value);
    case Item::kSkip: return value >= 0;
    case Item::kShares: {
      if (value < 0) return false;
      const double hundreds = hundredsOfShares(value);
      values.volume = static_cast<float>(hundreds);
      return isVolume(hundreds);
    }
    case Item::kHundreds:
      values.volume = stored;
      // Within the range a double is whole exactly when it survives the trip through an integer.
      return value >= 0 && isVolume(value) && value == static_cast<double>(static_cast<std::int32_t>(value));
    default: return false;
  }
}

}  // namespace qk::update
