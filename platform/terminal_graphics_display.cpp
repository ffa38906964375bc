/*
 * Draws a graphics screen on a terminal by writing escape sequences through the console. The form
 * is chosen on entering graphics mode: kitty or sixel pixels, else symbols on the text cells.
 * After that, a set `symbols_` marks the symbol form, and the pixel forms encode the whole picture
 * for each send. `show` keeps a copy of the screen before sending it, so that a resize reported by
 * the console can draw it again without the caller. Because leaving writes to the console, also
 * from the destructor, the console must outlive this object.
 */
#include "platform/terminal_graphics_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics_png.h"
#include "platform/kitty_picture.h"
#include "platform/sixel_picture.h"

namespace qk {

namespace {

// Attributes are reset before erasing, because many terminals fill erased cells with the current
// background colour.
constexpr std::string_view kClearScreen = "\033[0m\033[H\033[2J";
// Sixel display mode (DECSDM): pictures from the top left of the screen, never scrolling it.
constexpr std::string_view kSixelDisplayModeOn = "\033[?80h";
constexpr std::string_view kSixelDisplayModeOff = "\033[?80l";

Status displayFault(const std::string& what) {
  return Status::failure(error::kDeviceFault, what);
}

// Rows and columns count from 1, as the terminal does.
std::string cursorTo(int row, int column) {
  return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The colours the terminal can show, as the symbol form needs them: direct colour when the
// environment says so, else what the terminal type says.
SymbolCanvas::Colours symbolColours(int terminalColours) {
  const char* colourTerm = std::getenv("COLORTERM");
  if (colourTerm != nullptr &&
      (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0))
    return SymbolCanvas::Colours::kDirect;
  // Fewer than 256 colours means 16: a terminal type with 88 gets `k16`.
  return terminalColours >= 256 ? SymbolCanvas::Colours::k256
                                                       : SymbolCanvas::Colours::k16;
}

}  // namespace

TerminalGraphicsDisplay::TerminalGraphicsDisplay(TerminalConsole& console) : console_(console) {}

std::unique_ptr<GraphicsDisplay> TerminalGraphicsDisplay::make(TerminalConsole& console) {
  return std::make_unique<TerminalGraphicsDisplay>(console);
}

TerminalGraphicsDisplay::~TerminalGraphicsDisplay() { leaveGraphicsMode(); }

// Until the attributes answer has come, each call looks again: the first waits up to
// `kAnswerWaitMs`, later ones 0 ms. The result can therefore change from symbols to pixels between
// two calls, even while symbols are on the screen.
TerminalGraphicsDisplay::Form TerminalGraphicsDisplay::form() {
  if (!answered_) {
    // A terminal that answers late is looked at again, without waiting, the next time.
    answered_ = console_.awaitDeviceAttributes(asked_ ? 0 : kAnswerWaitMs);
    asked_ = true;
    if (console_.kittyGraphicsSupported())
      pixelForm_ = Form::kKitty;
    else if (console_.sixelSupported())
      pixelForm_ = Form::kSixel;
  }
  // Whether symbols can be shown depends on the terminal's size at the time.
  if (pixelForm_ != Form::kNone) return pixelForm_;
  return console_.colourGraphicsPresent() ? Form::kSymbols : Form::kNone;
}

bool TerminalGraphicsDisplay::canShowPixels() {
  const Form shown = form();
  return shown == Form::kSixel || shown == Form::kKitty;
}

TerminalGraphicsDisplay::Placement TerminalGraphicsDisplay::placement() const {
  const std::optional<KeyDecoder::CellPixels> cell = console_.cellPixels();
  // Without a known cell size the picture goes unscaled to row 1, column 1.
  if (!cell || cell->width <= 0 || cell->height <= 0) return {};
  const int width = cell->width * console_.terminalColumns();
  const int height = cell->height * console_.terminalRows();
  // The lower bound 1 holds even when the picture is larger than the terminal; the margins below
  // would then be negative and are cut to 0.
  const int scale = std::clamp(std::min(width / kGraphicsWidth, height / kGraphicsHeight), 1,
                               kLargestGraphicsScale);
  const int left = std::max(0, (width - kGraphicsWidth * scale) / 2);
  // Rounds down to a whole cell: with 130 pixels left over and cells 20 high, the margin of 65
  // gives row 3, sent as 4.
  const int row = std::max(0, (height - kGraphicsHeight * scale) / 2) / cell->height;
  // With 25 rows of 20 pixels the last row starts at 480: a picture ending at 480 stays clear of
  // it, one ending at 481 does not.
  const bool reachesLastRow =
      row * cell->height + kGraphicsHeight * scale > (console_.terminalRows() - 1) * cell->height;
  return {scale, row + 1, left / cell->width + 1, reachesLastRow};
}

Status TerminalGraphicsDisplay::enterGraphicsMode() {
  if (inGraphicsMode_) return Status::success();
  const Form shown = form();
  if (shown == Form::kNone)
    return displayFault("enter graphics mode: this terminal shows neither pixels nor colours");
  console_.enterGraphicsMode(*this);
  if (!console_.writeRaw(kClearScreen)) {
    // Undone here because `inGraphicsMode_` is still false, so `leaveGraphicsMode` would return at
    // once.
    console_.leaveGraphicsMode();
    return displayFault("enter graphics mode: the terminal cannot be written");
  }
  if (shown == Form::kSymbols) {
    symbols_ = std::make_unique<SymbolPicture>(SymbolCanvas{
        TextScreen::kColumns, TextScreen::kRows, symbolColours(console_.colourCount())});
  }
  inGraphicsMode_ = true;
  return Status::success();
}

// Appends to `bytes` only after encoding succeeded, so a failure leaves it untouched.
Status TerminalGraphicsDisplay::pictureBytes(const GraphicsScreen& screen, const Placement& place,
                                             std::string& bytes) {
  std::string picture;
  if (pixelForm_ == Form::kSixel) {
    const Status status = encodeGraphicsSixel(screen, place.scale, picture);
    if (!status.ok()) return status;
  } else {
    std::string png;
    const Status status = encodeGraphicsPng(screen, place.scale, png);
    if (!status.ok()) return status;
    picture = kittyTransmission(png, kKittyImageId);
  }
  // A picture placed elsewhere (after a resize) first takes the old one away.
  if (shownPlacement_ && *shownPlacement_ != place)
    bytes += pixelForm_ == Form::kKitty ? kittyDeletion(kKittyImageId) : std::string(kClearScreen);
  if (pixelForm_ == Form::kSixel && place.reachesLastRow) {
    bytes += kSixelDisplayModeOn;
    bytes += picture;
    bytes += kSixelDisplayModeOff;
  } else {
    bytes += cursorTo(place.row, place.column);
    bytes += picture;
  }
  return Status::success();
}

Status TerminalGraphicsDisplay::send(const GraphicsScreen& screen) {
  std::string bytes;
  std::optional<Placement> place;
  // The console shows the small-terminal message meanwhile; the resize sends it.
  if (symbols_ && console_.waitingForRoom()) return Status::success();
  if (symbols_) {
    bytes = symbols_->update(screen);
  } else {
    place = placement();
    const Status status = pictureBytes(screen, *place, bytes);
    if (!status.ok()) return status;
  }
  if (!console_.writeRaw(bytes))
    return displayFault("show the graphics screen: the terminal cannot be written");
  // Recorded only once written, so the next send compares with the placement last written in full.
  if (place) shownPlacement_ = place;
  return Status::success();
}

Status TerminalGraphicsDisplay::show(const GraphicsScreen& screen) {
  if (!inGraphicsMode_) return displayFault("show the graphics screen: not in graphics mode");
  lastScreen_ = screen;
  return send(screen);
}

void TerminalGraphicsDisplay::terminalResized() {
  // A resize may come before the first `show`, when there is nothing to draw again.
  if (!inGraphicsMode_ || !lastScreen_) return;
  if (symbols_) {
    console_.writeRaw(kClearScreen);
    symbols_->forget();
  }
  // A resize has no caller to tell of a failure; the next show sends again and reports it.
  (void)send(*lastScreen_);
}

void TerminalGraphicsDisplay::leaveGraphicsMode() {
  if (!inGraphicsMode_) return;
  // `pixelForm_` may have become kitty through a late answer while symbols are shown; then there
  // is no image to delete.
  if (pixelForm_ == Form::kKitty && !symbols_) console_.writeRaw(kittyDeletion(kKittyImageId));
  console_.writeRaw(kClearScreen);
  console_.leaveGraphicsMode();
  inGraphicsMode_ = false;
  symbols_.reset();
  shownPlacement_.reset();
  lastScreen_.reset();
}

void TerminalGraphicsDisplay::leaveForTextMode() { leaveGraphicsMode(); }

}  // namespace qk
