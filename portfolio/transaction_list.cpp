/*
 * Lists one ticker's records in place of the holdings and lets the user browse, correct or delete
 * them. A loop draws what the last command asked for, then runs the next key, until a command
 * returns kLeave. The list holds positions in the shared entries, not copies, so they must be
 * looked up again after each change. Commands edit a copy of the entries and hand it to commit, so
 * a dialogue given up leaves the portfolio as it was.
 */
#include "portfolio/transaction_list.h"

#include <algorithm>

#include "common/data/calendar.h"
#include "common/screen/dialogue.h"
#include "common/screen/key_loop.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/data/picture.h"
#include "common/screen/screen_output.h"
#include "portfolio/holding_line.h"
#include "portfolio/portfolio_commands.h"
#include "portfolio/value_entry.h"

namespace qk::portfolio {

namespace {

constexpr int kRows = 13;  // rows 5-17
constexpr ListRules kRules{kRows, kRows - 1, false};
constexpr std::string_view kSplitNotCorrectedText = "A split is deleted and entered again.";
constexpr std::string_view kSaleBeforePurchaseText = "Sale date is before the purchase date.";
constexpr std::string_view kSplitBetweenText = "A split lies between the two dates.";

// The first three values match those of Redraw; kLeave is added to end the loop in
// listTransactions.
enum class ListRedraw { kWholeScreen = -1, kCommandArea = 0, kNothing = 1, kLeave = 2 };

struct TransactionsScreen {
  PortfolioScreen& holdings;
  std::string ticker;
  std::vector<std::size_t> positions;  // of the ticker's records in the entries
  ListWindow window;

