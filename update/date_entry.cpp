/*
 * Runs the edit loop for a typed date: a refused date keeps the field open until it is corrected,
 * emptied or escaped.
 */
#include "update/date_entry.h"

#include <variant>

#include "common/screen/field_input.h"
#include "common/screen/messages.h"
#include "update/update_date.h"

namespace qk::update {

DateResult enterMmddyy(Program& p, const DateCheck& check) {
  FieldResult field = editField(p, 6);
  for (;;) {
    if (field.escPressed()) return {DateEntry::kCancelled};
    if (field.typedCount == 0) return {DateEntry::kNothingTyped};
    // The parse yields either a message or a day number, so the check sees only dates that exist.
    const auto parsed = parseMmddyy(field.typed);
    std::optional<std::string_view> refusal;
    if (const auto* message = std::get_if<std::string_view>(&parsed)) {
      refusal = *message;
    } else if (check) {
      refusal = check(std::get<float>(parsed));
    }
    if (!refusal) return {DateEntry::kTyped, std::get<float>(parsed)};
    showError(p, *refusal);
    field = continueEdit(p);
  }
}

}  // namespace qk::update
