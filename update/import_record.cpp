#include "update/import_record.h"

#include <cmath>

#include "update/import_readers.h"

namespace qk::update {

namespace {

constexpr float kLeastPrice = 0.001F;
constexpr float kMostPrice = 4999.999F;
constexpr double kMostVolume = 999995;
constexpr std::size_t kTickerLength = 6;

bool isTickerCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '+';
}

char capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The ticker from the start of the record; `position` then stands after it and after a closing
// quote and any commas that follow.
std::optional<std::string> readTicker(std::string_view record, std::size_t& position) {
  std::size_t p = 0;
  while (p < record.size() && static_cast<unsigned char>(record[p]) <= ' ') ++p;
  if (p >= record.size()) return std::nullopt;
  if (record[p] == '"') ++p;
  std::string ticker;
  while (p < record.size() && isTickerCharacter(record[p])) ticker += capital(record[p++]);
  if (ticker.empty() || ticker.size() > kTickerLength || p + 1 >= record.size()) return std::nullopt;
  if (record[p] == '"') ++p;
  while (p < record.size() && record[p] == ',') ++p;
  ticker.resize(kTickerLength, ' ');
  position = p;
  return ticker;
}

bool isPrice(float value) { return value >= kLeastPrice && value <= kMostPrice; }

// Reads the item of `letter` at `position` into `prices`: false when it cannot be read or is out
// of range.
bool readItem(std::string_view record, std::size_t& position, char letter, ImportedPrices& prices) {
  if (letter == 'R') {
    position = skipImportItem(record, position);
    return true;
  }
  const ReadNumber number = readImportNumber(record, position);
  position = number.next;
  const float value = number.value;
  switch (letter) {
    case 'A': prices.high = value; return isPrice(value);
    case 'B': prices.low = value; return isPrice(value);
    case 'C': prices.close = value; return isPrice(value);
    case 'P': prices.previous = value; return isPrice(value);
    case 'S': return value >= 0;
    case 'U': {
      if (value < 0) return false;
      const double hundreds = std::floor(static_cast<double>(value) / 100 + 0.5);
      prices.volume = static_cast<float>(hundreds);
      return hundreds <= kMostVolume;
    }
    case 'V':
      prices.volume = value;
      return value >= 0 && value <= kMostVolume && value == std::floor(value);
    default: return false;
  }
}

// The value checks, completing high and low or the close where the record leaves them out.
bool completePrices(ImportedPrices& prices) {
  if (prices.close > 0 && prices.low > 0) {
    return prices.high >= prices.low && prices.close >= prices.low && prices.close <= prices.high;
  }
  if (prices.close > 0) {
    if (prices.high != 0) return false;
    prices.high = prices.low = prices.close;
    return true;
  }
  if (prices.high > 0 && prices.low > 0 && prices.high >= prices.low) {
    prices.close = prices.low;
    return true;
  }
  return false;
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
    if (!readItem(record, position, letter, prices)) return std::nullopt;
  }
  if (!completePrices(prices)) return std::nullopt;
  return prices;
}

std::optional<std::string_view> addOrderLetter(std::string& order, char letter) {
  const bool repeatable = letter == 'R' || letter == 'S';
  if (!contains(kItemLetters, letter) || (!repeatable && contains(order, letter))) return kBadItemText;
  if (order.size() >= kMostOrderLetters) return "Can't move out of the input block.";
  order += letter;
  return std::nullopt;
}

std::optional<std::string_view> checkItemOrder(std::string_view order) {
  const bool ask = contains(order, 'A');
  const bool bid = contains(order, 'B');
  const bool pricesGiven = contains(order, 'C') ? ask == bid : ask && bid;
  if (!pricesGiven) return kNeedsPricesText;
  if (contains(order, 'U') && contains(order, 'V')) return kBadItemText;
  return std::nullopt;
}

}  // namespace qk::update
