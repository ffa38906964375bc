// The values the portfolio dialogues ask for, each typed in the input block at the cursor by the
// suite's number rules: dollars and shares by the fraction reader's grammar ("12.5", "12 1/2"),
// kept in double precision; dates as mmddyy.
#pragma once

#include <optional>

#include "common/screen/program.h"
#include "update/date_entry.h"

namespace qk::portfolio {

// How an entry ended: a value, or Esc (Enter alone is refused with the suite's message).
struct ValueAnswer {
  bool escPressed = false;
  double value = 0;
};

inline constexpr double kMostDollars = 99999999.99;
inline constexpr double kMostShares = 9999999.9999;

// Dollars, 0.01 up to `most`, rounded to cents; Enter alone accepted as `empty` when given.
ValueAnswer readDollars(Program& p, double most = kMostDollars, std::optional<double> empty = std::nullopt);
// Shares, from 0.0001 up to `most`, rounded to ten-thousandths (the units of funds).
ValueAnswer readShares(Program& p, double most = kMostShares, std::optional<double> empty = std::nullopt);
// Shares of one lot, up to `most`; Enter alone is none (0).
ValueAnswer readSharesOrNone(Program& p, double most);
// A ratio of a split, 0.01 to 100 and not 1 ("3/2" or "1.5").
ValueAnswer readRatio(Program& p);

// A date typed as mmddyy, not after today; Esc or the day number.
struct DateAnswer {
  bool escPressed = false;
  float date = 0;
};
// Enter alone gives `kept` when it is a date, else the suite's message. A date `check` refuses
// gets its message and the field again, as a date after today does.
DateAnswer readTradeDate(Program& p, float today, float kept = 0, const update::DateCheck& check = {});

}  // namespace qk::portfolio
