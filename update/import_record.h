// One record of a current-price import file: the ticker first, then the items in the order the
// user gave as letters of "ABCPRSUV", with the checks that decide whether the record is taken.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "update/import_readers.h"

namespace qk::update {

// The letters of an item order: A ask or high, B bid or low, C current close, P previous close,
// R an item to reject (any text), S another number to skip, U volume in shares, V volume in
// hundreds.
inline constexpr std::string_view kItemLetters = "ABCPRSUV";
inline constexpr std::size_t kMostOrderLetters = 10;

inline constexpr std::string_view kBadItemText = "Invalid or duplicate item specification";
inline constexpr std::string_view kNeedsPricesText = "Must include close and/or bid & ask";

inline constexpr std::size_t kTickerLength = 6;

struct ImportedPrices {
  std::array<char, kTickerLength> ticker{};  // capitals, blank-padded
  ItemValues values;
  float previous = 0;
  std::string_view tickerText() const { return {ticker.data(), ticker.size()}; }
  bool operator==(const ImportedPrices&) const = default;
};

// The record read with the items of an order, or nothing when it breaks a rule of the grammar
// or of the values: a ticker of 1 to 6 letters, "-" or "+" (in capitals), maybe in double
// quotes, with at least two characters after it; every item readable and in range; a close
// within low and high, or a close alone (which then stands for high and low too), or no close
// but a bid not above the ask (the bid then stands for the close).
std::optional<ImportedPrices> readPriceRecord(std::string_view record, const ItemOrder& items);
// The same with the order as its letters (read up to its first blank).
std::optional<ImportedPrices> readPriceRecord(std::string_view record, std::string_view order);

// The message for typing `letter` (a capital) into `order`, or nothing when it is appended: only
// letters of `itemLetters`, R and S repeated, the others once each, and at most 10 letters fit.
std::optional<std::string_view> addOrderLetter(std::string& order, char letter,
                                               std::string_view itemLetters = kItemLetters);
// Whether an order names prices enough: the close with both or neither of ask and bid, or both
// ask and bid without it.
bool namesPrices(std::string_view order);
// The message for an order that cannot be used, or nothing: the close with both or neither of
// ask and bid, or both ask and bid without it; not both U and V.
std::optional<std::string_view> checkItemOrder(std::string_view order);

}  // namespace qk::update
