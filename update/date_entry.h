// The mmddyy date entry of the price update program: the update date of the U command and the
// beginning date of the history import.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "common/screen/program.h"

namespace qk::update {

// How a date entry ended: a valid date, Enter on an empty field, or Esc.
enum class DateEntry { kTyped, kNothingTyped, kCancelled };

// A check of a date the entry has read: the message that refuses it, or nothing to accept it.
using DateCheck = std::function<std::optional<std::string_view>(float dayNumber)>;

struct DateResult {
  DateEntry end = DateEntry::kNothingTyped;
  float dayNumber = 0;  // for kTyped: the date
};

// editField of 6 characters at the cursor. Text that is not six digits or no date of the
// calendar, and a date `check` refuses, get their message on row 25 and the field again with
// its text kept.
DateResult enterMmddyy(Program& p, const DateCheck& check = {});

}  // namespace qk::update
