/*
 * Runs libvterm as a terminal in memory, so that tests can feed it output bytes and ask what a
 * user would see. feed() passes the bytes on; while it parses them, libvterm calls the functions
 * in Callbacks, which record cursor visibility, bells, replies and unrecognised sequences in the
 * object. The readers then query cells and cursor, with rows and columns counted from 1 where
 * libvterm counts from 0. libvterm holds the object's address, so the object must stay in place
 * while the terminal exists.
 */
#include "tests/support/emulated_terminal.h"

#include <vterm.h>

#include <utility>

#include "platform/cp437.h"

namespace qk {
namespace {

int paletteIndex(const VTermColor& colour, bool foreground) {
  // The default flag stands beside the colour's type, so it is tested first; otherwise a default
  // colour would come back as an index or as -2.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct RGB colour: the console never sends one
}

int shownRgb(const VTermScreen* screen, VTermColor colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  // Converts in place, which is harmless because `colour` is a copy. Red 170, green 85 and blue 0
  // are then packed as 0xAA5500.
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
}

std::string csiText(const char* leader, const long args[], int argcount, const char* intermed,
                    char command) {
  std::string text = "CSI ";
  if (leader != nullptr) text += leader;
  for (int i = 0; i < argcount; ++i) {
    if (i > 0) text += ';';
    // A missing argument keeps its place between the semicolons, as in "CSI ;5H", so it can be
    // told from a 0 that was sent.
    if (!CSI_ARG_IS_MISSING(args[i])) text += std::to_string(CSI_ARG(args[i]));
  }
  if (intermed != nullptr) text += intermed;
  text += command;
  return text;
}

}  // namespace

// libvterm calls plain C functions; these forward to the object in `user`.
struct EmulatedTerminal::Callbacks {
  static EmulatedTerminal& self(void* user) { return *static_cast<EmulatedTerminal*>(user); }

  static int setTerminalProperty(VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE) self(user).cursorVisible_ = value->boolean != 0;
    if (property == VTERM_PROP_ALTSCREEN) self(user).alternateScreen_ = value->boolean != 0;
    return 1;
  }
  static int bell(void* user) {
    ++self(user).bells_;
    return 1;
  }
  static int control(unsigned char code, void* user) {
    self(user).unrecognised_.push_back("control " + std::to_string(code));
    return 1;
  }
  static int csi(const char* leader, const long args[], int argcount, const char* intermed,
                 char command, void* user) {
    self(user).unrecognised_.push_back(csiText(leader, args, argcount, intermed, command));
    return 1;
  }
  static int osc(const char* command, std::size_t length, void* user) {
    // The bytes come with a length and no closing zero, so the string needs both.
    self(user).unrecognised_.push_back("OSC " + std::string(command, length));
    return 1;
  }
  static int dcs(const char* command, std::size_t length, void* user) {
    self(user).unrecognised_.push_back("DCS " + std::string(command, length));
    return 1;
  }
  static void output(const char* bytes, std::size_t length, void* user) {
    self(user).answers_.append(bytes, length);
  }

  // libvterm keeps a pointer to this table instead of copying it, so it must have static storage;
  // events with a null entry are passed over.
  static constexpr VTermScreenCallbacks kScreen = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &setTerminalProperty,
      .bell = &bell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };

  static constexpr VTermParserCallbacks kUnrecognised = {
      .text = nullptr,
      .control = &control,
      .escape = nullptr,
      .csi = &csi,
      .osc = &osc,
      .dcs = &dcs,
      .resize = nullptr,
  };
};

EmulatedTerminal::EmulatedTerminal(int rows, int columns)
    : columns_(columns), vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &Callbacks::output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &Callbacks::kScreen, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &Callbacks::kUnrecognised, this);
  // The alternate screen must be enabled before a program can switch to it. The reset comes last,
  // when the callbacks are in place.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// Frees the screen along with the terminal, so screen_ needs no release of its own.
EmulatedTerminal::~EmulatedTerminal() { vterm_free(vterm_); }

void EmulatedTerminal::feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

EmulatedTerminal::Glyph EmulatedTerminal::at(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  Glyph glyph;
  // An empty cell holds 0, in which case the glyph keeps its default character; of combined
  // characters only the first is taken.
  if (cell.chars[0] != 0) glyph.character = static_cast<char32_t>(cell.chars[0]);
  glyph.foreground = paletteIndex(cell.fg, true);
  glyph.background = paletteIndex(cell.bg, false);
  glyph.foregroundRgb = shownRgb(screen_, cell.fg, true);
  glyph.backgroundRgb = shownRgb(screen_, cell.bg, false);
  glyph.bold = cell.attrs.bold != 0;
  glyph.blink = cell.attrs.blink != 0;
  glyph.reverse = cell.attrs.reverse != 0;
  return glyph;
}

std::string EmulatedTerminal::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column)
    cp437::appendUtf8(text, at(row, column).character);
  return text;
}

int EmulatedTerminal::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int EmulatedTerminal::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

// Empties the store as it returns it, so the next call gives only newer replies.
std::string EmulatedTerminal::takeAnswers() { return std::exchange(answers_, {}); }

}  // namespace qk
