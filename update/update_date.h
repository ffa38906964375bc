// The date typed as six digits mmddyy, in the price update program's date entry: 60-99 mean
// 1960-1999 and 00-59 mean 2000-2059.
#pragma once

#include <string_view>
#include <variant>

namespace qk::update {

inline constexpr std::string_view kSixDigitsText = "6 digits only, in mmddyy format";
inline constexpr std::string_view kBadDateText = "Improper month, day or year";

// The day number of `typed` (the field's text, as long as it is), or the message for it.
std::variant<float, std::string_view> parseMmddyy(std::string_view typed);

}  // namespace qk::update
