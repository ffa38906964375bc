#include "common/screen/screen_colours.h"

#include <array>

namespace qk {

namespace {
// background, text, blockBackground, blockText, highlight, error; colour switch.
constexpr std::array<TextScheme, 10> kSchemes{{
    {{0, 7, 7, 0, 15, 31}, false},  // 0 white on black
    {{7, 0, 0, 7, 0, 16}, false},   // 1 black on white
    {{1, 7, 2, 0, 14, 28}, true},   // 2 white on blue
    {{7, 1, 2, 0, 14, 20}, true},   // 3 blue on white
    {{4, 7, 2, 0, 14, 17}, true},   // 4 white on red
    {{7, 4, 2, 0, 14, 17}, true},   // 5 red on white
    {{3, 0, 5, 15, 14, 20}, true},  // 6 black on pale blue
    {{0, 3, 5, 15, 14, 28}, true},  // 7 pale blue on black
    {{2, 0, 1, 15, 14, 20}, true},  // 8 black on green
    {{0, 2, 1, 15, 14, 28}, true},  // 9 green on black
}};
}  // namespace

const TextScheme& textSchemeFor(char digit) {
  const int index = digit - '0';
  return (index >= 0 && index <= 9) ? kSchemes[static_cast<std::size_t>(index)] : kSchemes[0];
}

}  // namespace qk
