#include "entry/data_entry.h"
#include "platform/host.h"
#include "platform/terminal_graphics_display.h"

// The one program that draws the chart: it alone links the terminal graphics display.
int main(int, char** argv) {
  return qk::runOnHost(argv[0], "QKENTRY2", qk::entry::runDataEntry, qk::TerminalGraphicsDisplay::make);
}
