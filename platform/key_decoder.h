// Turns the bytes a terminal sends into keys as the programs see them (`Key`, the two
// characters of `lastKey`). Pure: it reads no device and keeps no clock. The console feeds it
// what it reads and tells it when the escape timeout has passed.
//
// What the bytes become:
// - ASCII and control codes: the key of that code (Ctrl+C is code 3). Backspace (127 or 8)
//   is 8, Enter (CR or LF) is 13, a NUL byte (Ctrl+Space) is the unknown extended key.
// - One UTF-8 character: its PC code where code page 437 has it, otherwise
//   `kForeignCharacterKey`. A byte that is not UTF-8 is also `kForeignCharacterKey`.
// - Escape sequences, in all the common variants whatever terminal sends them:
//   arrows ESC [ A-D or ESC O A-D; Home ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~; End ESC [ F,
//   ESC O F, ESC [ 4 ~, ESC [ 8 ~; PgUp ESC [ 5 ~; PgDn ESC [ 6 ~; F1-F4 ESC O P-S,
//   ESC [ 11-14 ~ or ESC [ [ A-D; F5 ESC [ 15 ~ or ESC [ [ E; F6-F10 ESC [ 17-21 ~.
//   The keypad in application mode gives its characters: ESC O p-y the digits, ESC O j * ,
//   k +, l ",", m -, n ., o /, X =, and ESC O M is Enter.
//   Modifiers (ESC [ 1 ; 2 A and the like): Shift on the cursor keys is ignored, as the PC
//   ignored it; every other modified key is the unknown extended key.
//   Any other complete sequence (Alt+letter as ESC letter included) is one unknown extended
//   key, `Key::extended(scan::kUnknown)`, which no screen accepts.
// - A lone ESC is held until the console says no more bytes came in time
//   (`flushPendingEscape`); then it is Esc. ESC ESC is Esc, and the second ESC starts anew.
// - The terminal's answers to the platform's queries are consumed and recorded, never
//   delivered as keys: the device attributes (ESC [ ? ... c; the secondary answer ESC [ > ... c
//   is only consumed), the kitty graphics answer (ESC _ G i=... ; OK ESC \, or an error text in
//   place of OK; any other ESC _ ... ESC \ is consumed too) and the cell size in pixels
//   (ESC [ 6 ; height ; width t, the answer to ESC [ 16 t). The
//   bracketed-paste markers (ESC [ 200 ~ and ESC [ 201 ~) are dropped and the pasted text
//   arrives as typed keys.
// - Garbage never stalls the decoder: a control byte or ESC inside a sequence ends it as an
//   unknown key and is then decoded itself; a sequence longer than `kMaxSequenceBytes` becomes
//   one unknown key and its remaining parameter bytes are skipped.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key.h"

namespace qk {

// A typed character that code page 437 does not have. Its code, 255, is above 127, so field
// input refuses it and every screen takes it for a wrong key. Its second character is also 255
// (an ordinary key has NUL there), which tells it apart from a typed code 255 (the PC's
// non-breaking space).
inline constexpr Key kForeignCharacterKey{static_cast<char>(0xFF), static_cast<char>(0xFF)};

class KeyDecoder {
 public:
  static constexpr std::size_t kMaxSequenceBytes = 128;

  // Takes the bytes as they came from the terminal and decodes every key they complete. A
  // sequence split across calls is assembled.
  void feed(std::string_view bytes);

  // The oldest decoded key not taken yet; nullopt when there is none.
  std::optional<Key> next();

  // True while the bytes fed end inside a sequence: an ESC, part of an escape sequence or of
  // a UTF-8 character. The console then waits at most the escape timeout for the rest.
  bool hasPending() const { return !pending_.empty() || skipping_; }

  // No more bytes came within the escape timeout. A held lone ESC becomes Esc, any other
  // incomplete escape sequence one unknown key, a partial UTF-8 character the foreign
  // character key.
  void flushPendingEscape();

  // Forgets the keys decoded but not taken (the bytes of an incomplete sequence stay).
  void dropKeys() { keys_.clear(); }

  // Whether a device-attributes answer has been seen, and whether it listed sixel graphics
  // (attribute 4 in the answer of a VT220-class terminal).
  bool deviceAttributesSeen() const { return attributesSeen_; }
  bool sixelListed() const { return sixelListed_; }

  // Whether a kitty graphics answer has been seen, and whether it said OK (an error text says
  // the terminal knows the protocol but cannot show the picture asked about).
  bool kittyGraphicsAnswered() const { return kittyGraphicsAnswered_; }
  bool kittyGraphicsOk() const { return kittyGraphicsOk_; }

  // The size of a character cell in pixels, from the latest answer to ESC [ 16 t; nullopt
  // before one arrived or when it said 0. `cellSizeAnswered` tells that an answer came at all.
  struct CellPixels {
    int width = 0;
    int height = 0;
    bool operator==(const CellPixels&) const = default;
  };
  const std::optional<CellPixels>& cellSize() const { return cellSize_; }
  bool cellSizeAnswered() const { return cellSizeAnswered_; }

 private:
  void decodePending();
  std::size_t skipSequenceRest(std::string_view bytes);
  void recordDeviceAttributes(std::string_view parameters);
  void recordKittyGraphics(std::string_view text);
  void recordCellSize(std::string_view parameters);

  std::string pending_;
  std::deque<Key> keys_;
  bool skipping_ = false;
  bool attributesSeen_ = false;
  bool sixelListed_ = false;
  bool kittyGraphicsAnswered_ = false;
  bool kittyGraphicsOk_ = false;
  bool cellSizeAnswered_ = false;
  std::optional<CellPixels> cellSize_;
};

}  // namespace qk
