#include "update/import_record.h"

#include "common/ascii_case.h"
#include "common/program_profile.h"
#include "update/item_reader.h"

namespace qk::update {

namespace {

constexpr std::size_t kTickerLength = 6;

bool isTickerCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '+';
}


// The ticker from the start of the record; `position` then stands after it and after a closing
// quote and any commas that follow.
std::optional<std::string> readTicker(std::string_view record, std::size_t& position) {
  std::size_t p = 0;
  while (p < record.size() && static_cast<unsigned char>(record[p]) <= ' ') ++p;
  if (p >= record.size()) return std::nullopt;
  if (record[p] == '"') ++p;
  std::string ticker;
  while (p < record.size() && isTickerCharacter(record[p])) ticker += asciiCapital(record[p++]);
  if (ticker.empty() || ticker.size() > kTickerLength || p + 1 >= record.size()) return std::nullopt;
  if (record[p] == '"') ++p;
  while (p < record.size() && record[p] == ',') ++p;
  ticker.resize(kTickerLength, ' ');
  position = p;
  return ticker;
}

bool contains(std::string_view order, char letter) { return order.find(letter) != std::string_view::npos; }

}  // namespace

std::optional<ImportedPrices> readPriceRecord(std::string_view record, std::string_view order) {
  record = record.substr(0, kExaminedRecordLength);
  std::size_t position = 0;
  std::optional<std::string> ticker = readTicker(record, position);
  if (!ticker) return std::nullopt;
  ImportedPrices prices;
  prices.ticker = std::move(*ticker);
  for (char letter : order) {
    if (letter == ' ') break;
    const Item item = itemOf(letter);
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

std::optional<std::string_view> addOrderLetter(std::string& order, char letter, std::string_view itemLetters) {
  const bool repeatable = letter == 'R' || letter == 'S';
  if (!contains(itemLetters, letter) || (!repeatable && contains(order, letter))) return kBadItemText;
  if (order.size() >= kMostOrderLetters) return profileOf(ProgramKind::kPriceUpdate).blockLimitMessage;
  order += letter;
  return std::nullopt;
}

bool namesPrices(std::string_view order) {
  const bool ask = contains(order, 'A');
  const bool bid = contains(order, 'B');
  return contains(order, 'C') ? ask == bid : ask && bid;
}

std::optional<std::string_view> checkItemOrder(std::string_view order) {
  if (!namesPrices(order)) return kNeedsPricesText;
  if (contains(order, 'U') && contains(order, 'V')) return kBadItemText;
  return std::nullopt;
}

}  // namespace qk::update
