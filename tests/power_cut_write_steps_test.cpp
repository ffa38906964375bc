#include "platform/fake/power_cut_write_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/scratch_folder.h"
#include "tests/whole_file_helpers.h"

namespace qk {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;

enum class Step {
  kCreate, kWrite, kSyncFile, kStartSync, kClose, kSyncClosed, kRename, kSyncFolder, kRemoveOld
};

// What a disk keeps of a sequence of steps when the power goes right after them: the name
// "DATA" held "OLD" (synced long ago); the steps make ".DATA.tmp" with "NEW" and rename it over.
struct Case {
  const char* what;
  std::vector<Step> steps;
  std::optional<std::string> data;       // DATA after the cut
  std::optional<std::string> temporary;  // .DATA.tmp after the cut
};

const Case kCases[] = {
    {"nothing done", {}, "OLD", std::nullopt},
    {"written, not synced", {Step::kCreate, Step::kWrite}, "OLD", std::nullopt},
    {"file synced, folder not", {Step::kCreate, Step::kWrite, Step::kSyncFile}, "OLD",
     std::nullopt},
    {"folder synced before the file",
     {Step::kCreate, Step::kWrite, Step::kSyncFolder},
     "OLD",
     ""},
    {"synced both, not renamed",
     {Step::kCreate, Step::kWrite, Step::kSyncFile, Step::kClose, Step::kSyncFolder},
     "OLD",
     "NEW"},
    {"renamed, folder not synced",
     {Step::kCreate, Step::kWrite, Step::kSyncFile, Step::kClose, Step::kRename},
     "OLD",
     std::nullopt},
    {"renamed without the file synced",
     {Step::kCreate, Step::kWrite, Step::kClose, Step::kRename, Step::kSyncFolder},
     "",
     std::nullopt},
    {"the whole write",
     {Step::kCreate, Step::kWrite, Step::kSyncFile, Step::kClose, Step::kRename,
      Step::kSyncFolder},
     "NEW",
     std::nullopt},
    // Many files made durable together: written and closed first, synced by name later.
    {"sync started, not finished",
     {Step::kCreate, Step::kWrite, Step::kStartSync, Step::kClose, Step::kSyncFolder},
     "OLD",
     ""},
    {"synced by name, renamed, folder not synced",
     {Step::kCreate, Step::kWrite, Step::kStartSync, Step::kClose, Step::kSyncClosed,
      Step::kRename},
     "OLD",
     std::nullopt},
    {"synced by name, renamed, folder synced",
     {Step::kCreate, Step::kWrite, Step::kStartSync, Step::kClose, Step::kSyncClosed,
      Step::kRename, Step::kSyncFolder},
     "NEW",
     std::nullopt},
    {"removal not synced", {Step::kRemoveOld}, "OLD", std::nullopt},
    {"removal synced", {Step::kRemoveOld, Step::kSyncFolder}, std::nullopt, std::nullopt},
};

std::optional<std::string> hostFile(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PowerCutWriteSteps, KeepOnlyWhatWasSyncedAtTheCut) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const ScratchFolder folder;
    const std::string data = folder.file("DATA");
    const std::string temporary = folder.file(".DATA.tmp");
    std::ofstream(data, std::ios::binary) << "OLD";
    PowerCutWriteSteps steps(PosixWriteSteps::shared());
    steps.record();
    int fd = -1;
    for (const Step step : c.steps) {
      Status status;
      switch (step) {
        case Step::kCreate: status = steps.createFile(temporary, std::nullopt, fd); break;
        case Step::kWrite: status = steps.writeFile(fd, bytesOf("NEW")); break;
        case Step::kSyncFile: status = steps.syncFile(fd); break;
        case Step::kStartSync: status = steps.startSync(fd); break;
        case Step::kSyncClosed: status = steps.syncClosedFile(temporary); break;
        case Step::kClose: status = steps.closeFile(fd); fd = -1; break;
        case Step::kRename: status = steps.renameFile(temporary, data); break;
        case Step::kSyncFolder: status = steps.syncFolder(folder.path()); break;
        case Step::kRemoveOld: steps.removeFile(data); break;
      }
      ASSERT_TRUE(status.ok()) << status.context();
    }
    steps.cutPower();
    EXPECT_TRUE(steps.powerIsCut());
    EXPECT_EQ(hostFile(data), c.data);
    EXPECT_EQ(hostFile(temporary), c.temporary);
    // With the power off nothing more reaches the disk.
    EXPECT_EQ(steps.renameFile(data, temporary).code(), 71);
    steps.removeFile(data);
    EXPECT_EQ(hostFile(data), c.data);
    if (fd >= 0) (void)steps.closeFile(fd);
  }
}

// The cut comes just before the chosen step, which is not done.
TEST(PowerCutWriteSteps, CutBeforeTheChosenStep) {
  const ScratchFolder folder;
  const std::string path = folder.file(".DATA.tmp");
  PowerCutWriteSteps steps(PosixWriteSteps::shared());
  steps.record(2);
  int fd = -1;
  ASSERT_TRUE(steps.createFile(path, std::nullopt, fd).ok());
  EXPECT_TRUE(fs::exists(path));  // done on the disk, not yet durable
  EXPECT_EQ(steps.writeFile(fd, bytesOf("NEW")).code(), 71);
  EXPECT_TRUE(steps.powerIsCut());
  EXPECT_EQ(steps.steps(), 2);
  EXPECT_FALSE(fs::exists(path));
  (void)steps.closeFile(fd);

  // Stopped, the steps go to the disk again and nothing is recorded.
  steps.stop();
  ASSERT_TRUE(steps.createFile(path, std::nullopt, fd).ok());
  ASSERT_TRUE(steps.closeFile(fd).ok());
  steps.cutPower();
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace qk
