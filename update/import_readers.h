// The readers that take items out of one record (line) of an ASCII import file: numbers
// (decimals and fractions such as 12 3/8) and text items to be skipped. Positions are 0-based
// offsets into the record; only the first 80 characters of a record are examined (the caller
// cuts it).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qk::update {

inline constexpr std::size_t kExaminedRecordLength = 80;

inline bool isImportDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// A run of digits and its value in double precision (until it is stored), as if each digit were
// taken in turn: value x 10 + digit.
struct DigitRun {
  std::size_t length = 0;  // the digits from the position on
  double value = 0;
};

// Up to this many digits every step of value x 10 + digit is exact in a double, so the digits
// are gathered in an integer and converted once; after them the steps go on in double and round
// as the digits are taken one by one.
inline constexpr std::size_t kExactDigits = 15;

// The run of digits from `position` (none at or past the end) and its value.
DigitRun readDigitRun(std::string_view record, std::size_t position);

// A number as read, in double precision: the range checks and the rounding of a volume work on
// it, and only what passes is stored as a single.
struct ReadNumber {
  double value = -1;      // 0 or above, or -1 when no number can be read
  std::size_t next = 0;   // the position after the item
};

// Passes over everything but digits and "." and reads a number: digits, digits "." digits, or a
// fraction (numerator and denominator of 1 or 2 digits, the numerator below the denominator,
// both above 0), which may follow a whole part and one blank ("12 3/8"). After a whole part and
// a blank, digits not followed by "/" are the next item: the position is set back to them. A
// decimal part too long for a double (over 300 digits) is no number.
ReadNumber readImportNumber(std::string_view record, std::size_t position);

// The position after one text item: leading blanks, then a quoted item with its closing quote
// and one comma after it, or a bare item up to and including the next blank.
std::size_t skipImportItem(std::string_view record, std::size_t position);

// The volume and prices that the records of both imports carry, 0 until read.
struct ItemValues {
  float volume = 0;  // hundreds
  float high = 0;    // or ask
  float low = 0;     // or bid
  float close = 0;
  bool operator==(const ItemValues&) const = default;
};

// A price item's range, on the number as read: 0.001 to 4999.999 (4999.9992 is refused, though
// it would be stored as the same single as 4999.999).
inline bool isImportPrice(double value) { return value >= 0.001 && value <= 4999.999; }

// The largest volume in hundreds that an import takes, as every volume field of the suite.
inline constexpr double kMostImportVolume = 9994999;

// A volume in shares as hundreds: INT(units / 100 + 0.5), on the number as read, so that a
// volume beyond the 2^24 shares that a single holds exactly still rounds by its own digits.
inline double hundredsOfShares(double units) { return std::floor(units / 100 + 0.5); }

// What a letter of an item order stands for: A ask or high, B bid or low, C close, P previous
// close, R an item to reject (any text), S a number to skip, U a volume in shares, V a volume in
// hundreds; D, M and Y a date with the day, the month or the year first.
enum class Item : std::uint8_t {
  kAsk, kBid, kClose, kPrevious, kReject, kSkip, kShares, kHundreds, kDayFirst, kMonthFirst, kYearFirst, kNone
};
Item itemOf(char letter);

// An item order resolved once for every record of a file: its items up to its first blank.
struct ItemOrder {
  std::vector<Item> items;
};
ItemOrder itemOrderOf(std::string_view order);

// The value checks of a record, completing what it leaves out: a close with a bid needs the ask
// not below the bid and the close between them; a close alone stands for ask and bid; ask and
// bid without a close make the bid the close. False for every other combination.
[[gnu::always_inline]] inline bool completePrices(ItemValues& values) {
  if (values.close > 0 && values.low > 0) {
    return values.high >= values.low && values.close >= values.low && values.close <= values.high;
  }
  if (values.close > 0) {
    if (values.high != 0) return false;
    values.high = values.low = values.close;
    return true;
  }
  if (values.high > 0 && values.low > 0 && values.high >= values.low) {
    values.close = values.low;
    return true;
  }
  return false;
}

}  // namespace qk::update
