// One key as the programs see it: the two characters of `lastKey`. An ordinary key is its PC
// character code followed by NUL; an extended key (arrows, Home, End, PgUp, PgDn, F1-F10) is NUL
// followed by its scan-code character.
#pragma once

#include <cstdint>

namespace qk {

struct Key {
  char first = 0;
  char second = 0;

  static constexpr Key character(std::uint8_t code) { return Key{static_cast<char>(code), 0}; }
  static constexpr Key extended(char scanCode) { return Key{0, scanCode}; }

  bool isExtended() const { return first == 0 && second != 0; }
  bool isNone() const { return first == 0 && second == 0; }
  std::uint8_t code() const { return static_cast<std::uint8_t>(first); }
  bool operator==(const Key&) const = default;
};

// Scan-code characters of the extended keys the screens use.
namespace scan {
inline constexpr char kUp = 'H';
inline constexpr char kDown = 'P';
inline constexpr char kLeft = 'K';
inline constexpr char kRight = 'M';
inline constexpr char kHome = 'G';
inline constexpr char kEnd = 'O';
inline constexpr char kPageUp = 'I';
inline constexpr char kPageDown = 'Q';
inline constexpr char kF1 = ';';  // F1-F10 are ';' to 'D'
// An escape sequence the suite does not know: one extended key that no screen accepts.
inline constexpr char kUnknown = '\x7f';
}  // namespace scan

namespace keycode {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
}  // namespace keycode

}  // namespace qk
