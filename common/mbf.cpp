#include "common/mbf.h"

#include <algorithm>
#include <bit>

namespace qk {

namespace {

// IEEE double: 1 sign bit, 11 exponent bits (bias 1023), 52 fraction bits. An MBF exponent
// byte e stands for 2^(e - 129), the IEEE biased exponent E for 2^(E - 1023): e = E - 894.
constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentMask = 0x7FF;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr int kDoubleToMbfBias = 1023 - 129;

// A single keeps 23 fraction bits, a double 55.
constexpr int kSingleFractionBits = 23;
constexpr int kMbfDoubleFractionBits = 55;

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

// Drops `bits` low bits of `significand`, rounding to nearest with ties to even.
std::uint64_t roundDropping(std::uint64_t significand, int bits) {
  const std::uint64_t kept = significand >> bits;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (bits - 1);
  return (rest > half || (rest == half && (kept & 1) != 0)) ? kept + 1 : kept;
}

// Writes a mantissa (fraction bits only) and exponent byte in MBF layout: the fraction least
// significant byte first over all but the last byte, the sign in the top bit of the byte before
// the exponent.
template <std::size_t N>
void putMbf(bool negative, int exponentByte, std::uint64_t fraction, std::span<std::uint8_t, N> out) {
  for (std::size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (negative) out[N - 2] = static_cast<std::uint8_t>(out[N - 2] | 0x80);
  out[N - 1] = static_cast<std::uint8_t>(exponentByte);
}

template <std::size_t N>
void putZero(std::span<std::uint8_t, N> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
}

// Reads the fraction bits (without the sign) of an MBF value of N bytes.
template <std::size_t N>
std::uint64_t getFraction(std::span<const std::uint8_t, N> bytes) {
  std::uint64_t fraction = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) fraction |= std::uint64_t{bytes[i]} << (8 * i);
  const int fractionBits = static_cast<int>(8 * (N - 1) - 1);
  return fraction & ((std::uint64_t{1} << fractionBits) - 1);
}

template <std::size_t N>
bool getSign(std::span<const std::uint8_t, N> bytes) {
  return (bytes[N - 2] & 0x80) != 0;
}

// Encodes a double into an MBF format with `fractionBits` fraction bits.
template <std::size_t N>
MbfStatus encodeMbf(double value, int fractionBits, std::span<std::uint8_t, N> out) {
  const DoubleParts parts = splitDouble(value);
  if (parts.biasedExponent == kDoubleExponentMask) {
    if (parts.fraction != 0) {
      putZero(out);
      return MbfStatus::kNotANumber;
    }
    putMbf(parts.negative, 255, ~std::uint64_t{0} >> (64 - fractionBits), out);
    return MbfStatus::kOverflow;
  }
  if (parts.biasedExponent == 0) {  // zero or an IEEE subnormal, far below 2^-128
    putZero(out);
    return MbfStatus::kOk;
  }
  std::uint64_t significand = (std::uint64_t{1} << kDoubleFractionBits) | parts.fraction;
  int exponentByte = parts.biasedExponent - kDoubleToMbfBias;
  if (fractionBits < kDoubleFractionBits) {
    significand = roundDropping(significand, kDoubleFractionBits - fractionBits);
    if (significand >> (fractionBits + 1) != 0) {  // rounded up to the next power of two
      significand >>= 1;
      ++exponentByte;
    }
  } else {
    significand <<= (fractionBits - kDoubleFractionBits);
  }
  if (exponentByte > 255) {
    putMbf(parts.negative, 255, ~std::uint64_t{0} >> (64 - fractionBits), out);
    return MbfStatus::kOverflow;
  }
  if (exponentByte < 1) {
    putZero(out);
    return MbfStatus::kOk;
  }
  putMbf(parts.negative, exponentByte, significand & ~(std::uint64_t{1} << fractionBits), out);
  return MbfStatus::kOk;
}

}  // namespace

double decodeMbfSingle(std::span<const std::uint8_t, kMbfSingleBytes> bytes) {
  const int exponentByte = bytes[3];
  if (exponentByte == 0) return 0.0;
  return joinDouble(getSign(bytes), exponentByte + kDoubleToMbfBias,
                    getFraction(bytes) << (kDoubleFractionBits - kSingleFractionBits));
}

float decodeMbfSingleToFloat(std::span<const std::uint8_t, kMbfSingleBytes> bytes) {
  const int exponentByte = bytes[3];
  if (exponentByte == 0) return 0.0F;
  // IEEE float exponent bias 127 against MBF's 129: a float's biased exponent is e - 2, a
  // normal float for e >= 3.
  if (exponentByte < 3) return static_cast<float>(decodeMbfSingle(bytes));
  const std::uint32_t bits = (std::uint32_t{getSign(bytes)} << 31) |
                             (static_cast<std::uint32_t>(exponentByte - 2) << kSingleFractionBits) |
                             static_cast<std::uint32_t>(getFraction(bytes));
  return std::bit_cast<float>(bits);
}

double decodeMbfDouble(std::span<const std::uint8_t, kMbfDoubleBytes> bytes) {
  const int exponentByte = bytes[7];
  if (exponentByte == 0) return 0.0;
  const std::uint64_t significand =
      roundDropping((std::uint64_t{1} << kMbfDoubleFractionBits) | getFraction(bytes),
                    kMbfDoubleFractionBits - kDoubleFractionBits);
  // A carry out of the mantissa moves to the next exponent; the top (2^127) is still a double.
  const int carry = (significand >> (kDoubleFractionBits + 1)) != 0 ? 1 : 0;
  return joinDouble(getSign(bytes), exponentByte + kDoubleToMbfBias + carry,
                    carry != 0 ? 0 : significand);
}

MbfStatus encodeMbfSingle(double value, std::span<std::uint8_t, kMbfSingleBytes> out) {
  return encodeMbf(value, kSingleFractionBits, out);
}

MbfStatus encodeMbfDouble(double value, std::span<std::uint8_t, kMbfDoubleBytes> out) {
  return encodeMbf(value, kMbfDoubleFractionBits, out);
}

}  // namespace qk
