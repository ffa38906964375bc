// A page of a printed report as text lines without line ends: its header, then its body. The
// reports keep a left margin of 4 columns (every text starts at column 5 or later) and count at
// most 56 lines to a page, the header's included.
#pragma once

#include <string>
#include <vector>

namespace qk {

inline constexpr int kReportPageLines = 56;
inline constexpr int kReportMarginColumns = 4;

struct ReportPage {
  std::vector<std::string> header;
  std::vector<std::string> lines;
};

}  // namespace qk
