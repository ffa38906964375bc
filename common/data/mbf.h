// Microsoft Binary Format numbers, the real numbers of the data files.
//
// Single (4 bytes): bytes 1-3 the mantissa, least significant byte first, the sign in the top
// bit of byte 3 and an implied leading 1; byte 4 the exponent, so that the value is
// 1.mantissa x 2^(exponent - 129). An exponent byte of 0 is the value 0 whatever the other
// bytes hold. 1000 is 00 00 7A 8A.
//
// Double (8 bytes): bytes 1-7 the mantissa, least significant first, the sign in the top bit of
// byte 7 and an implied leading 1; byte 8 the exponent with the same bias of 129.
//
// Range. Every single lies between 2^-128 and (2 - 2^-23) x 2^126 in magnitude, or is 0. That
// is inside the range of an IEEE double, which therefore holds every single exactly. An IEEE
// float reaches up to 2^127, so it holds the top of the range too, but below 2^-126 it has only
// its subnormals: the singles with exponent bytes 1 and 2 (magnitudes under 2^-126) have up to
// two more significant bits than a float keeps there. Such values never occur in the suite's
// data; decodeMbfSingleToFloat rounds them to the nearest float.
//
// Encoding rounds to the nearest value of the format, an exact half to the even mantissa (the
// rounding a C++ conversion from double to float makes), so that encoding a double gives the
// same bytes as encoding the float that the double converts to.
//  - A magnitude that rounds to less than 2^-128 becomes 0 (four or eight zero bytes), as a
//    BASIC underflow did, and counts as success. Zero, negative zero included, is all zero bytes.
//  - A magnitude beyond the largest value (after rounding), and an infinity, give kOverflow and
//    the largest value with the sign of the input: BASIC's overflow, code 6. The caller decides
//    whether to report it; the bytes are never a silent stand-in.
//  - NaN gives kNotANumber and zero bytes.
#pragma once

#include <cstdint>
#include <span>

namespace qk {

enum class MbfStatus { kOk, kOverflow, kNotANumber };

inline constexpr std::size_t kMbfSingleBytes = 4;
inline constexpr std::size_t kMbfDoubleBytes = 8;

// Exact for every bit pattern; never fails.
double decodeMbfSingle(std::span<const std::uint8_t, kMbfSingleBytes> bytes);
// Exact for every pattern with an exponent byte of 3 or more (all the suite's data); the
// tiniest ones (exponent byte 1 or 2) are rounded to the nearest float.
float decodeMbfSingleToFloat(std::span<const std::uint8_t, kMbfSingleBytes> bytes);
// Rounds the 56-bit mantissa to the 53 bits of a double (nearest, ties to even); never fails.
double decodeMbfDouble(std::span<const std::uint8_t, kMbfDoubleBytes> bytes);

// Writes `value` into `out` by the rules above. A float argument converts to double exactly, so
// this also encodes floats: every float from 2^-128 up to below 2^127 is held exactly.
MbfStatus encodeMbfSingle(double value, std::span<std::uint8_t, kMbfSingleBytes> out);
// Exact for every double from 2^-128 up to below 2^127 (the mantissa has room for all 53 bits).
MbfStatus encodeMbfDouble(double value, std::span<std::uint8_t, kMbfDoubleBytes> out);

}  // namespace qk
