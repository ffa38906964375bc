// The syntax of the name of an ASCII import file as the user types it (capitals): an optional
// drive "A:" to "Y:", then a single name of 1 to 8 letters or digits with an optional extension
// of 1 to 3, or a path from "\" of such names, at least one folder deep. The name is checked
// from left to right; the first rule it breaks gives the message.
#pragma once

#include <optional>
#include <string_view>

namespace qk::update {

inline constexpr std::string_view kNameMissingText = "The file name is missing or is too long.";
inline constexpr std::string_view kBadSyntaxText = "Improper syntax in file specification.";

// The message for `name` (trailing blanks already removed), or nothing when it is a usable name.
// A drive letter past "Y" gets the message of a path that cannot be found.
std::optional<std::string_view> checkImportFileName(std::string_view name);

}  // namespace qk::update
