/*
 * Loads a transactions file whole, checks the announced count against the file's length, decodes
 * the records and writes them as CSV lines. Status reports failed file access, and the separate
 * result tells what was found, so it counts only when Status is ok.
 */
#include "export/transactions_csv.h"

#include "common/data/random_file.h"
#include "export/csv_text.h"

namespace qk::exporter {

Status readTransactions(FileSystem& files, const std::string& name, std::vector<entry::Transaction>& transactions,
                        TransactionsRead& result) {
  using entry::kTransactionRecordLength;
  result = TransactionsRead::kMissing;
  RandomFile file(files);
  bool exists = false;
  if (Status status = file.openExisting(name, exists); !status.ok() || !exists) return status;
  std::int64_t length = 0;
  if (Status status = file.length(length); !status.ok()) return status;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  if (Status status = file.read(0, bytes); !status.ok()) return status;
  if (Status status = file.close(); !status.ok()) return status;
  result = TransactionsRead::kDamaged;
  if (bytes.size() < kTransactionRecordLength) return Status::success();
  const int count = entry::transactionCount(entry::TransactionRecordView(bytes.data(), kTransactionRecordLength));
  // Record 1 holds the count and no transaction, hence the - 1: a count of 5 needs 6 whole
  // records, and a partial one at the end is not counted. Testing count > 0 first keeps a negative
  // count from becoming a huge unsigned number.
  if (count > 0 && bytes.size() / kTransactionRecordLength - 1 < static_cast<std::size_t>(count))
    return Status::success();
  // Collected apart, so the caller's vector changes only when the result is kOk.
  std::vector<entry::Transaction> read;
  for (int record = 1; record <= count; ++record) {
    const std::size_t at = static_cast<std::size_t>(record) * kTransactionRecordLength;
    read.push_back(entry::decodeTransaction(entry::TransactionRecordView(bytes.data() + at, kTransactionRecordLength)));
  }
  transactions = std::move(read);
  result = TransactionsRead::kOk;
  return Status::success();
}

void appendTransactionsCsv(std::string& out, const std::vector<entry::Transaction>& transactions) {
  out += kTransactionsCsvHeader;
  for (const entry::Transaction& t : transactions) {
    appendTextField(out, t.ticker);
    out += ',';
    appendShortest(out, t.shares);
    out += ',';
    appendIsoDate(out, t.purchaseDate);
    out += ',';
    appendShortest(out, t.cost);
    out += ',';
    appendIsoDate(out, t.saleDate);
    out += '\n';
  }
}

}  // namespace qk::exporter
