/*
 * Runs the help and exit commands and tells the key loop, through Redraw, how much of the screen
 * to paint again.
 */
#include "update/update_commands.h"

#include "common/screen/dialogue.h"
#include "common/screen/hand_over.h"
#include "common/screen/help_viewer.h"
#include "common/screen/screen_output.h"

namespace qk::update {

Redraw showUpdateHelp(Program& p, UpdateScreen& s) {
  drawSelection(p, s, false);
  clearRows(p, 19);
  // False needs only the command area, since nothing below the table but those rows was cleared
  // here.
  return showHelp(p, p.profile.helpFile) ? Redraw::kWholeScreen : Redraw::kCommandArea;
}

Redraw exitToMenu(Program& p, UpdateScreen& s) {
  if (s.newData) {
    drawSelection(p, s, false);
    clearRows(p, 19);
    p.screen.locate(19, 1);
    useWarningColours(p);
    p.screen.print("WARNING:");
    useTextColours(p);
    p.screen.print(" Any data that was imported or typed manually will be lost if you eXit!");
    printAt(p, 21, 1, "         Do you still want to eXit to the Master Menu screen");
    p.platform.console.beep();
    if (!askYesNo(p).yesNoAnswer) return Redraw::kCommandArea;
  }
  // handOver does not return, so no Redraw value follows it.
  handOver(p, 'M', "QKMMENU2");
}

}  // namespace qk::update
