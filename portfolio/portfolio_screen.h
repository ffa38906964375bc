// The state of the holdings screen for one program run: the entries of TRANSACT.POR, the
// index's securities and their latest closes, the rows shown, the list window and today. The
// commands share it by reference; this header also holds the drawing steps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/data/calendar.h"
#include "common/data/index_format.h"
#include "common/screen/list_window.h"
#include "common/screen/program.h"
#include "portfolio/holding_rows.h"

namespace qk::portfolio {

// What the key loop redraws after a command: the whole screen, the command area, or nothing.
enum class Redraw { kWholeScreen = -1, kCommandArea = 0, kNothing = 1 };

inline constexpr int kListFirstRow = 5;
inline constexpr int kListRows = 12;  // rows 5-16; row 17 the totals
inline constexpr int kTotalsRow = 17;
inline constexpr int kDetailRow = 19;
inline constexpr ListRules kListRules{kListRows, kListRows - 1, false};

// The message of a browse key on an empty portfolio.
inline constexpr char kNoHoldingsText[] = "No transactions yet: B buys shares.";

struct PortfolioScreen {
  Entries entries;
  std::vector<IndexRecord> index;
  std::map<std::string, TickerPrice> prices;
  std::vector<HoldingRow> rows;
  ListWindow window;
  Today today;

  int rowCount() const { return static_cast<int>(rows.size()); }
  const HoldingRow* selectedRow() const {
    return rows.empty() ? nullptr : &rows[static_cast<std::size_t>(window.selected - 1)];
  }
};

// The rows again from the entries, the selection kept on `ticker` when it still has a row.
void rebuildRows(PortfolioScreen& s, const std::string& ticker);

// Drawing (portfolio_draw.cpp).
// `text` padded with blanks to the 80 columns of a screen row.
std::string fullRow(std::string text);

void drawPortfolioFrame(Program& p);
// Rows 2-3, the headings of the holdings' columns (drawn again over another list's).
void drawColumnHeadings(Program& p);
void drawHoldingsWindow(Program& p, const PortfolioScreen& s);
void drawHoldingLine(Program& p, const PortfolioScreen& s, int row);
void drawTotals(Program& p, const PortfolioScreen& s);
void drawSelection(Program& p, const PortfolioScreen& s, bool highlighted);
// Row 19: what does not fit on the selected ticker's line.
void drawDetails(Program& p, const PortfolioScreen& s);
void drawPortfolioCommands(Program& p, const PortfolioScreen& s);

}  // namespace qk::portfolio
