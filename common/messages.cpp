/*
 * Puts error messages on row 25 and turns disk error codes into their texts. showError leaves
 * messageLineClear false, which makes nextKey blank the line at the next key.
 */
#include "common/messages.h"

#include <array>
#include <utility>

#include "common/screen_output.h"

namespace qk {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 6> kDiskErrorTexts{{
    {error::kDiskNotReady, "Disk drive not ready."},
    {error::kWrongDisk, kWrongDiskText},
    {error::kDiskFull, "Data disk is full!"},
    {error::kTooManyFiles, "Diskette directory is full!"},
    {error::kPermissionDenied, "Disk write protected-don't use original!"},
    {error::kPathNotFound, "Invalid disk drive / can't find sub-dir."},
}};

}  // namespace

void showError(Program& p, std::string_view message) {
  p.screen.locate(25, 1);
  p.screen.setColour(p.colours.error, p.colours.background);
  // Cut to the 40 columns that nextKey blanks, so no tail of a message stays behind.
  p.screen.print(message.substr(0, 40));
  useTextColours(p);
  p.messageLineClear = false;
  p.platform.console.beep();
}

void wrongKey(Program& p) { showError(p, "Wrong key pressed, try again."); }

std::string_view diskErrorText(int code) {
  for (const auto& [known, text] : kDiskErrorTexts) {
    if (known == code) return text;
  }
  // For an unlisted code showDiskError prints no text, but still beeps and marks the line as used.
  return {};
}

void showDiskError(Program& p, const Status& status) { showError(p, diskErrorText(status.code())); }

}  // namespace qk
