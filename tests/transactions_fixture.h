// Transactions files of the portfolio program for tests, written with the suite's own MBF
// encoder: record 1 with the count, then one record per transaction.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/data/binary_fields.h"
#include "common/data/mbf.h"
#include "entry/portfolio_holding.h"

namespace qk::testing {

struct Record {
  std::string ticker;
  double shares = 0;
  float bought = 0;
  double cost = 0;
  float sold = 0;
};

inline std::string recordBytes(const Record& r) {
  std::array<std::uint8_t, entry::kTransactionRecordLength> bytes{};
  putText(bytes, 2, 6, r.ticker);
  EXPECT_EQ(encodeMbfDouble(r.shares, std::span(bytes).subspan<8, kMbfDoubleBytes>()), MbfStatus::kOk);
  EXPECT_EQ(putMbfSingle(bytes, 17, r.bought), MbfStatus::kOk);
  EXPECT_EQ(encodeMbfDouble(r.cost, std::span(bytes).subspan<28, kMbfDoubleBytes>()), MbfStatus::kOk);
  EXPECT_EQ(putMbfSingle(bytes, 45, r.sold), MbfStatus::kOk);
  return std::string(bytes.begin(), bytes.end());
}

// A transactions file: record 1 announcing `count` records (the number given, or as many as
// there are), then the records.
inline std::string transactionFile(const std::vector<Record>& records, std::optional<int> count = std::nullopt) {
  std::array<std::uint8_t, entry::kTransactionRecordLength> header{};
  putInt16(header, 9, static_cast<std::int16_t>(count.value_or(static_cast<int>(records.size()))));
  std::string file(header.begin(), header.end());
  for (const Record& r : records) file += recordBytes(r);
  return file;
}

}  // namespace qk::testing
