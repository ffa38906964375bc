// Data the benchmarks share: a full daily price history with a rising price in every slot, the
// lines of a text, and the reading of a text file line by line through the file layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "platform/file_system.h"

namespace qk {

// A daily ring of 319 slots whose latest slot is dated `mostRecent`; slot by slot the close
// rises by 1/8 from 20, the high half a point above it, the low a quarter below, volume 1234.
inline PriceHistory pricedDailyHistory(YearDay mostRecent) {
  HistoryWindow window;
  fillWindowDates(window, mostRecent);
  PriceHistory history = historyFromWindow(window, kMaxHistorySlots);
  float price = 20.0F;
  for (HistorySlot& slot : history.slots) {
    price += 0.125F;
    slot.volume = 1234;
    slot.high = price + 0.5F;
    slot.low = price - 0.25F;
    slot.close = price;
  }
  return history;
}

// The lines of a text whose every line ends in CR LF, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start - 1));
    start = end + 1;
  }
  return lines;
}

// Each line of text file `name` given to `each`. False when the file cannot be opened or closed.
template <typename EachLine>
bool readAllLines(FileSystem& files, std::string_view name, EachLine each) {
  FileHandle handle = kNoFile;
  if (!files.openText(name, handle).ok()) return false;
  std::string line;
  while (!files.endOfFile(handle)) {
    if (!files.readLine(handle, line).ok()) break;
    each(line);
  }
  return files.close(handle).ok();
}

}  // namespace qk
