/*
 * Turns a failed disk operation into a message, a diskette prompt and an answer that tells the
 * caller whether to try again. The ask functions build on one another: a status becomes its text,
 * the text goes to the message line, and the prompt follows. The tests on status codes sort
 * failures into those worth a prompt and those that mean a missing file; at an open or a read at
 * the start, what is left over ends in the fatal report.
 */
#include "common/screen/data_file_traps.h"

#include "common/screen/dialogue.h"
#include "common/screen/fatal_report.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk {

namespace {

// With " (Y=Yes, N=No)?" after it, the question fills 37 of the message line's 40 columns.
constexpr std::string_view kGiveUpQuestion = "Give up without saving";

// Asks on the message line whether to give the change up; true for Yes. Esc counts as No.
bool confirmGivingUp(Program& p) {
  p.screen.locate(25, 1);
  p.screen.setColour(p.colours.error, p.colours.background);
  p.screen.print(kGiveUpQuestion);
  const bool giveUp = askYesNo(p).yesNoAnswer;
  useTextColours(p);
  // The question was printed directly on row 25, so it is also blanked and recorded as clear here.
  printAt(p, 25, 1, std::string(40, ' '));
  p.messageLineClear = true;
  return giveUp;
}

bool isDiskProblemAtOpen(const Status& status) {
  return status.is(error::kDiskNotReady) || status.is(error::kPathNotFound);
}

}  // namespace

DiskAnswer askAfterDiskProblem(Program& p, std::string_view message) {
  showError(p, message);
  return askForDiskette(p);
}

DiskAnswer askAfterDiskError(Program& p, const Status& status) {
  return askAfterDiskProblem(p, diskErrorText(status.code()));
}

bool askAfterReadError(Program& p, const Status& status) {
  if (status.is(error::kDiskNotReady) || status.is(error::kPathNotFound)) {
    return askAfterDiskError(p, status) == DiskAnswer::kRetry;
  }
  reportFatalError(p, status);
}

DiskAnswer askUntilConfirmed(Program& p, std::string_view message) {
  showError(p, message);
  // After No or Esc only the prompt returns: the question has overwritten the message.
  for (;;) {
    if (askForDiskette(p) == DiskAnswer::kRetry) return DiskAnswer::kRetry;
    if (confirmGivingUp(p)) return DiskAnswer::kGiveUp;
  }
}

DiskAnswer askAfterWriteError(Program& p, const Status& status) {
  return askUntilConfirmed(p, diskErrorText(status.code()));
}

bool isNoRoom(const Status& status) {
  return status.is(error::kDiskFull) || status.is(error::kTooManyFiles);
}

bool isCreateError(const Status& status) {
  return isNoRoom(status) || status.is(error::kPermissionDenied);
}

// Code 71 is not among these, so a caller that traps a drive not ready must test for it as well.
bool isWriteError(const Status& status) {
  return isCreateError(status) || status.is(error::kPathNotFound) || status.is(error::kWrongDisk);
}

OpenEnd openExistingFile(Program& p, RandomFile& file, std::string_view name, OpenPrompt prompt) {
  bool exists = false;
  const Status status = file.openExisting(name, exists);
  if (status.ok()) return exists ? OpenEnd::kOpen : OpenEnd::kMissing;
  file.discard();
  // The open had to create the file and could not: there was none.
  if (isCreateError(status)) return OpenEnd::kMissing;
  // For example, 70 has already returned kMissing, 71 goes on to the prompt, and 34 ends here in
  // the fatal report, which does not return.
  if (!isDiskProblemAtOpen(status)) reportFatalError(p, status);
  return prompt(p, status) == DiskAnswer::kRetry ? OpenEnd::kTryAgain : OpenEnd::kGivenUp;
}

void showWorking(Program& p, std::string_view text) {
  useTextColours(p);
  printAt(p, 22, 1, text);
}

}  // namespace qk
