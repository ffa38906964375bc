/*
 * Asks for one key and records the choice in the history header held in memory. setScaleOption
 * shows the question with the option in force, then waits until N, L or Esc is pressed;
 * storeScaleOption marks the history unsaved, as nothing is written to disk here.
 */
#include "entry/scale_command.h"

#include "common/data/ascii_case.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/screen_output.h"

namespace qk::entry {

namespace {

constexpr std::size_t kScaleCharacter = 3;  // the 4th character of the option field

// Rows 19-22: the question, the keys and the option now in force.
void explainScales(Program& p, const EntryScreen& s) {
  useTextColours(p);
  printAt(p, 19, 1, "Specify log or linear price/volume scales for this chart:");
  p.screen.locate(20, 1);
  printKeyPrompt(p, {"(Press ", "N", " if you want Non-linear {logarithmic} volume and"});
  p.screen.locate(21, 1);
  printKeyPrompt(p, {"price scales, or ", "L", " for Linear scales.  Or, press the ", "Esc"});
  p.screen.locate(22, 1);
  printKeyPrompt(p, {"key to retain the now-active option for ", logScales(s.history.header) ? "  log " : "linear",
                     " scaling.)"});
}

void storeScaleOption(EntryScreen& s, char letter) {
  std::string& option = s.history.header.optionField;
  // A shorter field is filled with blanks to four characters first; an empty one given N becomes
  // three blanks and N.
  if (option.size() <= kScaleCharacter) option.resize(kScaleCharacter + 1, ' ');
  option[kScaleCharacter] = letter;
  s.unsaved = true;
}

}  // namespace

bool logScales(const HistoryHeader& header) {
  return header.optionField.size() > kScaleCharacter && header.optionField[kScaleCharacter] == 'N';
}

Redraw setScaleOption(Program& p, EntryScreen& s) {
  clearCommandArea(p);
  explainScales(p, s);
  for (;;) {
    const Key key = waitKeyAt(p, 19, 58);
    // Esc returns before anything is stored, so the option and the unsaved mark stay as they were.
    if (escPressed(key)) return Redraw::kCommandArea;
    const char letter = asciiCapital(key.first);
    if (letter == 'N' || letter == 'L') {
      storeScaleOption(s, letter);
      return Redraw::kCommandArea;
    }
    wrongKey(p);
  }
}

}  // namespace qk::entry
