#include "common/screen/help_viewer.h"

#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/disk_prompts.h"
#include "common/screen/fatal_report.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk {

namespace {

// The trap of the open and of the reads.
DiskAnswer helpTrap(Program& p, const Status& status) {
  if (status.is(error::kFileNotFound)) {
    showError(p, "Help screen not available.");
    return DiskAnswer::kGiveUp;
  }
  if (status.is(error::kDiskNotReady)) {
    showDiskError(p, status);
    return askForDisketteAtRow24(p);
  }
  reportFatalError(p, status);
}

void clearForPage(Program& p) {
  useTextColours(p);
  p.screen.clear();
}

}  // namespace

bool showHelp(Program& p, std::string_view fileName) {
  FileSystem& files = p.platform.files;
  bool helpShown = false;
  for (;;) {  // each pass shows the file from its first line
    FileHandle file = kNoFile;
    Status status = files.openText(fileName, file);
    if (!status.ok()) {
      if (helpTrap(p, status) == DiskAnswer::kRetry) continue;
      return helpShown;
    }
    helpShown = true;
    clearForPage(p);
    int row = 1;
    while (!files.endOfFile(file)) {
      std::string line;
      status = files.readLine(file, line, 255);
      while (!status.ok()) {
        if (helpTrap(p, status) == DiskAnswer::kGiveUp) {
          files.discard(file);
          return helpShown;
        }
        status = files.readLine(file, line, 255);
      }
      if (row >= 24) {
        p.screen.locate(24, 1);
        printKeyPrompt(p, {"Press ", "Enter", " to see next Help screen, or ", "Esc",
                           " to cancel Help screen display."});
        if (waitEnterOrEsc(p)) {
          files.discard(file);
          return helpShown;
        }
        clearForPage(p);
        row = 1;
      }
      p.screen.locate(row, 1);
      p.screen.printLine(line);
      ++row;
    }
    files.discard(file);
    p.screen.locate(24, 1);
    printKeyPrompt(p, {"Finished - press ", "Enter", " to see Help screens again, or ", "Esc",
                       " to return to menu."});
    if (waitEnterOrEsc(p)) return helpShown;
  }
}

}  // namespace qk
