// The fields of the fixed-length records of the data files: 16-bit little-endian two's
// complement integers, MBF singles, and text padded with blanks, at byte positions counted
// from 1 as the file layouts give them.
//
// A field that reaches outside its record is a fault of the calling code, not of the data: the
// record layouts are fixed, so every position is a constant. Such a call stops the program
// (std::abort) instead of touching memory outside the record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/data/mbf.h"

namespace qk {

std::int16_t getInt16(std::span<const std::uint8_t> record, std::size_t position);
void putInt16(std::span<std::uint8_t> record, std::size_t position, std::int16_t value);

float getMbfSingle(std::span<const std::uint8_t> record, std::size_t position);
MbfStatus putMbfSingle(std::span<std::uint8_t> record, std::size_t position, double value);

// The `length` bytes from `position`, unchanged (PC characters, blanks included).
std::string getText(std::span<const std::uint8_t> record, std::size_t position, std::size_t length);
// Left-aligned, padded with blanks on the right; a longer text is cut at the field's end.
void putText(std::span<std::uint8_t> record, std::size_t position, std::size_t length,
             std::string_view text);
// Right-aligned, padded with blanks on the left (the form of the index's symbol); a longer
// text is cut at the field's end, as for the left-aligned form.
void putTextRight(std::span<std::uint8_t> record, std::size_t position, std::size_t length,
                  std::string_view text);

// The text without its leading blanks (a symbol as it is used in file names and lists).
std::string_view withoutLeadingBlanks(std::string_view text);

// `value` x `scale` rounded to the nearest integer, an exact half away from zero, when the
// result fits a 16-bit field; nothing when it does not or when `value` is not a number: the
// caller's overflow, BASIC's code 6.
std::optional<std::int16_t> scaleToInt16(double value, int scale);

}  // namespace qk
