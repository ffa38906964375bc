#include "common/screen/settings_file.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/screen/data_file_traps.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/messages.h"
#include "common/data/random_file.h"
#include "common/screen/start_up.h"

namespace qk {

namespace {

// Writes the record as record 1 and closes the file, which commits it; on failure the file on
// disk is as it was.
Status writeRecordAndClose(RandomFile& file, const SettingsRecord& record) {
  const std::span<const std::uint8_t> bytes{
      reinterpret_cast<const std::uint8_t*>(record.bytes().data()),
      static_cast<std::size_t>(SettingsRecord::kLength)};
  if (Status status = file.write(0, bytes); !status.ok()) return status;
  return file.close();
}

// A drive that is not ready: its message and the row-24 program-disk prompt, where Esc returns
// to DOS; the caller then tries again from the open.
DiskAnswer askForProgramDisk(Program& p, const Status& status) {
  showDiskError(p, status);
  askProgramDisketteAtRow24(p);
  return DiskAnswer::kRetry;
}

[[noreturn]] void endWithoutSettings(Program& p, const std::string& why) {
  quitToDos(p, std::string(p.name()) + ": " + kSettingsFileName + " " + why);
}

}  // namespace

void readSettings(Program& p) {
  for (;;) {
    RandomFile file(p.platform.files);
    const OpenEnd opened = openExistingFile(p, file, kSettingsFileName, askForProgramDisk);
    if (opened == OpenEnd::kTryAgain) continue;
    // Also when it is missing and cannot even be created: the suite was never installed here.
    if (opened != OpenEnd::kOpen) endWithoutSettings(p, "is missing: install the suite first");

    std::array<std::uint8_t, SettingsRecord::kLength> bytes{};
    Status status = file.read(0, bytes);
    if (status.is(error::kDiskNotReady)) {
      file.discard();
      askForProgramDisk(p, status);
      continue;
    }
    if (!status.ok()) reportFatalError(p, status);
    SettingsRecord record(std::string(bytes.begin(), bytes.end()));
    if (!record.valid()) endWithoutSettings(p, "is not a valid settings file");

    // From now on the disk copy says that nothing is pending.
    const char letter = record.handOverLetter();
    record.setHandOverLetter('@');
    status = writeRecordAndClose(file, record);
    if (status.is(error::kDiskNotReady)) {
      askForProgramDisk(p, status);
      continue;
    }
    if (isWriteError(status)) endWithoutSettings(p, "cannot be written");
    if (!status.ok()) reportFatalError(p, status);
    record.setHandOverLetter(letter);
    p.settings = record;
    return;
  }
}

void writeSettings(Program& p) {
  for (;;) {
    RandomFile file(p.platform.files);
    Status status = file.open(kSettingsFileName);
    if (status.ok()) status = writeRecordAndClose(file, p.settings);
    if (status.is(error::kDiskNotReady)) {
      file.discard();
      askForProgramDisk(p, status);
      continue;
    }
    if (!status.ok()) reportFatalError(p, status);
    return;
  }
}

}  // namespace qk
