#include "common/settings_file.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/disk_prompts.h"
#include "common/fatal_report.h"
#include "common/messages.h"
#include "common/start_up.h"

namespace qk {

namespace {

// Writes the record as record 1 and closes the file, which commits it; on failure the file on
// disk is as it was.
Status writeRecordAndClose(FileSystem& files, FileHandle file, const SettingsRecord& record) {
  const std::span<const std::uint8_t> bytes{
      reinterpret_cast<const std::uint8_t*>(record.bytes().data()),
      static_cast<std::size_t>(SettingsRecord::kLength)};
  const Status status = files.write(file, 0, bytes);
  if (!status.ok()) {
    files.discard(file);
    return status;
  }
  return files.close(file);
}

// A drive that is not ready: the message and the row-24 program-disk prompt (Esc returns to
// DOS); the caller then tries again from the open.
void driveNotReady(Program& p) {
  showError(p, "Disk drive not ready.");
  askProgramDisketteAtRow24(p);
}

[[noreturn]] void endWithoutSettings(Program& p, const std::string& why) {
  quitToDos(p, std::string(p.name()) + ": " + kSettingsFileName + " " + why);
}

// Opens the settings file, asking for the program disk while the drive is not ready.
Status openSettings(Program& p, FileHandle& file) {
  for (;;) {
    const Status status = p.platform.files.openRandom(kSettingsFileName, file);
    if (!status.is(error::kDiskNotReady)) return status;
    driveNotReady(p);
  }
}

bool isCreateError(const Status& status) {
  return status.is(error::kDiskFull) || status.is(error::kTooManyFiles) ||
         status.is(error::kPermissionDenied);
}

}  // namespace

void readSettings(Program& p) {
  FileSystem& files = p.platform.files;
  for (;;) {
    FileHandle file = kNoFile;
    Status status = openSettings(p, file);
    if (isCreateError(status)) endWithoutSettings(p, "is missing and cannot be created");
    if (!status.ok()) reportFatalError(p, status);

    std::int64_t length = 0;
    status = files.fileLength(file, length);
    if (!status.ok()) {
      files.discard(file);
      reportFatalError(p, status);
    }
    if (length == 0) {
      files.discard(file);
      (void)files.remove(kSettingsFileName);
      endWithoutSettings(p, "is missing: install the suite first");
    }

    std::array<std::uint8_t, SettingsRecord::kLength> bytes{};
    status = files.read(file, 0, bytes);
    if (status.is(error::kDiskNotReady)) {
      files.discard(file);
      driveNotReady(p);
      continue;
    }
    if (!status.ok()) {
      files.discard(file);
      reportFatalError(p, status);
    }
    SettingsRecord record(std::string(bytes.begin(), bytes.end()));
    if (!record.valid()) {
      files.discard(file);
      endWithoutSettings(p, "is not a valid settings file");
    }

    // From now on the disk copy says that nothing is pending.
    const char letter = record.handOverLetter();
    record.setHandOverLetter('@');
    status = writeRecordAndClose(files, file, record);
    if (status.is(error::kDiskNotReady)) {
      driveNotReady(p);
      continue;
    }
    if (isCreateError(status)) endWithoutSettings(p, "cannot be written");
    if (!status.ok()) reportFatalError(p, status);
    record.setHandOverLetter(letter);
    p.settings = record;
    return;
  }
}

void writeSettings(Program& p) {
  FileSystem& files = p.platform.files;
  for (;;) {
    FileHandle file = kNoFile;
    Status status = openSettings(p, file);
    if (!status.ok()) reportFatalError(p, status);
    status = writeRecordAndClose(files, file, p.settings);
    if (status.is(error::kDiskNotReady)) {
      driveNotReady(p);
      continue;
    }
    if (!status.ok()) reportFatalError(p, status);
    return;
  }
}

}  // namespace qk
