#include "platform/terminal_type.h"

// A file of its own: term.h defines capability names such as `lines` and `columns` as macros.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace qk {

bool terminalTypeKnown(const char* type, int outputFd) {
  TERMINAL* const previous = cur_term;
  int status = 0;
  if (setupterm(type, outputFd, &status) != OK) return false;
  TERMINAL* const probe = set_curterm(previous);
  del_curterm(probe);
  return true;
}

}  // namespace qk
