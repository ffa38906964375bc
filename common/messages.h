// The message line (row 25): every problem or refusal is one message of at most 40 characters
// there, in the error colour, with a beep. It stays until the next key.
#pragma once

#include <string_view>

#include "common/program.h"

namespace qk {

void showError(Program& p, std::string_view message);
// "Wrong key pressed, try again."
void wrongKey(Program& p);

}  // namespace qk
