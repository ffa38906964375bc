// What every fuzz target uses: a failed check stops at once, as a crash the fuzzer keeps.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qk::fuzz {

inline void require(bool condition) {
  if (!condition) __builtin_trap();
}

// A small generator that turns a few input bytes into split points and sizes.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : state_(seed | 1u) {}
  // A number in [0, bound); 0 when bound is 0.
  std::size_t below(std::size_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return bound == 0 ? 0 : state_ % bound;
  }

 private:
  std::uint32_t state_;
};

}  // namespace qk::fuzz
