/*
 * Builds the text of a list line from cells whose widths fill the gaps between the columns of
 * cellColumn. Reprinting one cell therefore covers its old text exactly and leaves its neighbours
 * alone. A picture, its blank substitute and the column table must change together.
 */
#include "entry/list_line.h"

#include "common/data/calendar.h"
#include "common/data/picture.h"

namespace qk::entry {

namespace {

constexpr const char* kPricePicture = "#####.### ";

std::string priceCell(float value, bool holiday) {
  return holiday ? std::string(10, ' ') : formatPicture(value, kPricePicture);
}

std::string averageCell(float value, const char* picture, std::size_t width) {
  // The width has to equal the picture's length, or the blanks would not cover an average printed
  // there before.
  return value < 0.001F ? std::string(width, ' ') : formatPicture(value, picture);
}

}  // namespace

int cellColumn(ListCell cell) {
  switch (cell) {
    case ListCell::kVolume: return 16;
    case ListCell::kHigh: return 25;
    case ListCell::kLow: return 35;
    case ListCell::kClose: return 45;
    case ListCell::kFirstAverage: return 55;
    case ListCell::kLastAverage: return 65;
  }
  return 16;
}

std::string cellText(const HistorySlot& slot, ListCell cell) {
  // A negative close is the holiday mark, not a price; it blanks the high and low but not the
  // volume.
  const bool holiday = slot.close < 0;
  switch (cell) {
    case ListCell::kVolume: return formatPicture(slot.volume, "######## ");
    case ListCell::kHigh: return priceCell(slot.high, holiday);
    case ListCell::kLow: return priceCell(slot.low, holiday);
    case ListCell::kClose: return holiday ? "  holiday " : formatPicture(slot.close, kPricePicture);
    case ListCell::kFirstAverage: return averageCell(slot.firstAverage, "#####.### ", 10);
    case ListCell::kLastAverage: return averageCell(slot.lastAverage, "#####.###", 9);
  }
  return {};
}

std::string listLineText(const HistorySlot& slot) {
  std::string line = dateText(slot.date);
  // The text carries no positions, so the cells must follow in column order: 8 date characters
  // from column 8 reach 15, and the volume starts at 16.
  for (ListCell cell : {ListCell::kVolume, ListCell::kHigh, ListCell::kLow, ListCell::kClose,
                        ListCell::kFirstAverage, ListCell::kLastAverage}) {
    line += cellText(slot, cell);
  }
  return line;
}

}  // namespace qk::entry
