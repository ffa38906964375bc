/*
 * Draws the menu screen and answers its command keys, either by starting another program, by
 * ending in DOS or by repainting part of the screen. The key loop calls the handler bound to a
 * key, and the handler returns the earliest drawing step its work has spoiled. MenuState carries
 * the path code and the index entry count between the drawing steps and the handlers, while the
 * option letter in the settings decides which commands are offered.
 */
#include "menu/master_menu.h"

#include <string>

#include "common/screen/dialogue.h"
#include "common/screen/hang_up.h"
#include "common/screen/help_viewer.h"
#include "common/screen/key_loop.h"
#include "common/screen/keyboard.h"
#include "common/screen/messages.h"
#include "common/screen/hand_over.h"
#include "common/screen/screen_output.h"
#include "common/screen/settings_file.h"
#include "common/screen/start_up.h"
#include "menu/colour_options.h"
#include "menu/data_path.h"

namespace qk::menu {

namespace {

// Where the menu goes on after a command: the drawing steps, from the most to the least.
enum class Redraw { kEverything, kFromPath, kDisketteNotice, kPrompt, kKeyWait };


// The pieces are printed without a gap, so each brings its own blanks. Text colours are left set
// for whatever prints next.
void printLetterLine(Program& p, int row, int column, const char* letter,
                     std::initializer_list<const char*> text) {
  p.screen.locate(row, column);
  useHighlightColours(p);
  p.screen.print(letter);
  useTextColours(p);
  for (const char* piece : text) p.screen.print(piece);
}

// Starts at the cursor, so the caller has to place it first.
void printDashes(Program& p) {
  useHighlightColours(p);
  p.screen.print(std::string(75, '-'));
  useTextColours(p);
}

void drawTop(Program& p) {
  useTextColours(p);
  p.screen.clear();
  p.screen.locate(4, 1);
  p.screen.print("KARVELON SYSTEM            RE");
  p.screen.printLine("LEASE 2.54            MASTER MENU SCREEN");
  printDashes(p);
  printLetterLine(p, 6, 1, "W",
                  {" = update the current prices only,", " for all stocks which are tracked WEEKLY"});
  printLetterLine(p, 8, 1, "D",
                  {" = update the current prices only,", " for all stocks which are tracked  DAILY"});
  printLetterLine(p, 10, 1, "A",
                  {" = Add/delete/change a stock, or s", "elect a stock for data input or graphics"});
}

void drawPathLines(Program& p, int code) {
  printLetterLine(p, 12, 1, "S", {" = Specify the path (disk drive and/or"});
  printAt(p, 13, 1, "    sub-directory) for data files.  The");
  // "    path is now" fills columns 1 to 15, so the path starts at column 16. The 26 blanks wipe
  // an earlier, longer path from columns 16 to 41.
  printAt(p, 14, 1, "    path is now" + std::string(26, ' '));
  p.screen.locate(14, 16);
  useBlockColours(p);
  if (code == SettingsRecord::kNoPath)
    p.screen.print(" the default directory. ");
  else
    p.screen.print(" " + p.settings.dataPath() + " ");
  useTextColours(p);
}

// Step 4: the path part, with the dialogue while the stored path is unusable.
void drawPathPart(Program& p, MenuState& menu) {
  for (;;) {
    menu.pathStartCode = p.settings.pathStartCode();
    if (!storedPathValid(p.settings)) {
      showError(p, "No drive or sub-directory specified.");
    } else {
      drawPathLines(p, menu.pathStartCode);
      if (p.settings.handOverLetter() != 'I' || menu.handOverTested) return;
      // Set before the check, so that the next round of the loop, after the dialogue, shows the
      // path without testing it again.
      menu.handOverTested = true;
      const PathCheck check = checkDataPath(p, p.settings.dataPath());
      menu.entryCount = check.entryCount;
      if (check.end != PathCheck::End::kNotFound) return;
    }
    // The result can be ignored here because the loop starts over and judges the stored path
    // afresh.
    askDataPath(p, menu);
    clearRows(p, 21);
  }
}

void drawRightItems(Program& p) {
  switch (p.settings.optionLetter()) {
    case 'M':
      printLetterLine(p, 12, 52, "V", {" = Video display option"});
      printLetterLine(p, 14, 52, "H", {" = Help screen display"});
      printLetterLine(p, 16, 1, "M", {" = Market value analysis for portfolio"});
      printLetterLine(p, 16, 52, "Q", {" = Quit, return to DOS"});
      break;
    case 'V':
      printLetterLine(p, 12, 52, "V", {" = Video display option"});
      printLetterLine(p, 13, 52, "H", {" = Help screen display"});
      printLetterLine(p, 14, 52, "Q", {" = Quit, return to DOS"});
      break;
    default:
      printLetterLine(p, 12, 53, "H", {" = Help screen display"});
      printLetterLine(p, 14, 53, "Q", {" = Quit, return to DOS"});
      break;
  }
  // Leaves the row of the last item, so the dashes land on row 17 with option 'M' and on row 15
  // otherwise.
  p.screen.newLine();
  printDashes(p);
}

void drawDisketteNotice(Program& p, const MenuState& menu) {
  const int code = menu.pathStartCode;
  // The code also serves as a position in the settings. The place after it holds a colon when the
  // path begins with a drive, as in "B:\DATA\", and only then does the notice appear.
  if (!SettingsRecord::isPathStart(code) || p.settings.at(code + 1) != ':') return;
  useTextColours(p);
  p.screen.locate(21, 1);
  p.screen.print("It is OK to switch data diskettes now.  ");
  p.screen.printLine("DO NOT switch data diskettes at any");
  p.screen.print("other time, unless you are specifically ");
  p.screen.printLine("instructed by the program to do so.");
  useWarningColours(p);
  p.screen.print("WARNING:");
  useTextColours(p);
  p.screen.print(" Failure to heed this rule will ");
  p.screen.print("result in damage to the index file!");
}

// The menu clears its notice rows before it hands over.
[[noreturn]] void startFromMenu(Program& p, char letter, const char* program) {
  clearRows(p, 21);
  handOver(p, letter, program);
}

// Q, and the hang-up: the settings with nothing pending, with the path and colour schemes
// chosen in this run.
void saveSettingsForDos(Program& p) {
  // Has to come before the write, or the file would keep the earlier letter.
  p.settings.setHandOverLetter('@');
  writeSettings(p);
}

// Nothing is redrawn, so the rest of the menu stays as it is.
Redraw refuseKey(Program& p) {
  wrongKey(p);
  return Redraw::kKeyWait;
}

Redraw helpCommand(Program& p, MenuState&) {
  clearRows(p, 21);
  const bool helpShown =
      showHelp(p, p.settings.optionLetter() == 'M' ? "QKBONUS2.HLP" : p.profile.helpFile);
  // A shown help screen has replaced the menu. Without one, only the rows cleared above need their
  // notice and prompt back.
  return helpShown ? Redraw::kEverything : Redraw::kDisketteNotice;
}

Redraw quitCommand(Program& p, MenuState&) {
  clearRows(p, 21);
  // Saved first, because control does not come back from quitToDos.
  saveSettingsForDos(p);
  quitToDos(p);
}

// Needs no return value, since startFromMenu never returns.
Redraw addDeleteCommand(Program& p, MenuState&) { startFromMenu(p, 'A', "QKADDEL2"); }

Redraw specifyPathCommand(Program& p, MenuState& menu) {
  clearRows(p, 21);
  // A true result leaves the path lines standing and brings back only the prompt.
  if (askDataPath(p, menu)) {
    clearRows(p, 21);
    return Redraw::kPrompt;
  }
  if (menu.entryCount > 0) {
    clearRows(p, 21);
    return Redraw::kFromPath;
  }
  // No index, or an empty one, on the new path: straight on to adding securities.
  return addDeleteCommand(p, menu);
}

Redraw videoCommand(Program& p, MenuState&) {
  const char option = p.settings.optionLetter();
  if (option != 'V' && option != 'M') return refuseKey(p);
  chooseColourSchemes(p);
  // Applied before the return, so that the full redraw already uses the chosen colours.
  applyTextScheme(p);
  return Redraw::kEverything;
}

// Weekly and daily start the same program; only the hand-over letter differs.
Redraw weeklyCommand(Program& p, MenuState&) { startFromMenu(p, 'W', "QKTRANS2"); }
Redraw dailyCommand(Program& p, MenuState&) { startFromMenu(p, 'D', "QKTRANS2"); }

Redraw marketCommand(Program& p, MenuState&) {
  if (p.settings.optionLetter() != 'M') return refuseKey(p);
  startFromMenu(p, 'M', "QKPORTA2");
}

// Enters at the given step and falls through the later ones, so kDisketteNotice draws the notice
// and the prompt. The cases must stay in this order: drawPathPart refreshes the pathStartCode that
// drawDisketteNotice reads.
void redraw(Program& p, MenuState& menu, Redraw next) {
  switch (next) {
    case Redraw::kEverything:
      drawTop(p);
      [[fallthrough]];
    case Redraw::kFromPath:
      drawPathPart(p, menu);
      drawRightItems(p);
      [[fallthrough]];
    case Redraw::kDisketteNotice:
      drawDisketteNotice(p, menu);
      [[fallthrough]];
    case Redraw::kPrompt:
      printMenuPrompt(p);
      [[fallthrough]];
    case Redraw::kKeyWait:
      break;
  }
}

// Every letter is bound whatever the option, even one that drawRightItems leaves off the screen,
// so videoCommand and marketCommand test the option themselves.
constexpr KeyBindings<MenuState, Redraw> kKeys{{{'H', helpCommand},
                                               {'Q', quitCommand},
                                               {'S', specifyPathCommand},
                                               {'V', videoCommand},
                                               {'A', addDeleteCommand},
                                               {'W', weeklyCommand},
                                               {'D', dailyCommand},
                                               {'M', marketCommand}}};
constexpr KeyLoopScreen<MenuState, Redraw> kScreen{kKeys, redraw};

}  // namespace

// Same steps in the same order as redraw from kEverything; a change to one belongs in the other.
void drawMenu(Program& p, MenuState& menu) {
  drawTop(p);
  drawPathPart(p, menu);
  drawRightItems(p);
  drawDisketteNotice(p, menu);
  printMenuPrompt(p);
}

void masterMenu(Program& p) {
  startUp(p);
  // Lives for the whole run, which is what limits the hand-over path test to once.
  MenuState menu;
  // Set before the loop, so that a hang-up during it saves the settings just as Q does.
  p.hangUpWrite = saveSettingsForDos;
  runScreen(p, [&] { runKeyLoop(p, menu, kScreen, Redraw::kEverything); });
}

RunResult runMasterMenu(Platform& platform) {
  return runProgram(platform, profileOf(ProgramKind::kMasterMenu), masterMenu);
}

}  // namespace qk::menu
