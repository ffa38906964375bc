// The portfolio holding on the chart: what the portfolio program's transactions file
// TRANSACT.POR (data path + "TRANSACT.POR") says about the charted security, summed up to the
// latest trade date, and the two text lines the chart shows of it.
//
// The file is read only, in records of 64 bytes. Record 1 holds at bytes 9-10 the number of
// transaction records that follow. Each transaction record holds the ticker (bytes 2-7,
// left-aligned), the number of shares (MBF double, 9-16), the purchase date (MBF single day
// number, 17-20; 0 or less: none), the cost in dollars (MBF double, 29-36) and the sale date
// (MBF single, 45-48; 0 or less: not sold). The transactions of one ticker lie together.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/screen/program.h"
#include "entry/chart_draw.h"
#include "entry/holding_totals.h"
#include "platform/file_system.h"

namespace qk::entry {

inline constexpr std::size_t kTransactionRecordLength = 64;
inline constexpr char kTransactionFileName[] = "TRANSACT.POR";

using TransactionRecordView = std::span<const std::uint8_t, kTransactionRecordLength>;

// The fields of one transaction record that the chart reads.
struct Transaction {
  std::string ticker;  // 6 characters
  double shares = 0;
  float purchaseDate = 0;
  double cost = 0;
  float saleDate = 0;
};

// The count of transaction records announced by record 1.
std::int16_t transactionCount(TransactionRecordView header);
Transaction decodeTransaction(TransactionRecordView record);

// The ticker as the transactions file holds it: the index symbol without its leading blanks,
// padded (or cut) to 6 characters.
std::string transactionTicker(std::string_view symbol);

// Takes the next transaction record into `totals`. A record of another ticker is passed over
// until the first one of `ticker` has been read; after that it ends the reading (false). A
// record of `ticker` is counted; its shares and cost are added when it was bought on or before
// `latestDate` and still held then (no sale date, or one not before the purchase and after
// `latestDate`), and its purchase date becomes the last purchase.
bool addTransaction(HoldingTotals& totals, const Transaction& transaction, std::string_view ticker,
                    float latestDate);

// Reads the totals of `symbol` from the transactions file `name`, up to `latestDate`. At most
// as many records as record 1 announces, and never past the last whole record of the file. A
// missing file (it is not left behind), a file that cannot be opened or read, or a count of 0
// or less give empty totals; nothing is ever reported.
HoldingTotals readHolding(FileSystem& files, std::string_view name, std::string_view symbol, float latestDate);

// The chart's two lines of a holding: row 3 the whole shares and the average cost ("200 @
// 12.50"), row 4 the last purchase date (MM-DD-YY). Nothing when no record was read, no
// purchase counted, the shares are below 1 or from 99999.995 up, or the average cost is below
// 0.005 or from 999.995 up.
std::optional<HoldingLines> holdingLines(const HoldingTotals& totals);

// What the chart of `view` shows of the holding: something only when the settings' optionLetter
// is "M" and the view ends at the latest slot. The file is read the first time that holds
// (s.holding keeps the totals) and never again in the run; otherwise it is not touched.
std::optional<HoldingLines> chartHolding(Program& p, EntryScreen& s, const ChartView& view);

}  // namespace qk::entry
