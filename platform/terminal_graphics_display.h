// The graphics display of the real machine: the graphics screen on the terminal of a
// TerminalConsole, in the sharpest form the terminal can show.
//
// - Sixel graphics when the terminal's device attributes list them, or the kitty graphics
//   protocol (a PNG) when the terminal answers its query with OK (kitty is taken when both
//   are there: its colours are exact). The picture is the screen scaled by the largest whole
//   factor that fits the terminal's size in pixels (at least 1, at most 8), centred on the cell
//   grid, the cursor hidden (a sixel picture that fills the terminal's height is drawn from the
//   top left: see Placement).
// - Otherwise, on a colour terminal of at least 80x25, the symbol form (SymbolPicture): the
//   screen in coloured symbols on the top left 80x25 cells with the text as characters.
// - Otherwise graphics mode is refused with a device fault (25).
// The terminal is asked once, at the first canShowPixels or enterGraphicsMode; a terminal that
// answers nothing gets the symbol form after kAnswerWaitMs (an answer that comes later counts
// from the next question on).
//
// In graphics mode the console sends no text screen. A resize sends the last picture again at
// the new scale; the symbol form on a terminal smaller than 80x25 gives way to the console's
// small-terminal message and is sent again, as last shown, once the terminal is large enough; handing the terminal back (suspend, restore) leaves graphics mode first, so no
// pixels stay behind. Leaving removes every pixel (kitty: the image is deleted; otherwise the
// screen is cleared) and the console repaints the whole text screen at its next show.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics_display.h"
#include "platform/symbol_picture.h"
#include "platform/terminal_console.h"

namespace qk {

class TerminalGraphicsDisplay final : public GraphicsDisplay, private GraphicsModeOwner {
 public:
  // How the screen is shown.
  enum class Form { kNone, kSixel, kKitty, kSymbols };
  // How long the first question waits for the terminal's answers, so that a terminal that
  // answers nothing shows the symbol form within 100 ms.
  static constexpr int kAnswerWaitMs = 80;
  // The id of the picture in the kitty protocol.
  static constexpr int kKittyImageId = 1729;

  explicit TerminalGraphicsDisplay(TerminalConsole& console);
  // The same, for runOnHost (platform/host.h).
  static std::unique_ptr<GraphicsDisplay> make(TerminalConsole& console);
  ~TerminalGraphicsDisplay() override;
  TerminalGraphicsDisplay(const TerminalGraphicsDisplay&) = delete;
  TerminalGraphicsDisplay& operator=(const TerminalGraphicsDisplay&) = delete;

  bool canShowPixels() override;
  Status enterGraphicsMode() override;
  Status show(const GraphicsScreen& screen) override;
  void leaveGraphicsMode() override;

  // The form the screen is shown in (asks the terminal the first time).
  Form form();

  // Where a picture goes: its scale and the cell (from 1) of its top left corner.
  struct Placement {
    int scale = 1;
    int row = 1;
    int column = 1;
    // The picture reaches into the last text row. A sixel picture there would make the
    // terminal scroll (its cursor moves below the picture), so it is drawn in sixel display
    // mode instead, which puts it at the top left and never scrolls.
    bool reachesLastRow = false;
    bool operator==(const Placement&) const = default;
  };
  // The placement for the terminal's present size.
  Placement placement() const;

 private:
  void terminalResized() override;
  void leaveForTextMode() override;
  bool drawsOnTextCells() const override { return symbols_ != nullptr; }
  // The bytes that show `screen` in the pixel forms.
  Status pictureBytes(const GraphicsScreen& screen, const Placement& place, std::string& bytes);
  Status send(const GraphicsScreen& screen);

  TerminalConsole& console_;
  bool asked_ = false;
  bool answered_ = false;  // the device attributes have come: every answer is in
  Form pixelForm_ = Form::kNone;  // sixel or kitty when the terminal has them
  bool inGraphicsMode_ = false;
  std::unique_ptr<SymbolPicture> symbols_;
  std::optional<Placement> shownPlacement_;  // of the picture on the screen, if any
  std::optional<GraphicsScreen> lastScreen_;
};

}  // namespace qk
