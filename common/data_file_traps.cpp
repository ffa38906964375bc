/*
 * Holds the shared steps for reporting a disk problem and showing progress.
 */
#include "common/data_file_traps.h"

#include "common/disk_prompts.h"
#include "common/messages.h"
#include "common/screen_output.h"

namespace qk {

bool askAfterDiskProblem(Program& p, std::string_view message) {
  showError(p, message);
  askForDiskette(p);
  // The prompt reports its answer through escPressed, so this is read after it returns.
  return p.escPressed;
}

bool isCreateError(const Status& status) {
  return status.is(error::kDiskFull) || status.is(error::kTooManyFiles) ||
         status.is(error::kPermissionDenied);
}

void showWorking(Program& p, std::string_view text) {
  useTextColours(p);
  printAt(p, 22, 1, text);
}

}  // namespace qk
