/*
 * Moves typed values between caller-owned byte records and ordinary C++ types. Each getter and
 * setter first takes its bytes through field, which checks the bounds, so the code after that call
 * indexes without further tests. No state is kept between calls. The last two functions touch no
 * record: one trims text, the other scales a number to the 16-bit range.
 */
#include "common/data/binary_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qk {

namespace {

constexpr std::uint8_t kBlank = ' ';

// The field of `length` bytes from 1-based `position`; stops the program when it does not lie
// inside the record.
template <typename Byte>
std::span<Byte> field(std::span<Byte> record, std::size_t position, std::size_t length) {
  // The test for 0 comes first because position - 1 would wrap in unsigned arithmetic. Subtracting
  // from the record size, not adding position and length, keeps huge arguments from overflowing.
  // In a 10-byte record, 2 bytes at position 9 pass (2 > 2 is false) and at position 10 stop the
  // program (2 > 1).
  if (position < 1 || position - 1 > record.size() || length > record.size() - (position - 1)) {
    std::abort();
  }
  return record.subspan(position - 1, length);
}

}  // namespace

std::int16_t getInt16(std::span<const std::uint8_t> record, std::size_t position) {
  const auto bytes = field(record, position, 2);
  // The bytes widen to int before the shift; FE FF gives 65534, which the cast turns into -2.
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

void putInt16(std::span<std::uint8_t> record, std::size_t position, std::int16_t value) {
  const auto bytes = field(record, position, 2);
  // Going through the unsigned type makes the right shift below bring in zeros, also for negative
  // values.
  const auto word = static_cast<std::uint16_t>(value);
  bytes[0] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(word >> 8);
}

float getMbfSingle(std::span<const std::uint8_t> record, std::size_t position) {
  return decodeMbfSingleToFloat(field(record, position, kMbfSingleBytes).first<kMbfSingleBytes>());
}

MbfStatus putMbfSingle(std::span<std::uint8_t> record, std::size_t position, double value) {
  return encodeMbfSingle(value, field(record, position, kMbfSingleBytes).first<kMbfSingleBytes>());
}

std::string getText(std::span<const std::uint8_t> record, std::size_t position,
                    std::size_t length) {
  const auto bytes = field(record, position, length);
  return std::string(bytes.begin(), bytes.end());
}

void putText(std::span<std::uint8_t> record, std::size_t position, std::size_t length,
             std::string_view text) {
  const auto bytes = field(record, position, length);
  const std::size_t used = std::min(length, text.size());
  std::copy_n(text.begin(), used, bytes.begin());
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end(), kBlank);
}

void putTextRight(std::span<std::uint8_t> record, std::size_t position, std::size_t length,
                  std::string_view text) {
  const auto bytes = field(record, position, length);
  const std::size_t used = std::min(length, text.size());
  const std::size_t padding = length - used;
  std::fill_n(bytes.begin(), padding, kBlank);
  std::copy_n(text.begin(), used, bytes.begin() + static_cast<std::ptrdiff_t>(padding));
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  // Empty or all-blank text gives an empty view. The result points into the caller's characters
  // and must not outlive them.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::optional<std::int16_t> scaleToInt16(double value, int scale) {
  const double rounded = std::round(value * scale);  // halves away from zero
  // Written as a negated range test because comparisons with NaN are false. Rounding comes first,
  // so 4095.9 x 8 = 32767.2 still fits, while 4096 x 8 = 32768 does not.
  if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
        rounded <= std::numeric_limits<std::int16_t>::max())) {
    return std::nullopt;  // out of range, or not a number
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace qk
