#include "common/data/mbf.h"

#include <bit>

namespace qk {

namespace {

// IEEE double: 1 sign bit, 11 exponent bits (bias 1023), 52 fraction bits. An MBF exponent
// byte e stands for 2^(e - 129), the IEEE biased exponent E for 2^(E - 1023): e = E - 894.
constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentMask = 0x7FF;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr int kDoubleToMbfBias = 1023 - 129;

// A single as one little-endian word: exponent in the top byte, sign in bit 23, fraction in
// bits 0-22.
constexpr int kSingleFractionBits = 23;
constexpr std::uint32_t kSingleSignBit = std::uint32_t{1} << 23;
constexpr std::uint32_t kSingleFractionMask = kSingleSignBit - 1;
constexpr std::uint32_t kLargestSingle = 0xFF7FFFFF;

// An MBF double as its mantissa word (bytes 1-7: sign in bit 55, fraction in bits 0-54) and
// its exponent byte.
constexpr int kMbfDoubleFractionBits = 55;
constexpr std::uint64_t kMbfDoubleSignBit = std::uint64_t{1} << 55;
constexpr std::uint64_t kMbfDoubleFractionMask = kMbfDoubleSignBit - 1;

struct DoubleParts {
  bool negative = false;
  int biasedExponent = 0;      // IEEE E
  std::uint64_t fraction = 0;  // 52 bits
};

DoubleParts splitDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return {(bits >> 63) != 0, static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentMask),
          bits & kDoubleFractionMask};
}

double joinDouble(bool negative, int biasedExponent, std::uint64_t fraction) {
  const std::uint64_t bits = (std::uint64_t{negative} << 63) |
                             (static_cast<std::uint64_t>(biasedExponent) << kDoubleFractionBits) |
                             (fraction & kDoubleFractionMask);
  return std::bit_cast<double>(bits);
}

// Drops `bits` low bits of `significand`, rounding to nearest with ties to even: adding just
// under half, plus one more when the kept part is odd, carries exactly when the dropped part is
// above half, or is half and the kept part odd.
std::uint64_t roundDropping(std::uint64_t significand, int bits) {
  const std::uint64_t odd = (significand >> bits) & 1;
  return (significand + (std::uint64_t{1} << (bits - 1)) - 1 + odd) >> bits;
}

std::uint32_t singleWord(std::span<const std::uint8_t, kMbfSingleBytes> bytes) {
  return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
         (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

void putSingleWord(std::uint32_t word, std::span<std::uint8_t, kMbfSingleBytes> out) {
  for (std::size_t i = 0; i < kMbfSingleBytes; ++i)
    out[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

}  // namespace

double decodeMbfSingle(std::span<const std::uint8_t, kMbfSingleBytes> bytes) {
  const std::uint32_t word = singleWord(bytes);
  const int exponentByte = static_cast<int>(word >> 24);
  if (exponentByte == 0) return 0.0;
  return joinDouble(
      (word & kSingleSignBit) != 0, exponentByte + kDoubleToMbfBias,
      std::uint64_t{word & kSingleFractionMask} << (kDoubleFractionBits - kSingleFractionBits));
}

float decodeMbfSingleToFloat(std::span<const std::uint8_t, kMbfSingleBytes> bytes) {
  const std::uint32_t word = singleWord(bytes);
  const std::uint32_t exponentByte = word >> 24;
  if (exponentByte == 0) return 0.0F;
  // IEEE float exponent bias 127 against MBF's 129: a float's biased exponent is e - 2, a
  // normal float for e >= 3.
  if (exponentByte < 3) return static_cast<float>(decodeMbfSingle(bytes));
  const std::uint32_t bits = ((word & kSingleSignBit) << 8) |
                             ((exponentByte - 2) << kSingleFractionBits) |
                             (word & kSingleFractionMask);
  return std::bit_cast<float>(bits);
}

double decodeMbfDouble(std::span<const std::uint8_t, kMbfDoubleBytes> bytes) {
  const int exponentByte = bytes[7];
  if (exponentByte == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (std::size_t i = 0; i < 7; ++i) mantissa |= std::uint64_t{bytes[i]} << (8 * i);
  const std::uint64_t significand = roundDropping(
      (std::uint64_t{1} << kMbfDoubleFractionBits) | (mantissa & kMbfDoubleFractionMask),
      kMbfDoubleFractionBits - kDoubleFractionBits);
  // A significand rounded up to 2^53 moves to the next exponent with a fraction of 0; the top
  // of the range, 2^127, is still a double.
  const int carry = static_cast<int>(significand >> (kDoubleFractionBits + 1));
  return joinDouble((mantissa & kMbfDoubleSignBit) != 0, exponentByte + kDoubleToMbfBias + carry,
                    significand);
}

MbfStatus encodeMbfSingle(double value, std::span<std::uint8_t, kMbfSingleBytes> out) {
  const DoubleParts parts = splitDouble(value);
  MbfStatus status = MbfStatus::kOk;
  std::uint32_t word = 0;  // zero, and what lies below 2^-128
  if (parts.biasedExponent == kDoubleExponentMask) {
    status = parts.fraction != 0 ? MbfStatus::kNotANumber : MbfStatus::kOverflow;
  } else if (parts.biasedExponent != 0) {  // IEEE subnormals are far below 2^-128
    const std::uint64_t significand =
        roundDropping((std::uint64_t{1} << kDoubleFractionBits) | parts.fraction,
                      kDoubleFractionBits - kSingleFractionBits);
    // A significand rounded up to 2^24 moves to the next exponent with a fraction of 0.
    const int exponentByte = parts.biasedExponent - kDoubleToMbfBias +
                             static_cast<int>(significand >> (kSingleFractionBits + 1));
    if (exponentByte > 255) {
      status = MbfStatus::kOverflow;
    } else if (exponentByte >= 1) {
      word = (static_cast<std::uint32_t>(exponentByte) << 24) |
             (static_cast<std::uint32_t>(significand) & kSingleFractionMask);
    }
  }
  if (status == MbfStatus::kOverflow) word = kLargestSingle;
  if (word != 0 && parts.negative) word |= kSingleSignBit;
  putSingleWord(word, out);
  return status;
}

MbfStatus encodeMbfDouble(double value, std::span<std::uint8_t, kMbfDoubleBytes> out) {
  const DoubleParts parts = splitDouble(value);
  MbfStatus status = MbfStatus::kOk;
  std::uint64_t mantissa = 0;  // bytes 1-7
  int exponentByte = 0;        // byte 8; zero, and what lies below 2^-128
  if (parts.biasedExponent == kDoubleExponentMask) {
    status = parts.fraction != 0 ? MbfStatus::kNotANumber : MbfStatus::kOverflow;
  } else if (parts.biasedExponent != 0) {
    // 52 fraction bits fit the 55 of the format: no rounding.
    exponentByte = parts.biasedExponent - kDoubleToMbfBias;
    if (exponentByte > 255) {
      status = MbfStatus::kOverflow;
    } else if (exponentByte >= 1) {
      mantissa = parts.fraction << (kMbfDoubleFractionBits - kDoubleFractionBits);
    } else {
      exponentByte = 0;
    }
  }
  if (status == MbfStatus::kOverflow) {
    exponentByte = 255;
    mantissa = kMbfDoubleFractionMask;
  } else if (status == MbfStatus::kNotANumber) {
    exponentByte = 0;
  }
  if (exponentByte != 0 && parts.negative) mantissa |= kMbfDoubleSignBit;
  for (std::size_t i = 0; i < 7; ++i) out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  out[7] = static_cast<std::uint8_t>(exponentByte);
  return status;
}

}  // namespace qk