  int count() const { return static_cast<int>(positions.size()); }
  const PortfolioEntry& entry(int row) const { return holdings.entries[positions[static_cast<std::size_t>(row - 1)]]; }
};

// A sale has no record of its own: it is the lot with a sale date, so its one line changes from
// BOUGHT to SOLD.
std::string kindText(const PortfolioEntry& e) {
  switch (e.kind) {
    case EntryKind::kDividend: return "DIVIDEND";
    case EntryKind::kSplit: return "SPLIT";
    case EntryKind::kLot: break;
  }
  return e.sold > 0 ? "SOLD" : "BOUGHT";
}

// Must run after every change of the entries, because the old positions may then point at other
// records. The selection is brought into range, so after the last row is deleted it falls on the
// new last one. The inner max keeps the clamp's bounds in order for an empty list, where the
// selection is 1.
void fill(TransactionsScreen& t, int selected) {
  t.positions = entriesOf(t.holdings.entries, t.ticker);
  t.window = ListWindow{};
  selected = std::clamp(selected, 1, std::max(t.count(), 1));
  // With row 20 selected, top becomes 20 - 13 + 1 = 8, which puts the selection on the last of the
  // 13 lines.
  if (selected > kRows) t.window.top = selected - kRows + 1;
  fillWindow(t.window, t.count(), kRules);
  t.window.selected = selected;
}

void drawLine(Program& p, const TransactionsScreen& t, int row, bool highlighted) {
  // The count is tested first because browse calls this before it knows whether there are records;
  // indexing `positions` would otherwise go out of bounds.
  if (t.count() == 0 || row < t.window.top || row > t.window.bottom) return;
  // The shares as they were typed, in the units of the buy's or the sale's own date, as C asks
  // for them.
  const std::string line =
      fullRow(transactionLine(asTyped(t.holdings.entries, t.positions[static_cast<std::size_t>(row - 1)])));
  if (highlighted) {
    useBlockColours(p);
  } else {
    useTextColours(p);
  }
  // The first 10 characters, the kind column of transactionLine, carry the highlight. With top 8,
  // row 9 is drawn on screen row 5 + 9 - 8 = 6.
  printAt(p, kListFirstRow + row - t.window.top, 1, line.substr(0, 10));
  useTextColours(p);
  printAt(p, kListFirstRow + row - t.window.top, 11, line.substr(10));
}

void drawWindow(Program& p, const TransactionsScreen& t) {
  useTextColours(p);
  // All 13 lines are blanked first, or a list that became shorter would leave old lines below its
  // end.
  for (int r = kListFirstRow; r < kListFirstRow + kRows; ++r) printAt(p, r, 1, std::string(80, ' '));
  for (int row = t.window.top; row <= t.window.bottom; ++row) drawLine(p, t, row, false);
}

void drawFrame(Program& p, const TransactionsScreen& t) {
  useTextColours(p);
  p.screen.clear();
  std::string title = "TRANSACTIONS OF " + t.ticker + " ---- RELEASE 2.54";
  printAt(p, 1, 1, title);
  printAt(p, 2, 1, " KIND     DATE     SOLD              SHARES          COST      PROCEEDS");
  printAt(p, 3, 1, "                                 (AS TYPED)                   OR AMOUNT");
  printDashLine(p, 4);
  printDashLine(p, 18);
}

void drawCommands(Program& p) {
  clearRows(p, 19);
  p.screen.locate(20, 1);
  printKeyPrompt(p, {"The  ", "Home End PgUp PgDn  \x18 \x19", "  keys are used to browse the transactions."});
  p.screen.locate(21, 1);
  printKeyPrompt(p, {"", "C", "=Correct the selected transaction  ", "D", "=Delete it  ", "X",
                     "=eXit to the holdings"});
  printMenuPrompt(p);
}

// The whole screen falls through to the commands because drawFrame clears them with the rest.
void redraw(Program& p, TransactionsScreen& t, ListRedraw what) {
  switch (what) {
    case ListRedraw::kWholeScreen:
      drawFrame(p, t);
      drawWindow(p, t);
      [[fallthrough]];
    case ListRedraw::kCommandArea: drawCommands(p); break;
    case ListRedraw::kNothing:
    case ListRedraw::kLeave: break;
  }
}

ListRedraw browse(Program& p, TransactionsScreen& t, BrowseKey key) {
  // The highlight comes off before moveList runs, since that changes `selected` and the old row
  // would no longer be known.
  drawLine(p, t, t.window.selected, false);
  switch (moveList(t.window, t.count(), kRules, key)) {
    case ListMove::kMoved: break;
    case ListMove::kScrolledDown:
    case ListMove::kScrolledUp:
    case ListMove::kRedrawn: drawWindow(p, t); break;
    case ListMove::kAtBeginning: showError(p, kAtBeginningText); break;
    case ListMove::kAtEnd: showError(p, kAtEndText); break;
    case ListMove::kEmpty: showError(p, kNoHoldingsText); break;
  }
  return ListRedraw::kNothing;
}

// Writes `changed` and shows the list again from it, the selection kept on `row`.
ListRedraw commit(Program& p, TransactionsScreen& t, const Entries& changed, int row, const std::string& notice) {
  // After a successful change the positions are looked up before anything is drawn. The notice
  // comes last, and kNothing keeps the loop from drawing the commands again after it. After a
  // failure fill has not run, and the loop draws the list from the positions it had.
  if (commitChange(p, t.holdings, changed, t.ticker, notice)) {
    fill(t, row);
    drawFrame(p, t);
    drawWindow(p, t);
    drawCommands(p);
    showNotice(p, notice);
    return ListRedraw::kNothing;
  }
  return ListRedraw::kWholeScreen;
}

// D: a sold line's sale is undone, any other record deleted, each after its question; a split
// that sold records take part in is refused before it.
ListRedraw deleteEntry(Program& p, TransactionsScreen& t) {
  if (t.count() == 0) {
    showError(p, kNoHoldingsText);
    return ListRedraw::kNothing;
  }
  Entries changed = t.holdings.entries;
  // Tried on the copy before the question is asked, because the result decides both whether to
  // refuse and how the question is worded. Any answer but yes drops the copy.
  const Removal removal = removeEntry(changed, t.positions[static_cast<std::size_t>(t.window.selected - 1)]);
  if (removal == Removal::kRefused) {
    showError(p, kSalesAfterSplitText);
    return ListRedraw::kNothing;
  }
  const bool undone = removal == Removal::kSaleUndone;
  clearRows(p, 19);
  useTextColours(p);
  printAt(p, 22, 1, undone ? "Undo this sale" : "Delete the selected transaction");
  if (!askYesNo(p).yesNoAnswer) return ListRedraw::kCommandArea;
  // The row number stays the same, so after a deletion the next record moves under the selection.
  return commit(p, t, changed, t.window.selected,
                undone ? "Sale undone: the shares are held again." : "Transaction deleted.");
}

// A new value of a date, Enter alone keeping `kept`, asked again while `refusal` gives a message
// for it; nothing at Esc.
std::optional<float> correctedDate(Program& p, int row, const std::string& what, float kept, float today,
                                   const auto& refusal) {
  for (;;) {
    askAt(p, row, what + " (mmddyy, Enter: " + dateText(kept) + "):");
    const DateAnswer answer = readTradeDate(p, today, kept);
    if (answer.escPressed) return std::nullopt;
    // A date kept with Enter is checked like a typed one, as an earlier answer in the same
    // dialogue may have made it invalid.
    const std::string_view message = refusal(answer.date);
    if (message.empty()) return answer.date;
    showError(p, message);
  }
}

// The lot `e` (as typed) corrected; its dates move across none of the ticker's splits, which
// would change the units of its shares.
std::optional<PortfolioEntry> correctedLot(Program& p, const Entries& entries, PortfolioEntry e, float today) {
  // Makes a check tied to the old date `from`: a new date is refused when a split lies between the
  // two. The inner lambda outlives this call, so it copies `ticker` and `from`; `entries` is the
  // caller's and may be held by reference.
  const auto acrossSplit = [&entries, ticker = e.ticker](float from) {
    return [&entries, ticker, from](float date) {
      return splitBetween(entries, ticker, from, date) ? kSplitBetweenText : std::string_view();
    };
  };
  const auto bought = correctedDate(p, 19, "Date bought", e.bought, today, acrossSplit(e.bought));
  if (!bought) return std::nullopt;
  askAt(p, 20, "Shares (Enter: " + sharesText(e.shares) + "):");
  const ValueAnswer shares = readShares(p, kMostShares, e.shares);
  if (shares.escPressed) return std::nullopt;
  askAt(p, 21, "Cost in dollars with fees (Enter: " + dollarsText(e.cost) + "):");
  const ValueAnswer cost = readDollars(p, kMostDollars, e.cost);
  if (cost.escPressed) return std::nullopt;
  // Stored before the sale date is asked, because that check reads e.bought and must see the new
  // purchase date. If the purchase moves from May 3 to May 20 and the sale was on May 10, Enter at
  // the sale date is refused and the question comes again.
  e.bought = *bought;
  e.shares = shares.value;
  e.cost = cost.value;
  // A lot still held has no sale to correct and ends here.
  if (!(e.sold > 0)) return e;
  // The purchase date is compared first, then the splits. A sale on the day of the purchase passes
  // the first test.
  const auto sold = correctedDate(p, 22, "Date sold", e.sold, today, [&, across = acrossSplit(e.sold)](float date) {
    return date < e.bought ? kSaleBeforePurchaseText : across(date);
  });
  if (!sold) return std::nullopt;
  e.sold = *sold;
  askAt(p, 23, "Proceeds in dollars after fees (Enter: " + dollarsText(e.proceeds) + "):");
  const ValueAnswer proceeds = readDollars(p, kMostDollars, e.proceeds);
  if (proceeds.escPressed) return std::nullopt;
  e.proceeds = proceeds.value;
  return e;
}

std::optional<PortfolioEntry> correctedDividend(Program& p, PortfolioEntry e, float today) {
  // No date is refused for a split: a dividend is an amount in dollars, with no shares whose units
  // could change.
  const auto date = correctedDate(p, 19, "Date received", e.date, today, [](float) { return std::string_view(); });
  if (!date) return std::nullopt;
  askAt(p, 20, "Amount in dollars (Enter: " + dollarsText(e.amount) + "):");
  const ValueAnswer amount = readDollars(p, kMostDollars, e.amount);
  if (amount.escPressed) return std::nullopt;
  e.date = *date;
  e.amount = amount.value;
  return e;
}

// C: every value asked again, Enter keeping it; a lot's shares in the units of its own date.
// Nothing is written when every value was kept.
ListRedraw correctEntry(Program& p, TransactionsScreen& t) {
  if (t.count() == 0) {
    showError(p, kNoHoldingsText);
    return ListRedraw::kNothing;
  }
  const std::size_t position = t.positions[static_cast<std::size_t>(t.window.selected - 1)];
  const Entries& entries = t.holdings.entries;
  if (entries[position].kind == EntryKind::kSplit) {
    showError(p, kSplitNotCorrectedText);
    return ListRedraw::kNothing;
  }
  clearRows(p, 19);
  const float today = t.holdings.today.dayNumber;
  const PortfolioEntry typed = asTyped(entries, position);
  const auto corrected = typed.isLot() ? correctedLot(p, entries, typed, today) : correctedDividend(p, typed, today);
  // Compared with the entry as typed, which the dialogue started from; the stored one may hold its
  // shares in other units.
  if (!corrected || *corrected == typed) return ListRedraw::kCommandArea;
  Entries changed = entries;
  const std::size_t at = replaceEntry(changed, position, *corrected);
  const auto positions = entriesOf(changed, t.ticker);
  // A new date can move the record, so its row is found again from the place replaceEntry
  // returned. If the ticker's positions are 4, 7 and 9 and the record is now at 7, the row is 2.
  const int row = static_cast<int>(std::find(positions.begin(), positions.end(), at) - positions.begin()) + 1;
  return commit(p, t, changed, row, "Transaction corrected.");
}

ListRedraw leave(Program&, TransactionsScreen&) { return ListRedraw::kLeave; }

constexpr KeyBindings<TransactionsScreen, ListRedraw> kKeys{
    {{'C', correctEntry}, {'D', deleteEntry}, {'X', leave}}, kLineBrowseKeys, browse};

// Marks the selected line; browse takes the mark off before it moves.
void highlight(Program& p, TransactionsScreen& t) { drawLine(p, t, t.window.selected, true); }

constexpr KeyLoopScreen<TransactionsScreen, ListRedraw> kScreen{kKeys, redraw, highlight};

}  // namespace

// Builds one line under the headings of drawFrame, so the widths here and the headings must change
// together. The kind is padded to 10 characters, the part that drawLine highlights.
std::string transactionLine(const PortfolioEntry& e) {
  std::string line = " " + kindText(e);
  line.resize(10, ' ');
  line += dateText(e.when()) + " " + (e.sold > 0 ? dateText(e.sold) : std::string(8, ' '));
  if (e.isLot()) {
    line += formatPicture(e.shares, "###########.####") + formatPicture(e.cost, "###########.##");
    if (e.sold > 0) line += formatPicture(e.proceeds, "###########.##");
  } else {
    // The blanks stand for the shares and the cost, 16 + 14 = 30 characters, so a dividend's
    // amount lines up with the proceeds of a sold lot.
    line += std::string(30, ' ');
    line += e.kind == EntryKind::kSplit ? formatPicture(e.amount, "#######.#### new/old")
                                        : formatPicture(e.amount, "###########.##");
  }
  return line;
}

Redraw listTransactions(Program& p, PortfolioScreen& s) {
  if (!s.selectedRow()) {
    showError(p, kNoHoldingsText);
    return Redraw::kNothing;
  }
  // The list refers to `s` itself, so its changes reach the holdings. The ticker is copied, which
  // keeps it valid if the rows are built again.
  TransactionsScreen t{s, s.selectedRow()->ticker, {}, {}};
  // Needed before the loop, whose first pass draws the whole screen from the positions before a
  // key is read.
  fill(t, 1);
  for (ListRedraw next = ListRedraw::kWholeScreen; next != ListRedraw::kLeave; next = runKey(p, t, kScreen)) {
    redraw(p, t, next);
  }
  // The list has drawn over the entire screen, so the holdings must be drawn again in full.
  return Redraw::kWholeScreen;
}

}  // namespace qk::portfolio
