/*
 * Takes a price record apart from left to right and judges the item order that such a record
 * follows. readTicker leaves the position just after the ticker, each item reader moves it on from
 * there, and completePrices then judges the values together; the first failure drops the whole
 * record. addOrderLetter checks an order while it grows, letter by letter, and checkItemOrder
 * judges the finished combination.
 */
#include "update/import_record.h"

#include "common/data/ascii_case.h"
#include "common/screen/program_profile.h"
#include "update/item_reader.h"

namespace qk::update {

namespace {

bool isTickerCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '+';
}


// The ticker from the start of the record into `ticker`, read where it stands; `position` then
// stands after it and after a closing quote and any commas that follow. False when the record
// has none.
bool readTicker(std::string_view record, std::size_t& position, std::array<char, kTickerLength>& ticker) {
  std::size_t p = 0;
  while (p < record.size() && static_cast<unsigned char>(record[p]) <= ' ') ++p;
  if (p >= record.size()) return false;
  if (record[p] == '"') ++p;
  const std::size_t first = p;
  while (p < record.size() && isTickerCharacter(record[p])) ++p;
  const std::size_t length = p - first;
  // The last test also keeps record[p] below inside the record: "ABC,5" passes with p = 3 and size
  // 5, while "ABC," is refused because nothing follows the comma.
  if (length == 0 || length > kTickerLength || p + 1 >= record.size()) return false;
  ticker.fill(' ');
  for (std::size_t i = 0; i < length; ++i) ticker[i] = asciiCapital(record[first + i]);
  if (record[p] == '"') ++p;
  while (p < record.size() && record[p] == ',') ++p;
  position = p;
  return true;
}

bool contains(std::string_view order, char letter) { return order.find(letter) != std::string_view::npos; }

}  // namespace

std::optional<ImportedPrices> readPriceRecord(std::string_view record, const ItemOrder& items) {
  // Items past the cut count as absent, so a number expected there reads as -1 and the record is
  // refused.
  record = record.substr(0, kExaminedRecordLength);
  std::size_t position = 0;
  ImportedPrices prices;
  if (!readTicker(record, position, prices.ticker)) return std::nullopt;
  for (const Item item : items.items) {
    if (item == Item::kPrevious) {
      const ReadNumber number = numberAt(record, position);
      position = number.next;
      prices.previous = static_cast<float>(number.value);
      if (!isImportPrice(number.value)) return std::nullopt;
    } else if (!readSharedItem(record, position, item, prices.values)) {
      return std::nullopt;
    }
  }
  if (!completePrices(prices.values)) return std::nullopt;
  return prices;
}

// Resolves the order on each call; a loop over a file should resolve it once and use the overload
// above.
std::optional<ImportedPrices> readPriceRecord(std::string_view record, std::string_view order) {
  return readPriceRecord(record, itemOrderOf(order));
}

std::optional<std::string_view> addOrderLetter(std::string& order, char letter, std::string_view itemLetters) {
  const bool repeatable = letter == 'R' || letter == 'S';
  // Tested before the length, so a duplicate typed into a full order is reported as a bad item.
  if (!contains(itemLetters, letter) || (!repeatable && contains(order, letter))) return kBadItemText;
  if (order.size() >= kMostOrderLetters) return profileOf(ProgramKind::kPriceUpdate).blockLimitMessage;
  order += letter;
  return std::nullopt;
}

bool namesPrices(std::string_view order) {
  const bool ask = contains(order, 'A');
  const bool bid = contains(order, 'B');
  // With C, "C" and "CAB" pass but "CA" fails; an empty order fails as well.
  return contains(order, 'C') ? ask == bid : ask && bid;
}

std::optional<std::string_view> checkItemOrder(std::string_view order) {
  if (!namesPrices(order)) return kNeedsPricesText;
  // Both letters fill the same volume field, so the later item would overwrite the earlier one.
  if (contains(order, 'U') && contains(order, 'V')) return kBadItemText;
  return std::nullopt;
}

}  // namespace qk::update
