// The portfolio's transactions (TRANSACT.POR in the data folder) as CSV text: the fields the
// suite knows of each record, in file order: ticker, shares, purchase date, cost in dollars and
// sale date (ISO dates, empty for none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entry/portfolio_holding.h"
#include "platform/file_system.h"

namespace qk::exporter {

inline constexpr std::string_view kTransactionsCsvHeader = "Ticker,Shares,PurchaseDate,Cost,SaleDate\n";

enum class TransactionsRead {
  kOk,
  kMissing,  // no file (a file found empty has been removed)
  kDamaged,  // record 1 counts more records than the file holds whole
};

// The records that record 1 announces (none for a count of 0 or less).
Status readTransactions(FileSystem& files, const std::string& name, std::vector<entry::Transaction>& transactions,
                        TransactionsRead& result);

void appendTransactionsCsv(std::string& out, const std::vector<entry::Transaction>& transactions);

}  // namespace qk::exporter
