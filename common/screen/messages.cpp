#include "common/screen/messages.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "common/screen/screen_output.h"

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

// `text` on the message line in its colour, the cursor left after it. A message replaces the one
// there in place; only what a longer notice reached beyond both is blanked, so that the next key
// wait still clears all that is shown.
void showOnMessageLine(Program& p, std::string_view text, int columns) {
  text = text.substr(0, static_cast<std::size_t>(columns));
  const int width = std::max(kMessageColumns, static_cast<int>(text.size()));
  const int shown = p.messageLineClear ? 0 : p.messageLineWidth;
  useTextColours(p);
  if (shown > width) printAt(p, 25, width + 1, std::string(static_cast<std::size_t>(shown - width), ' '));
  p.screen.locate(25, 1);
  p.screen.setColour(p.colours.error, p.colours.background);
  p.screen.print(text);
  useTextColours(p);
  p.messageLineClear = false;
  p.messageLineWidth = width;
}

}  // namespace

void showError(Program& p, std::string_view message) {
  showOnMessageLine(p, message, kMessageColumns);
  p.platform.console.beep();
}

void showNotice(Program& p, std::string_view notice) { showOnMessageLine(p, notice, kNoticeColumns); }

void wrongKey(Program& p) { showError(p, "Wrong key pressed, try again."); }

std::string_view diskErrorText(int code) {
  for (const auto& [known, text] : kDiskErrorTexts) {
    if (known == code) return text;
  }
  return {};
}

void showDiskError(Program& p, const Status& status) { showError(p, diskErrorText(status.code())); }

}  // namespace qk
