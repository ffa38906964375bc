// Row 25 of the chart: the key prompt, the chart print's questions and caption, "Printer fault".
// Each text replaces the row's 39 columns (the 40th is never printed) and the picture is shown
// at once, so the user sees it before the key wait that follows.
#pragma once

#include <string_view>

#include "common/screen/program.h"
#include "platform/graphics_screen.h"

namespace qk::entry {

inline constexpr int kChartMessageRow = 25;
inline constexpr int kChartMessageColumns = 39;

// Prints `text` on row 25 padded with blanks (or cut) to 39 characters and shows `screen`.
void showOnChartRow(Program& p, GraphicsScreen& screen, std::string_view text);

}  // namespace qk::entry
