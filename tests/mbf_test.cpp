#include "common/data/mbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

namespace qk {
namespace {

using Single = std::array<std::uint8_t, 4>;
using Double = std::array<std::uint8_t, 8>;

Single encodeSingle(double value, MbfStatus* status = nullptr) {
  Single bytes{0xAA, 0xAA, 0xAA, 0xAA};  // never left as it was
  const MbfStatus result = encodeMbfSingle(value, bytes);
  if (status != nullptr) *status = result;
  return bytes;
}

Double encodeDouble(double value, MbfStatus* status = nullptr) {
  Double bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  const MbfStatus result = encodeMbfDouble(value, bytes);
  if (status != nullptr) *status = result;
  return bytes;
}

struct KnownSingle {
  double value;
  Single bytes;
};

// Values that are exact in the format, with their bytes worked out by hand.
const KnownSingle kKnownSingles[] = {
    {1000.0, {0x00, 0x00, 0x7A, 0x8A}},
    {-1000.0, {0x00, 0x00, 0xFA, 0x8A}},
    {0.0, {0x00, 0x00, 0x00, 0x00}},
    {1.0, {0x00, 0x00, 0x00, 0x81}},
    {-1.0, {0x00, 0x00, 0x80, 0x81}},  // the holiday close
    {0.5, {0x00, 0x00, 0x00, 0x80}},
    {1.5, {0x00, 0x00, 0x40, 0x81}},
    {10.0, {0x00, 0x00, 0x20, 0x84}},
    {-0.03125, {0x00, 0x00, 0x80, 0x7C}},
    {32.03125, {0x00, 0x20, 0x00, 0x86}},
    {60001.0, {0x00, 0x61, 0x6A, 0x90}},   // January 1, 1980
    {69045.0, {0x80, 0xDA, 0x06, 0x91}},   // February 14, 1989
    {179366.0, {0x80, 0x29, 0x2F, 0x92}},  // the last day number
    {std::ldexp(1.0, -128), {0x00, 0x00, 0x00, 0x01}},
    {std::ldexp(1.0, -127), {0x00, 0x00, 0x00, 0x02}},
    {std::ldexp(2.0 - std::ldexp(1.0, -23), 126), {0xFF, 0xFF, 0x7F, 0xFF}},
    {-std::ldexp(2.0 - std::ldexp(1.0, -23), 126), {0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(MbfSingle, KnownValuesEncodeAndDecodeBothWays) {
  for (const KnownSingle& known : kKnownSingles) {
    SCOPED_TRACE(known.value);
    MbfStatus status = MbfStatus::kNotANumber;
    EXPECT_EQ(encodeSingle(known.value, &status), known.bytes);
    EXPECT_EQ(status, MbfStatus::kOk);
    EXPECT_EQ(decodeMbfSingle(known.bytes), known.value);
    EXPECT_EQ(decodeMbfSingleToFloat(known.bytes), static_cast<float>(known.value));
  }
}

struct Rounded {
  double value;
  Single bytes;
};

TEST(MbfSingle, RoundsToNearestWithTiesToEven) {
  const double unit = std::ldexp(1.0, -23);  // one step of the mantissa at 1
  const Rounded cases[] = {
      {0.1, {0xCD, 0xCC, 0x4C, 0x7D}},                      // truncation would give CC
      {999.9, {0x9A, 0xF9, 0x79, 0x8A}},
      {1.0 + unit / 2, {0x00, 0x00, 0x00, 0x81}},           // half: to the even 0
      {1.0 + 3 * unit / 2, {0x02, 0x00, 0x00, 0x81}},       // half: to the even 2
      {1.0 + unit / 2 + unit / 1024, {0x01, 0x00, 0x00, 0x81}},
      {1.0 + unit / 2 - unit / 1024, {0x00, 0x00, 0x00, 0x81}},
      {-(1.0 + 3 * unit / 2), {0x02, 0x00, 0x80, 0x81}},
      {2.0 - unit / 2, {0x00, 0x00, 0x00, 0x82}},           // carries into the exponent
  };
  for (const Rounded& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(encodeSingle(c.value), c.bytes);
    // The same bytes as the float the double converts to.
    EXPECT_EQ(encodeSingle(static_cast<float>(c.value)), c.bytes);
  }
}

TEST(MbfSingle, ValuesOutsideTheRange) {
  struct Case {
    double value;
    MbfStatus status;
    Single bytes;
  };
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -23), 126);
  const Single maxPositive{0xFF, 0xFF, 0x7F, 0xFF};
  const Single maxNegative{0xFF, 0xFF, 0xFF, 0xFF};
  const Single zero{0, 0, 0, 0};
  const Case cases[] = {
      {std::ldexp(1.0, 127), MbfStatus::kOverflow, maxPositive},
      {-std::ldexp(1.0, 127), MbfStatus::kOverflow, maxNegative},
      {largest + std::ldexp(1.0, 102), MbfStatus::kOverflow, maxPositive},  // rounds up past it
      {largest + std::ldexp(1.0, 101), MbfStatus::kOk, maxPositive},        // rounds down to it
      {std::numeric_limits<float>::max(), MbfStatus::kOverflow, maxPositive},
      {std::numeric_limits<double>::max(), MbfStatus::kOverflow, maxPositive},
      {std::numeric_limits<double>::infinity(), MbfStatus::kOverflow, maxPositive},
      {-std::numeric_limits<double>::infinity(), MbfStatus::kOverflow, maxNegative},
      {std::numeric_limits<double>::quiet_NaN(), MbfStatus::kNotANumber, zero},
      {-0.0, MbfStatus::kOk, zero},
      {std::ldexp(1.0, -129), MbfStatus::kOk, zero},  // below the smallest after rounding: 0
      {std::ldexp(2.0 - std::ldexp(1.0, -30), -129), MbfStatus::kOk, {0, 0, 0, 0x01}},
      {std::ldexp(1.0, -140), MbfStatus::kOk, zero},
      {std::numeric_limits<float>::denorm_min(), MbfStatus::kOk, zero},
      {std::numeric_limits<double>::denorm_min(), MbfStatus::kOk, zero},
      {-std::numeric_limits<double>::min(), MbfStatus::kOk, zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    MbfStatus status = MbfStatus::kOk;
    EXPECT_EQ(encodeSingle(c.value, &status), c.bytes);
    EXPECT_EQ(status, c.status);
  }
}

TEST(MbfSingle, ExponentZeroIsZeroWhateverTheMantissa) {
  for (const Single bytes : {Single{0xFF, 0xFF, 0xFF, 0x00}, Single{0x00, 0x00, 0x80, 0x00},
                             Single{0x12, 0x34, 0x56, 0x00}}) {
    EXPECT_EQ(decodeMbfSingle(bytes), 0.0);
    EXPECT_FALSE(std::signbit(decodeMbfSingle(bytes)));
    EXPECT_EQ(decodeMbfSingleToFloat(bytes), 0.0F);
  }
}

TEST(MbfSingle, TheTiniestValuesAreExactAsDoublesAndRoundedAsFloats) {
  // 2^-128 x (1 + 2^-23): a float below 2^-126 keeps steps of 2^-149 only.
  const Single bytes{0x01, 0x00, 0x00, 0x01};
  EXPECT_EQ(decodeMbfSingle(bytes), std::ldexp(1.0 + std::ldexp(1.0, -23), -128));
  EXPECT_EQ(decodeMbfSingleToFloat(bytes), std::ldexp(1.0F, -128));
  // 2^-127 x (1 + 3 x 2^-23) lies halfway between two floats: to the even one.
  const Single half{0x03, 0x00, 0x00, 0x02};
  EXPECT_EQ(decodeMbfSingleToFloat(half), std::ldexp(1.0F + std::ldexp(1.0F, -21), -127));
}

TEST(MbfSingle, DoublesRoundTripThroughTheNearestSingle) {
  const double values[] = {1.0 / 3, std::numbers::pi, -12345.678, 0.01,
                           327.67,  -99.99,           1e-30,      6.5e37};
  for (const double value : values) {
    SCOPED_TRACE(value);
    const Single bytes = encodeSingle(value);
    const float nearest = static_cast<float>(value);
    EXPECT_EQ(decodeMbfSingleToFloat(bytes), nearest);
    EXPECT_EQ(encodeSingle(decodeMbfSingle(bytes)), bytes);
  }
}

// The mantissas (23 bits) checked with every exponent byte and sign: all of them in an
// optimised build, so that all 2^32 patterns are checked; in an unoptimised build (the
// sanitizer run, many times slower) the lowest and highest 16384 and every 1021st between,
// which keeps every exponent, both rounding ends and the carries.
std::vector<std::uint32_t> mantissasToCheck() {
  constexpr std::uint32_t kMantissas = std::uint32_t{1} << 23;
#if defined(__OPTIMIZE__)
  constexpr bool kEveryOne = true;
#else
  constexpr bool kEveryOne = false;
#endif
  std::vector<std::uint32_t> mantissas;
  for (std::uint32_t m = 0; m < kMantissas; ++m) {
    if (kEveryOne || m < 16384 || m >= kMantissas - 16384 || m % 1021 == 0) mantissas.push_back(m);
  }
  return mantissas;
}

// Every pattern: decoding is exact as a double and never faults, the float decode is the
// double rounded to float, and the value encodes back to the same pattern (the patterns with
// exponent byte 0 all to the four zero bytes). A float converts to the same double, so this
// also covers every pattern whose value a float holds exactly.
TEST(MbfSingle, ExhaustiveEveryPatternDecodesAndExactValuesReencode) {
  const std::vector<std::uint32_t> mantissas = mantissasToCheck();
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> failures{0};
  std::atomic<std::uint32_t> firstFailure{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> heldByFloat{0};

  // Thread `first` takes the exponent bytes first, first + threads, ...
  const auto check = [&](unsigned first) {
    std::uint64_t bad = 0;
    std::uint64_t count = 0;
    std::uint64_t exact = 0;
    std::uint32_t firstBad = 0;
    for (std::uint32_t exponentByte = first; exponentByte < 256; exponentByte += threads) {
      for (const std::uint32_t sign : {0U, 1U}) {
        for (const std::uint32_t mantissa : mantissas) {
          const std::uint32_t word = (exponentByte << 24) | (sign << 23) | mantissa;
          const Single bytes{
              static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
              static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
          const double value = decodeMbfSingle(bytes);
          const float asFloat = decodeMbfSingleToFloat(bytes);
          const bool zero = exponentByte == 0;
          Single again{};
          const MbfStatus status = encodeMbfSingle(value, again);
          const bool ok = std::isfinite(value) && asFloat == static_cast<float>(value) &&
                          (value == 0.0) == zero && status == MbfStatus::kOk &&
                          again == (zero ? Single{0, 0, 0, 0} : bytes);
          exact += static_cast<double>(asFloat) == value ? 1 : 0;
          ++count;
          if (!ok && bad++ == 0) firstBad = word;
        }
      }
    }
    failures += bad;
    checked += count;
    heldByFloat += exact;
    if (bad != 0) firstFailure = firstBad;
  };

  std::vector<std::thread> workers;
  for (unsigned i = 0; i < std::min(threads, 256U); ++i) workers.emplace_back(check, i);
  for (std::thread& worker : workers) worker.join();

  EXPECT_EQ(checked.load(), 512 * mantissas.size());
  EXPECT_EQ(failures.load(), 0U) << "a failing pattern: 0x" << std::hex << firstFailure.load();
  if (mantissas.size() == (std::size_t{1} << 23)) {
    // Held by a float: all but the exponent bytes 1 and 2 whose lowest bits a float cannot
    // keep, 3/4 of the patterns with exponent 1 and 1/2 of those with exponent 2.
    const std::uint64_t all = std::uint64_t{1} << 32;
    EXPECT_EQ(heldByFloat.load(), all - 3 * (std::uint64_t{1} << 22) - (std::uint64_t{1} << 23));
  }
}

struct KnownDouble {
  double value;
  Double bytes;
};

TEST(MbfDouble, KnownValuesEncodeAndDecodeBothWays) {
  const KnownDouble cases[] = {
      {1000.0, {0, 0, 0, 0, 0, 0, 0x7A, 0x8A}},
      {-1000.0, {0, 0, 0, 0, 0, 0, 0xFA, 0x8A}},
      {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
      // The double nearest 0.1 (1.999999999999A hex x 2^-4) with three more mantissa bits.
      {0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},
      {std::ldexp(1.0, -128), {0, 0, 0, 0, 0, 0, 0, 0x01}},
  };
  for (const KnownDouble& known : cases) {
    SCOPED_TRACE(known.value);
    MbfStatus status = MbfStatus::kNotANumber;
    EXPECT_EQ(encodeDouble(known.value, &status), known.bytes);
    EXPECT_EQ(status, MbfStatus::kOk);
    EXPECT_EQ(decodeMbfDouble(known.bytes), known.value);
  }
}

TEST(MbfDouble, EveryDoubleInRangeRoundTripsExactly) {
  const double values[] = {
      1.0 / 3,
      std::numbers::pi,
      -12345.678901234567,
      std::nextafter(1.0, 2.0),
      std::ldexp(2.0 - std::ldexp(1.0, -52), 126),  // the largest double below 2^127
      -std::ldexp(1.0, -128),
      std::ldexp(1.5, -100),
  };
  for (const double value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(decodeMbfDouble(encodeDouble(value)), value);
  }
}

TEST(MbfDouble, DecodingRoundsTheThreeExtraBitsToNearestEven) {
  struct Case {
    Double bytes;
    double value;
  };
  const double step = std::ldexp(1.0, -52);
  const Case cases[] = {
      {{0x04, 0, 0, 0, 0, 0, 0, 0x81}, 1.0},                 // half a step: to the even 0
      {{0x0C, 0, 0, 0, 0, 0, 0, 0x81}, 1.0 + 2 * step},      // one and a half: to the even 2
      {{0x05, 0, 0, 0, 0, 0, 0, 0x81}, 1.0 + step},          // above half
      {{0x03, 0, 0, 0, 0, 0, 0x80, 0x81}, -1.0},             // below half, negative
      // The largest MBF double rounds up to 2^127, which a double still holds.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}, std::ldexp(1.0, 127)},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 0.0},  // exponent 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(decodeMbfDouble(c.bytes), c.value);
  }
}

TEST(MbfDouble, ValuesOutsideTheRange) {
  const Double maxPositive{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF};
  const Double maxNegative{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const Double zero{};
  struct Case {
    double value;
    MbfStatus status;
    Double bytes;
  };
  const Case cases[] = {
      {std::ldexp(1.0, 127), MbfStatus::kOverflow, maxPositive},
      {-std::numeric_limits<double>::infinity(), MbfStatus::kOverflow, maxNegative},
      {std::numeric_limits<double>::quiet_NaN(), MbfStatus::kNotANumber, zero},
      {std::ldexp(1.0, -129), MbfStatus::kOk, zero},
      {-0.0, MbfStatus::kOk, zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    MbfStatus status = MbfStatus::kOk;
    EXPECT_EQ(encodeDouble(c.value, &status), c.bytes);
    EXPECT_EQ(status, c.status);
  }
}

}  // namespace
}  // namespace qk
