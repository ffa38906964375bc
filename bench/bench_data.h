// Data the benchmarks share: a full daily price history with a rising price in every slot, the
// lines of a text, and the reading of a text file line by line through the file layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/history_format.h"
#include "common/data/index_format.h"
#include "common/data/settings_record.h"
#include "platform/file_system.h"

namespace qk {

// The settings record handed over with `letter`: no data path, text scheme 2, index stamp 77.
inline std::string benchSettingsBytes(char letter) {
  SettingsRecord settings;
  for (int i = 1; i <= 4; ++i) settings.set(i, "QKC2"[i - 1]);
  settings.setHandOverLetter(letter);
  settings.storeDataPath("");
  settings.setTextScheme('2');
  settings.setIndexStamp(77);
  const auto& bytes = settings.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// The symbol of bench security `i`: S1 .. S111.
inline std::string benchSymbol(int i) { return "S" + std::to_string(i); }

// An index (stamp 77) of `count` daily securities "STOCK 1" .. with the symbols S1 .. and
// 319-slot histories; the other records blank.
inline std::string benchIndexBytes(int count) {
  const auto text = [](const auto& bytes) { return std::string(bytes.begin(), bytes.end()); };
  IndexHeader header;
  header.entryCount = static_cast<std::int16_t>(count);
  header.topEntry = 1;
  header.selectedEntry = 1;
  header.indexStamp = 77;
  std::string index = text(savedIndexHeader(header));
  for (int i = 1; i <= kIndexCapacity; ++i) {
    IndexRecordBytes bytes = blankIndexRecord();
    if (i <= count) {
      IndexRecord record;
      record.securityName = "STOCK " + std::to_string(i);
      record.symbol = benchSymbol(i);
      record.exchange = "NYSE";
      record.historySize = -kMaxHistorySlots;
      (void)encodeIndexRecord(record, bytes);
    }
    index += text(bytes);
  }
  return index;
}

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
