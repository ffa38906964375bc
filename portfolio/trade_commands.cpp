// B, S, V and K: the dialogues that add a lot, sell lots, add a dividend and split the lots.
#include <algorithm>
#include <string>

#include "common/data/calendar.h"
#include "common/screen/dialogue.h"
#include "common/screen/field_input.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/data/picture.h"
#include "common/data/value_rules.h"
#include "common/screen/screen_output.h"
#include "portfolio/holding_line.h"
#include "portfolio/lot_list_view.h"
#include "portfolio/portfolio_commands.h"
#include "portfolio/value_entry.h"

namespace qk::portfolio {

namespace {

constexpr std::string_view kNotInIndexText = "Ticker is not in the index.";
constexpr std::string_view kNoSharesText = "No shares of this ticker are held.";
constexpr std::string_view kNoLotsText = "No lots held on that date.";
constexpr std::string_view kNoneChosenText = "No shares were chosen.";

std::string shown(std::string ticker) {
  ticker.erase(ticker.find_last_not_of(' ') + 1);
  return ticker;
}

// Starts a dialogue: the selector block off, rows 19-24 blank.
void openDialogue(Program& p, PortfolioScreen& s) {
  drawSelection(p, s, false);
  clearRows(p, kDetailRow);
}

// Whether any lot of the ticker was bought, held still or sold.
bool everHeld(const Entries& entries, const std::string& ticker) {
  const std::vector<std::size_t> records = entriesOf(entries, ticker);
  return std::any_of(records.begin(), records.end(), [&](std::size_t i) { return entries[i].isLot(); });
}

// Which tickers a dialogue takes: any the index lists, or only those of which lots were held.
enum class TickerRule { kListed, kHeld };

// The refusal of a ticker typed (empty: accepted).
std::string_view tickerRefusal(const PortfolioScreen& s, const std::string& ticker, TickerRule rule) {
  if (ticker.empty()) return kDataMustBeEnteredText;
  const auto price = s.prices.find(ticker);
  const bool listed = price != s.prices.end() && price->second.listed;
  // Shares held once are enough for a dividend, also of a ticker the index no longer lists.
  if (rule == TickerRule::kHeld && everHeld(s.entries, ticker)) return {};
  if (!listed) return kNotInIndexText;
  if (rule == TickerRule::kHeld) return kNoSharesText;
  return {};
}

// The ticker of "the security <what>" typed (Enter alone: the selected one) under `rule`;
// nothing at Esc.
std::optional<std::string> readTicker(Program& p, const PortfolioScreen& s, std::string_view what, TickerRule rule) {
  const std::string selected = s.selectedRow() ? s.selectedRow()->ticker : std::string();
  askAt(p, 20, "Ticker symbol of the security " + std::string(what) +
                   (selected.empty() ? "" : " (Enter: " + shown(selected) + ")") + ":");
  FieldResult field = editField(p, 6);
  for (;;) {
    if (field.escPressed()) return std::nullopt;
    const std::string ticker = field.typedCount == 0 ? selected : tickerOf(field.typed);
    const std::string_view refusal = tickerRefusal(s, ticker, rule);
    if (refusal.empty()) return ticker;
    showError(p, refusal);
    field = continueEdit(p);
  }
}

// The order of O, N or C; L (lot by lot) as nothing; Esc as false.
struct LotChoice {
  bool escPressed = false;
  std::optional<LotOrder> order;  // nothing: lot by lot
};

// The capital of the letter chosen, echoed after the question.
LotChoice echoed(Program& p, char letter, std::optional<LotOrder> order) {
  printAt(p, 22, 80, std::string(1, letter));
  return {false, order};
}

LotChoice readLotChoice(Program& p) {
  askAt(p, 22, "Lots sold: O=Oldest first  N=Newest first  C=highest Cost first  L=Lot by lot:");
  for (;;) {
    const Key key = waitKeyAt(p, 22, 80);
    if (escPressed(key)) return {true, std::nullopt};
    switch (key.first) {
      case 'O': case 'o': return echoed(p, 'O', LotOrder::kOldestFirst);
      case 'N': case 'n': return echoed(p, 'N', LotOrder::kNewestFirst);
      case 'C': case 'c': return echoed(p, 'C', LotOrder::kHighestCostFirst);
      case 'L': case 'l': return echoed(p, 'L', std::nullopt);
      default: wrongKey(p);
    }
  }
}

// The shares of each open lot on `date` that the user sells, asked lot by lot with the open lots
// shown over the holdings list; nothing at Esc. The caller draws the holdings list again.
std::optional<std::vector<LotTake>> readLotByLot(Program& p, const Entries& entries, const std::string& ticker,
                                                 float date) {
  const std::vector<std::size_t> lots = openLots(entries, ticker, date);
  LotList list;
  for (std::size_t lot : lots) {
    const PortfolioEntry& e = entries[lot];
    list.lines.push_back({e.bought, e.shares, e.cost / e.shares, std::nullopt});
  }
  showLotList(p, list);
  std::vector<LotTake> takes;
  for (std::size_t lot : lots) {
    const LotLine& asked = list.asked();
    askAt(p, 23, "Lot " + dateText(asked.bought) + ": " + sharesText(asked.shares) + " at " +
                     dollarsText(asked.costPerShare) + ", sell (Enter: none):");
    const ValueAnswer answer = readSharesOrNone(p, asked.shares);
    if (answer.escPressed) return std::nullopt;
    chooseShares(p, list, answer.value);
    if (answer.value > 0) takes.push_back({lot, answer.value});
  }
  return takes;
}

// The holdings list again in place of the open lots.
void closeLotList(Program& p, const PortfolioScreen& s) {
  drawColumnHeadings(p);
  drawHoldingsWindow(p, s);
}

// The selected ticker, the dialogue opened on it; nothing (and the message) without one.
std::optional<std::string> openOnSelected(Program& p, PortfolioScreen& s) {
  if (!s.selectedRow()) {
    showError(p, kNoSharesText);
    return std::nullopt;
  }
  openDialogue(p, s);
  return s.selectedRow()->ticker;
}

}  // namespace

Redraw buyShares(Program& p, PortfolioScreen& s) {
  openDialogue(p, s);
  const auto ticker = readTicker(p, s, "bought", TickerRule::kListed);
  if (!ticker) return Redraw::kCommandArea;
  askAt(p, 21, "Date bought (mmddyy):");
  const DateAnswer date = readTradeDate(p, s.today.dayNumber);
  if (date.escPressed) return Redraw::kCommandArea;
  askAt(p, 22, "Number of shares bought (fractions allowed):");
  const ValueAnswer shares = readShares(p);
  if (shares.escPressed) return Redraw::kCommandArea;
  askAt(p, 23, "Total cost in dollars, fees included:");
  const ValueAnswer cost = readDollars(p);
  if (cost.escPressed) return Redraw::kCommandArea;
  PortfolioEntry lot;
  lot.ticker = *ticker;
  lot.bought = date.date;
  lot.shares = shares.value;
  lot.cost = cost.value;
  Entries changed = s.entries;
  placeEntry(changed, lot);
  commitChange(p, s, changed, *ticker,
               "Bought " + sharesText(shares.value) + " shares of " + shown(*ticker) + " for " + dollarsText(cost.value) + ".");
  return Redraw::kCommandArea;
}

Redraw sellShares(Program& p, PortfolioScreen& s) {
  const HoldingRow* row = s.selectedRow();
  if (!row || openLots(s.entries, row->ticker, kEveryDate).empty()) {
    showError(p, kNoSharesText);
    return Redraw::kNothing;
  }
  const std::string ticker = row->ticker;
  openDialogue(p, s);
  askAt(p, 21, "Sale of " + shown(ticker) + ": date sold (mmddyy):");
  const DateAnswer date =
      readTradeDate(p, s.today.dayNumber, 0, [&](float day) -> std::optional<std::string_view> {
        if (openShares(s.entries, ticker, day) > 0) return std::nullopt;
        return kNoLotsText;
      });
  if (date.escPressed) return Redraw::kCommandArea;
  const double held = openShares(s.entries, ticker, date.date);
  const LotChoice choice = readLotChoice(p);
  if (choice.escPressed) return Redraw::kCommandArea;
  std::optional<std::vector<LotTake>> takes;
  if (choice.order) {
    askAt(p, 23, "Number of shares sold (at most " + sharesText(held) + "):");
    const ValueAnswer shares = readShares(p, held);
    if (shares.escPressed) return Redraw::kCommandArea;
    takes = chooseLots(s.entries, ticker, shares.value, date.date, *choice.order);
  } else {
    takes = readLotByLot(p, sharesOn(s.entries, ticker, date.date), ticker, date.date);
    if (!takes || takes->empty()) {
      closeLotList(p, s);
      if (takes) showError(p, kNoneChosenText);
      return Redraw::kCommandArea;
    }
  }
  double sold = 0;
  for (const LotTake& t : *takes) sold += t.shares;
  askAt(p, 24, "Proceeds in dollars, after fees:");
  const ValueAnswer proceeds = readDollars(p);
  // Lot by lot, the lots chosen stay in view while the proceeds are asked.
  if (!choice.order) closeLotList(p, s);
  if (proceeds.escPressed) return Redraw::kCommandArea;
  Entries changed = s.entries;
  sellLots(changed, *takes, date.date, proceeds.value);
  commitChange(p, s, changed, ticker,
               "Sold " + sharesText(sold) + " shares of " + shown(ticker) + " for " + dollarsText(proceeds.value) + ".");
  return Redraw::kCommandArea;
}

Redraw enterDividend(Program& p, PortfolioScreen& s) {
  openDialogue(p, s);
  const auto asked = readTicker(p, s, "that paid the dividend", TickerRule::kHeld);
  if (!asked) return Redraw::kCommandArea;
  const std::string ticker = *asked;
  askAt(p, 21, "Dividend of " + shown(ticker) + ": date received (mmddyy):");
  const DateAnswer date = readTradeDate(p, s.today.dayNumber);
  if (date.escPressed) return Redraw::kCommandArea;
  askAt(p, 22, "Amount received in dollars:");
  const ValueAnswer amount = readDollars(p);
  if (amount.escPressed) return Redraw::kCommandArea;
  PortfolioEntry dividend;
  dividend.kind = EntryKind::kDividend;
  dividend.ticker = ticker;
  dividend.date = date.date;
  dividend.amount = amount.value;
  Entries changed = s.entries;
  placeEntry(changed, dividend);
  commitChange(p, s, changed, ticker, "Dividend of " + dollarsText(amount.value) + " from " + shown(ticker) + " entered.");
  return Redraw::kCommandArea;
}

namespace {

constexpr std::string_view kPricesNotThereText = "Prices do not reach that date yet.";

// Why a split of the ticker on `date` is refused; nothing when it is not. The holding shown is
// that of the latest trade date of the ticker's history, which a later split would change
// before its prices do; sales typed in the units that the split changes must go first.
std::string_view splitRefusal(const PortfolioScreen& s, const std::string& ticker, float date) {
  const auto price = s.prices.find(ticker);
  if (price != s.prices.end() && price->second.close && date > price->second.close->tradeDate) {
    return kPricesNotThereText;
  }
  if (openShares(s.entries, ticker, date - 0.5F) <= 0) return kNoLotsText;
  if (soldThrough(s.entries, ticker, date)) return kSalesAfterSplitText;
  return {};
}

}  // namespace

Redraw splitShares(Program& p, PortfolioScreen& s) {
  const auto selected = openOnSelected(p, s);
  if (!selected) return Redraw::kNothing;
  const std::string ticker = *selected;
  askAt(p, 21, "Split of " + shown(ticker) + ": date of the split (mmddyy):");
  const DateAnswer date = readTradeDate(p, s.today.dayNumber);
  if (date.escPressed) return Redraw::kCommandArea;
  const std::string_view refusal = splitRefusal(s, ticker, date.date);
  if (!refusal.empty()) {
    showError(p, refusal);
    return Redraw::kCommandArea;
  }
  askAt(p, 22, "New shares for each old share (3 for 2: 1.5 or 1 1/2):");
  const ValueAnswer ratio = readRatio(p);
  if (ratio.escPressed) return Redraw::kCommandArea;
  Entries changed = s.entries;
  splitLots(changed, ticker, date.date, ratio.value);
  commitChange(p, s, changed, ticker, "Lots of " + shown(ticker) + " split.");
  return Redraw::kCommandArea;
}

}  // namespace qk::portfolio
