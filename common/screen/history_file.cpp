#include "common/screen/history_file.h"

#include <optional>
#include <string_view>
#include <vector>

#include "common/screen/data_file_traps.h"
#include "common/screen/dialogue.h"
#include "common/screen/fatal_report.h"
#include "common/screen/messages.h"
#include "common/data/random_file.h"

namespace qk {

namespace {

constexpr std::string_view kReadingText = "Reading price history, one moment please ...";
constexpr std::string_view kWritingText = "Writing price history, one moment please ...";

// How one attempt of an operation ended: an outcome, or nothing when the user asked at a prompt
// for another try of the whole operation.
using Attempt = std::optional<HistoryOutcome>;

Attempt askToTryAgain(Program& p, RandomFile& file, std::string_view message) {
  return askToTryAgain(p, file, message, HistoryOutcome::kCancelled);
}

Attempt askToTryAgain(Program& p, RandomFile& file, const Status& status) {
  return askToTryAgain(p, file, diskErrorText(status.code()));
}

// The user's answer to the write trap as the end of an attempt.
Attempt afterWriteError(Program& p, const Status& status) {
  if (askAfterWriteError(p, status) == DiskAnswer::kGiveUp) return HistoryOutcome::kGivenUp;
  return std::nullopt;
}

// A file that cannot be used: the message, the operation given up.
HistoryOutcome reportUnusable(Program& p, std::string_view message) {
  showError(p, message);
  clearRows(p, 22);
  return HistoryOutcome::kCancelled;
}

// Writing failed for want of room: the message, the slots reported as 0.
HistoryOutcome reportNoRoom(Program& p, const Status& status, int& slots) {
  clearRows(p, 22);
  showDiskError(p, status);
  slots = 0;
  return HistoryOutcome::kFull;
}

// The ring written for `slots` slots of the window, as the file's bytes. A slot count outside
// 1..319, or a value that a file cannot hold, is a fault of the calling code.
std::vector<std::uint8_t> windowBytes(Program& p, const HistoryWindow& window, int slots) {
  if (slots < 1 || slots > kWindowEntries) {
    reportFatalError(p, Status::failure(error::kSubscriptOutOfRange, "price history slots"));
  }
  std::vector<std::uint8_t> bytes;
  const Status status = encodeHistory(historyFromWindow(window, slots), bytes);
  if (!status.ok()) reportFatalError(p, status);
  return bytes;
}

Attempt readOnce(Program& p, const std::string& name, HistoryWindow& window) {
  showWorking(p, kReadingText);
  RandomFile file(p.platform.files);
  switch (openExistingFile(p, file, name)) {
    case OpenEnd::kOpen: break;
    case OpenEnd::kMissing: return reportUnusable(p, kHistoryMissingText);
    case OpenEnd::kTryAgain: return std::nullopt;
    case OpenEnd::kGivenUp: return HistoryOutcome::kCancelled;
  }

  PriceHistory history;
  RingReadResult result = RingReadResult::kMissing;
  Status status = readHistoryRing(file, history, result);
  if (status.is(error::kDiskNotReady)) return askToTryAgain(p, file, status);
  if (!status.ok()) reportFatalError(p, status);
  status = file.close();
  if (!status.ok()) reportFatalError(p, status);

  if (result == RingReadResult::kDamaged) return reportUnusable(p, kHistoryDamagedText);
  // The window holds 319 entries: a file with more slots, or one whose latest slot has no date
  // to count back from, is as unusable here as a missing one.
  const std::optional<HistoryWindow> read =
      result == RingReadResult::kOk ? windowFromHistory(history) : std::nullopt;
  if (!read) return reportUnusable(p, kHistoryMissingText);
  window = *read;
  clearRows(p, 22);
  return HistoryOutcome::kDone;
}

Attempt writeOnce(Program& p, const std::string& name, int& slots, const std::vector<std::uint8_t>& bytes) {
  showWorking(p, kWritingText);
  RandomFile file(p.platform.files);
  Status status = file.open(name);
  if (status.is(error::kDiskNotReady) || status.is(error::kPathNotFound)) return askToTryAgain(p, file, status);
  if (isNoRoom(status)) return reportNoRoom(p, status, slots);
  // A new file could not be created on a write-protected diskette, or its name cannot be a file.
  if (isCreateError(status) || status.is(error::kFileNotFound)) return askToTryAgain(p, file, kWrongDiskText);
  if (!status.ok()) reportFatalError(p, status);

  std::int64_t length = 0;
  status = file.length(length);
  if (status.is(error::kDiskNotReady)) return askToTryAgain(p, file, status);
  if (!status.ok()) reportFatalError(p, status);
  const bool existedBefore = length > 0;

  // The new contents replace the file whole; they reach the disk at the close, so an error of
  // the write shows there. The old file, if any, is as it was after a failure; a new one that
  // failed is not left behind.
  status = file.replaceWhole(bytes, existedBefore);
  if (!status.ok()) {
    // Writing the records: a drive that is not ready is tried again with Enter, and Esc gives
    // the write up only once the user confirmed it.
    if (status.is(error::kDiskNotReady)) return afterWriteError(p, status);
    // A new file that does not fit is reported as such; an existing one stays as it was.
    if (!existedBefore && isNoRoom(status)) return reportNoRoom(p, status, slots);
    if (isWriteError(status)) return afterWriteError(p, status);
    reportFatalError(p, status);
  }
  clearRows(p, 22);
  return HistoryOutcome::kDone;
}

}  // namespace

HistoryOutcome createHistoryFile(Program& p, const std::string& name, int& slots,
                                 HistoryKind kind, const Today& today) {
  return writeWindow(p, name, slots, createWindow(today, kind));
}

HistoryOutcome readWindow(Program& p, const std::string& name, HistoryWindow& window) {
  return repeatUntilDone([&] { return readOnce(p, name, window); });
}

HistoryOutcome writeWindow(Program& p, const std::string& name, int& slots,
                           const HistoryWindow& window) {
  const std::vector<std::uint8_t> bytes = windowBytes(p, window, slots);
  return repeatUntilDone([&] { return writeOnce(p, name, slots, bytes); });
}

HistoryOutcome saveHistoryRing(Program& p, const std::string& name, const PriceHistory& history,
                               RandomFile* open) {
  return repeatUntilDone([&]() -> Attempt {
    // A try after a trap opens the file again.
    const Status status = open ? writeHistoryRing(*open, history)
                               : writeHistoryRing(p.platform.files, name, history);
    open = nullptr;
    if (status.ok()) return HistoryOutcome::kDone;
    if (isWriteError(status) || status.is(error::kDiskNotReady)) return afterWriteError(p, status);
    reportFatalError(p, status);
  });
}

HeldHistoryWrites::HeldHistoryWrites(Program& p) : p_(p) { p_.platform.files.holdCommits(); }

HeldHistoryWrites::~HeldHistoryWrites() {
  std::string failedName;
  if (!p_.platform.files.commitHeld(failedName).ok()) p_.platform.files.dropHeld();
}

HistoryOutcome HeldHistoryWrites::commit() {
  return repeatUntilDone([&]() -> Attempt {
    showWorking(p_, kWritingHistoryDataText);
    std::string failedName;
    const Status status = p_.platform.files.commitHeld(failedName);
    clearRows(p_, 22);
    if (status.ok()) return HistoryOutcome::kDone;
    if (!isWriteError(status) && !status.is(error::kDiskNotReady)) reportFatalError(p_, status);
    const Attempt answer = afterWriteError(p_, status);
    if (answer) p_.platform.files.dropHeld();
    return answer;
  });
}

PromptedRead readHistoryRingUntilRead(Program& p, const std::string& name, PriceHistory& history) {
  for (;;) {
    showWorking(p, kReadingHistoryDataText);
    RingReadResult result = RingReadResult::kMissing;
    const Status status = readHistoryRing(p.platform.files, name, history, result);
    bool again = false;
    if (!status.ok()) {
      again = askAfterReadError(p, status);
    } else {
      switch (result) {
        case RingReadResult::kOk: clearRows(p, 22); return PromptedRead::kRead;
        case RingReadResult::kTooManySlots: return PromptedRead::kTooManySlots;
        case RingReadResult::kMissing:
          again = askAfterDiskProblem(p, kHistoryMissingText) == DiskAnswer::kRetry;
          break;
        case RingReadResult::kDamaged:
          again = askAfterDiskProblem(p, kHistoryDamagedText) == DiskAnswer::kRetry;
          break;
      }
    }
    if (!again) return PromptedRead::kGivenUp;
  }
}

}  // namespace qk
