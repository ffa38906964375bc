#include "menu/master_menu.h"

#include <string>

#include "common/dialogue.h"
#include "common/help_viewer.h"
#include "common/keyboard.h"
#include "common/messages.h"
#include "common/program_switch.h"
#include "common/screen_output.h"
#include "common/settings_file.h"
#include "common/start_up.h"
#include "menu/colour_options.h"
#include "menu/data_path.h"

namespace qk::menu {

namespace {

// Where the menu goes on after a command: the drawing steps, from the most to the least.
enum class Redraw { kEverything, kFromPath, kDisketteNotice, kPrompt, kKeyWait };

constexpr char kDispatch[] = "hHqQsSvVaAwWdDmM";
enum Command { kHelp = 1, kQuit, kSpecifyPath, kVideo, kAddDelete, kWeekly, kDaily, kMarket };

void printLetterLine(Program& p, int row, int column, const char* letter,
                     std::initializer_list<const char*> text) {
  p.screen.locate(row, column);
  useHighlightColours(p);
  p.screen.print(letter);
  useTextColours(p);
  for (const char* piece : text) p.screen.print(piece);
}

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
      menu.handOverTested = true;
      const PathCheck check = checkDataPath(p, p.settings.dataPath());
      menu.entryCount = check.entryCount;
      if (check.end != PathCheck::End::kNotFound) return;
    }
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
  p.screen.newLine();
  printDashes(p);
}

void drawDisketteNotice(Program& p, const MenuState& menu) {
  const int code = menu.pathStartCode;
  if (code < 33 || code > 55 || p.settings.at(code + 1) != ':') return;
  useTextColours(p);
  p.screen.locate(21, 1);
  p.screen.print("It is OK to switch data diskettes now.  ");
  p.screen.printLine("DO NOT switch data diskettes at any");
  p.screen.print("other time, unless you are specifically ");
  p.screen.printLine("instructed by the program to do so.");
  p.screen.setColour(p.colours.error & 239, p.colours.background);
  p.screen.print("WARNING:");
  useTextColours(p);
  p.screen.print(" Failure to heed this rule will ");
  p.screen.print("result in damage to the index file!");
}

[[noreturn]] void handOver(Program& p, char letter, const char* program) {
  p.settings.setHandOverLetter(letter);
  clearRows(p, 21);
  writeSettings(p);
  startProgram(p, program);
}

Redraw runCommand(Program& p, MenuState& menu, int command) {
  const char option = p.settings.optionLetter();
  switch (command) {
    case kHelp:
      clearRows(p, 21);
      showHelp(p, option == 'M' ? "QKBONUS2.HLP" : "QKMMENU2.HLP");
      return p.helpShown ? Redraw::kEverything : Redraw::kDisketteNotice;
    case kQuit:
      clearRows(p, 21);
      p.settings.setHandOverLetter('@');
      writeSettings(p);
      quitToDos(p);
    case kSpecifyPath:
      clearRows(p, 21);
      askDataPath(p, menu);
      if (p.escPressed) {
        clearRows(p, 21);
        return Redraw::kPrompt;
      }
      if (menu.entryCount > 0) {
        clearRows(p, 21);
        return Redraw::kFromPath;
      }
      handOver(p, 'A', "QKADDEL2");
    case kVideo:
      if (option != 'V' && option != 'M') break;
      chooseColourSchemes(p);
      applyTextScheme(p);
      return Redraw::kEverything;
    case kAddDelete:
      handOver(p, 'A', "QKADDEL2");
    case kWeekly:
      handOver(p, 'W', "QKTRANS2");
    case kDaily:
      handOver(p, 'D', "QKTRANS2");
    case kMarket:
      if (option != 'M') break;
      handOver(p, 'M', "QKPORTA2");
    default:
      break;
  }
  wrongKey(p);
  return Redraw::kKeyWait;
}

}  // namespace

void drawMenu(Program& p, MenuState& menu) {
  drawTop(p);
  drawPathPart(p, menu);
  drawRightItems(p);
  drawDisketteNotice(p, menu);
  printMenuPrompt(p);
}

void masterMenu(Program& p) {
  startUp(p);
  MenuState menu;
  Redraw next = Redraw::kEverything;
  for (;;) {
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
    const int command = waitMenuKey(p, kDispatch);
    next = command ? runCommand(p, menu, command) : (wrongKey(p), Redraw::kKeyWait);
  }
}

RunResult runMasterMenu(Platform& platform) {
  return runProgram(platform, ProgramKind::kMasterMenu, masterMenu);
}

}  // namespace qk::menu
