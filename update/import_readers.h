// The readers that take items out of one record (line) of an ASCII import file: numbers
// (decimals and fractions such as 12 3/8) and text items to be skipped. Positions are 0-based
// offsets into the record; only the first 80 characters of a record are examined (the caller
// cuts it).
#pragma once

#include <cstddef>
#include <string_view>

namespace qk::update {

inline constexpr std::size_t kExaminedRecordLength = 80;

struct ReadNumber {
  float value = -1;       // 0 or above, or -1 when no number can be read
  std::size_t next = 0;   // the position after the item
};

// Passes over everything but digits and "." and reads a number: digits, digits "." digits, or a
// fraction (numerator and denominator of 1 or 2 digits, the numerator below the denominator,
// both above 0), which may follow a whole part and one blank ("12 3/8"). After a whole part and
// a blank, digits not followed by "/" are the next item: the position is set back to them.
ReadNumber readImportNumber(std::string_view record, std::size_t position);

// The position after one text item: leading blanks, then a quoted item with its closing quote
// and one comma after it, or a bare item up to and including the next blank.
std::size_t skipImportItem(std::string_view record, std::size_t position);

}  // namespace qk::update
