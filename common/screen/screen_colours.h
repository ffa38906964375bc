// The six colour roles of every text screen and the ten text colour schemes that fill them.
#pragma once

namespace qk {

struct ScreenColours {
  int background = 0;
  int text = 7;
  int blockBackground = 7;
  int blockText = 0;
  int highlight = 15;
  int error = 31;
};

// The blink bit of a text-mode colour number (16 and above blink).
inline constexpr int kBlinkBit = 16;
// A colour without its blink bit: the error colour for a warning word that is to stand out
// without blinking.
constexpr int withoutBlink(int colour) { return colour & ~kBlinkBit; }

struct TextScheme {
  ScreenColours colours;
  bool colourSwitch = false;
};

// The scheme for the digit at position 19 of the settings record: "0"-"9", any other
// character is scheme 0.
const TextScheme& textSchemeFor(char digit);

}  // namespace qk
