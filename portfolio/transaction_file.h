// TRANSACT.POR in the data folder, read whole at the start and written whole after each change,
// with the disk prompts of the suite.
#pragma once

#include <string>
#include <string_view>

#include "common/screen/program.h"
#include "portfolio/portfolio_book.h"

namespace qk::portfolio {

inline constexpr char kTransactionsFileName[] = "TRANSACT.POR";
// A file this program cannot read: it is left exactly as it is.
inline constexpr std::string_view kTransactionsDamagedText = "TRANSACT.POR is damaged, not changed!";
inline constexpr std::string_view kTooManyTransactionsText = "Transactions file is full!";
// A change that would store a value of kValueLimit or more (shares a split multiplied, say).
inline constexpr std::string_view kValueTooLargeText = "Too big or too small.";

std::string transactionsFileName(const Program& p);

enum class LoadEnd { kRead, kDamaged, kGivenUp };

// The entries in the order of arrangeEntries. A missing file is an empty portfolio. A drive not ready or a folder not found gives the
// diskette prompt (Enter reads again, Esc kGivenUp); a damaged file kDamaged, nothing read.
LoadEnd loadTransactions(Program& p, Entries& entries);

// Replaces the file with `entries` (made at the first write). A value that cannot be held or a
// file beyond its capacity is refused with a message, nothing written; a failed write gets the
// write trap (Enter tries again, Esc confirmed gives it up). True when written.
bool saveTransactions(Program& p, const Entries& entries);

}  // namespace qk::portfolio
