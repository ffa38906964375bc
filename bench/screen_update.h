// What a terminal receives when the screen changes from one program state to the next: the
// console brings a pseudo-terminal of 80x25 (TERM=xterm-256color) from screen `from` to screen
// `to`; the time of that and the bytes sent are reported.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/text_screen.h"

namespace qk {

void measureScreenUpdate(benchmark::State& state, const std::vector<TextScreen>& screens, int from, int to);

}  // namespace qk
