// The block in which an item order is typed letter by letter: the current-price import's and
// the history import's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/screen/program.h"

namespace qk::update {

// Where the block stands and what it takes.
struct ItemOrderBlock {
  int row = 0;
  int column = 0;            // the block's left edge; letters from the next column
  std::string_view letters;  // the item letters it accepts
  // The message that refuses a whole order at Enter, or nothing to take it.
  std::optional<std::string_view> (*check)(std::string_view order) = nullptr;
};

// How the typing ended: Enter with an order the check took, H (the caller shows its help and
// asks again with an empty order), or Esc.
enum class OrderEnd { kEntered, kHelp, kCancelled };

struct OrderResult {
  OrderEnd end = OrderEnd::kCancelled;
  std::string order;  // for kEntered
};

// Draws the block (12 cells in the block colours, which stay set), waits for keys in it and
// takes each: Backspace takes the last letter back, a letter goes in as addOrderLetter allows,
// every refusal is a message on row 25.
OrderResult typeItemOrder(Program& p, const ItemOrderBlock& block);

}  // namespace qk::update
