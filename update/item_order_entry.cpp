/*
 * Runs the key loop of a one-line entry block. The order string is the only state: each pass
 * redraws the block from it, waits for one key and either changes the string, shows a message or
 * returns.
 */
#include "update/item_order_entry.h"

#include "common/data/ascii_case.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"
#include "update/import_record.h"

namespace qk::update {

namespace {

constexpr std::size_t kBlockCells = 12;

void drawBlock(Program& p, const ItemOrderBlock& block, const std::string& order) {
  useBlockColours(p);
  std::string cells = " " + order;
  // Padding to the full width wipes a letter just taken back. Ten letters and the leading blank
  // fill 11 cells, which leaves the twelfth for the cursor.
  cells.resize(kBlockCells, ' ');
  printAt(p, block.row, block.column, cells);
  p.screen.locate(block.row, block.column + 1 + static_cast<int>(order.size()));
  p.screen.setCursorVisible(true);
}

}  // namespace

OrderResult typeItemOrder(Program& p, const ItemOrderBlock& block) {
  std::string order;
  for (;;) {
    drawBlock(p, block, order);
    const Key key = nextKey(p);
    if (escPressed(key)) return {OrderEnd::kCancelled, {}};
    if (key.isExtended()) {
      showError(p, kBadItemText);
      continue;
    }
    if (key.code() == keycode::kEnter) {
      // Called without a null test, so the caller must set check.
      if (const auto message = block.check(order)) {
        showError(p, *message);
        continue;
      }
      return {OrderEnd::kEntered, order};
    }
    if (key.code() == keycode::kBackspace) {
      if (order.empty()) {
        showError(p, p.profile.blockLimitMessage);
      } else {
        order.pop_back();
      }
      continue;
    }
    const char letter = asciiCapital(key.first);
    // Taken before the item letters, so H can never be one of them; the letters typed so far are
    // dropped.
    if (letter == 'H') return {OrderEnd::kHelp, {}};
    if (const auto message = addOrderLetter(order, letter, block.letters)) showError(p, *message);
  }
}

}  // namespace qk::update
