#include "entry/chart_message_row.h"

#include <string>

namespace qk::entry {

void showOnChartRow(Program& p, GraphicsScreen& screen, std::string_view text) {
  std::string row(text.substr(0, kChartMessageColumns));
  row.resize(kChartMessageColumns, ' ');
  screen.print(kChartMessageRow, 1, row);
  // Shown only in graphics mode, where the chart is; outside it there is nothing to show.
  (void)p.platform.graphics.show(screen);
}

}  // namespace qk::entry
